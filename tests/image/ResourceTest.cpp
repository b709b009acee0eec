#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "image/PictureFile.h"
#include "image/ResourceBitmap.h"
#include "image/ResourceLibrary.h"
#include "res/EmbeddedPictures.h"
#include "tests/support/TempDir.h"

namespace vz {
namespace {

// The colour tells which file was served, so the tests give competing files different ones.
Bitmap Solid(Colour c, int w = 3, int h = 2) {
  Bitmap b(w, h);
  b.Fill(c);
  return b;
}

// An ASSERT needs a function returning void and leaves only this helper; the calling test carries
// on after a failure.
void Write(const std::filesystem::path& file, const Bitmap& picture) {
  const Status written = WritePictureFile(file, picture);
  ASSERT_TRUE(written.Ok()) << written.Message();
}

// Points VEXLE_ZINDY_RES at a folder for the life of the object.
class ResFolder {
 public:
  ResFolder() { ::setenv("VEXLE_ZINDY_RES", dir_.Path().c_str(), 1); }
  // The body runs before dir_ is destroyed, so the variable is gone before the folder object it
  // refers to.
  ~ResFolder() { ::unsetenv("VEXLE_ZINDY_RES"); }
  const std::filesystem::path& Path() const { return dir_.Path(); }

 private:
  test::TempDir dir_;
};

TEST(ResourceTest, OverrideFolderReplacesPicturesByNumber) {
  ResFolder res;
  Write(res.Path() / "7001.bmp", Solid(MakeColour(1, 2, 3)));
  Write(res.Path() / "7003.png", Solid(MakeColour(4, 5, 6), 4, 4));
  EXPECT_EQ(LoadResourceBitmap(7001), Solid(MakeColour(1, 2, 3)));
  EXPECT_EQ(LoadResourceBitmap(7003), Solid(MakeColour(4, 5, 6), 4, 4));
  // Neither 7002 nor -1 has a file here; a number found nowhere gives an empty picture, not an
  // error.
  EXPECT_TRUE(LoadResourceBitmap(7002).IsEmpty());
  EXPECT_TRUE(LoadResourceBitmap(-1).IsEmpty());
}

TEST(ResourceTest, CallersGetIndependentCopies) {
  ResFolder res;
  Write(res.Path() / "7001.bmp", Solid(MakeColour(1, 2, 3)));
  Bitmap first = LoadResourceBitmap(7001);
  // Painting over the returned picture must not reach what the next load returns.
  first.Fill(0xFFFFFF);
  EXPECT_EQ(LoadResourceBitmap(7001), Solid(MakeColour(1, 2, 3)));
}

TEST(ResourceTest, ChangingTheOverrideFolderIsNotServedFromTheCache) {
  {
    // The inner scope ends the first folder before the second sets the variable; the same number
    // must then give the new folder's picture.
    ResFolder res;
    Write(res.Path() / "7001.bmp", Solid(MakeColour(1, 2, 3)));
    EXPECT_EQ(LoadResourceBitmap(7001), Solid(MakeColour(1, 2, 3)));
  }
  ResFolder other;
  Write(other.Path() / "7001.bmp", Solid(MakeColour(9, 9, 9)));
  EXPECT_EQ(LoadResourceBitmap(7001), Solid(MakeColour(9, 9, 9)));
}

TEST(ResourceLibraryTest, EarlierFoldersAndBmpWinAndBrokenFilesAreSkipped) {
  test::TempDir a, b;
  Write(a / "1.bmp", Solid(MakeColour(1, 1, 1)));
  Write(a / "1.png", Solid(MakeColour(2, 2, 2)));
  Write(b / "1.bmp", Solid(MakeColour(3, 3, 3)));
  Write(a / "2.png", Solid(MakeColour(4, 4, 4)));
  // Starts with the BMP signature but cannot be decoded, so the search has to go on to folder b.
  test::WriteFile(a / "3.bmp", "BM broken");
  Write(b / "3.bmp", Solid(MakeColour(5, 5, 5)));
  std::filesystem::create_directory(a / "4.bmp");  // not a file

  ResourceLibrary library({a.Path(), b.Path()});
  EXPECT_EQ(library.Load(1), Solid(MakeColour(1, 1, 1)));
  EXPECT_EQ(library.Load(2), Solid(MakeColour(4, 4, 4)));
  EXPECT_EQ(library.Load(3), Solid(MakeColour(5, 5, 5)));
  EXPECT_TRUE(library.Load(4).IsEmpty());

  // Decoded once: later changes to the files are not re-read.
  Write(a / "1.bmp", Solid(MakeColour(8, 8, 8)));
  EXPECT_EQ(library.Load(1), Solid(MakeColour(1, 1, 1)));
}

// The page is searched at its own pixel size, so an override of one of the
// game's reference pictures must have the built-in picture's size; other
// numbered pictures (skins, glyph sheets) may have any.
TEST(ResourceLibraryTest, ReferencePictureOverrideOfAnotherSizeIsSkippedWithOneNote) {
  ResourceLibrary builtIn(std::vector<std::filesystem::path>{});
  struct Case {
    const char* name;
    int id;
    int wider, taller;  // than the built-in picture
    bool used;
  };
  const Case cases[] = {
      {"anchor at the built-in size", 157, 0, 0, true},
      {"anchor made at 1.25", 157, 5, 5, false},
      {"element picture a column short", 183, -1, 0, false},
      {"skin of another size", 156, 40, 20, true},
  };
  const Colour c = MakeColour(7, 7, 7);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const Bitmap game = builtIn.Load(k.id);
    ASSERT_FALSE(game.IsEmpty());
    const Bitmap override = Solid(c, game.Width() + k.wider, game.Height() + k.taller);
    test::TempDir a;
    Write(a / (std::to_string(k.id) + ".png"), override);
    ResourceLibrary library({a.Path()});
    ::testing::internal::CaptureStderr();
    const Bitmap first = library.Load(k.id);
    const Bitmap again = library.Load(k.id);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(first, k.used ? override : game);
    EXPECT_EQ(again, first);
    if (k.used) {
      EXPECT_EQ(said, "");
    } else {
      const std::string note = "picture " + std::to_string(k.id) + ": override skipped: ";
      EXPECT_EQ(said.find(note), 0u) << said;
      EXPECT_EQ(said.find(note, 1), std::string::npos) << "reported more than once: " << said;
      EXPECT_NE(said.find(std::to_string(override.Width()) + "x" + std::to_string(override.Height())),
                std::string::npos);
    }
  }
}

TEST(ResourceLibraryTest, EmbeddedTableIsSortedAndSearchable) {
  const auto all = EmbeddedPictures();
  // Strictly less, so a repeated number fails as well as a wrong order.
  for (size_t i = 1; i < all.size(); ++i) EXPECT_LT(all[i - 1].id, all[i].id);
  for (const EmbeddedPicture& p : all) {
    // Compares addresses: the search must return the table's own entry, not a copy.
    EXPECT_EQ(FindEmbeddedPicture(p.id), &p);
    EXPECT_TRUE(DecodePicture({p.bytes, p.size}).Ok()) << "res/" << p.id << ".bmp";
  }
  EXPECT_EQ(FindEmbeddedPicture(-12345), nullptr);
}

// The build step that embeds res/<id>.bmp, run on a scratch folder.
TEST(ResourceLibraryTest, EmbedScriptWritesNumberedPicturesInOrder) {
  test::TempDir dir;
  const auto src = dir / "res";
  std::filesystem::create_directory(src);
  // The contents need not be real pictures, since the script only turns bytes into hex. Sorted as
  // text, 10 would come before 2, which the order check below would catch.
  test::WriteFile(src / "10.bmp", "ab");
  test::WriteFile(src / "2.bmp", "c");
  test::WriteFile(src / "skin.bmp", "d");
  // An empty file gets no entry in the output, and neither does a name that is not a number.
  test::WriteFile(src / "5.bmp", "");
  const auto out = dir / "out.cpp";
  const std::string command = "cmake -DSOURCE_DIR=" + src.string() + " -DOUTPUT=" + out.string() + " -P " +
                              VZ_SOURCE_DIR "/res/EmbedPictures.cmake >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string text = test::ReadFile(out);
  // 0x63 is the letter c, the whole content of 2.bmp.
  EXPECT_NE(text.find("kPicture2[] = {\n0x63,"), std::string::npos) << text;
  EXPECT_NE(text.find("kPicture10[] = {\n0x61,0x62,"), std::string::npos) << text;
  EXPECT_LT(text.find("{2, kPicture2"), text.find("{10, kPicture10"));
  EXPECT_EQ(text.find("kPicture5"), std::string::npos);
  EXPECT_EQ(text.find("skin"), std::string::npos);
}

}  // namespace
}  // namespace vz
