/*
 * Checks what the picture and log writers really produce by reading the raw bytes back from a
 * temporary folder or a memory file. It also covers the file wrapper with and without an open
 * file, the picture signature, and the folder name derived from a program path. One log test works
 * in the program's real state folder instead, so it has to create that log folder and remove it
 * again itself.
 */
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "image/CxIOFile.h"
#include "image/CxImage.h"
#include "image/CxMemFile.h"
#include "image/DebugLog.h"
#include "image/ImageSignature.h"
#include "image/LearningPaths.h"
#include "image/PictureFile.h"
#include "image/SaveBitmapFile.h"
#include "platform/FileLocations.h"
#include "tests/support/TempDir.h"

namespace vz {
namespace {

uint32_t U32(const std::string& s, size_t at) {
  uint32_t v = 0;
  // The lowest byte comes first in the file, so the loop starts at the highest: 36 00 00 00 in hex
  // reads as 54. The cast keeps bytes from 0x80 up from being sign-extended.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(s[at + i]);
  return v;
}
uint16_t U16(const std::string& s, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) | (static_cast<uint8_t>(s[at + 1]) << 8));
}

TEST(BmpWriterTest, SavedTrueColourFileLayout) {
  test::TempDir dir;
  Bitmap picture(3, 2);
  picture.SetPixel(0, 0, MakeColour(1, 2, 3));     // top-left
  picture.SetPixel(0, 1, MakeColour(10, 20, 30));  // bottom-left
  const std::string path = (dir / "a.bmp").string();
  ASSERT_TRUE(SaveBitmapFile(picture, path));
  const std::string f = test::ReadFile(path);
  // Three pixels of 3 bytes are 9, padded to a multiple of four.
  const uint32_t stride = 12;
  ASSERT_EQ(f.size(), 54 + stride * 2);
  EXPECT_EQ(f.substr(0, 2), "BM");
  EXPECT_EQ(U32(f, 2), f.size());
  EXPECT_EQ(U32(f, 6), 0u);
  // The pixels start after a 14-byte file header and a 40-byte info header.
  EXPECT_EQ(U32(f, 10), 54u);
  EXPECT_EQ(U32(f, 14), 40u);
  EXPECT_EQ(U32(f, 18), 3u);
  EXPECT_EQ(U32(f, 22), 2u);
  EXPECT_EQ(U16(f, 26), 1);
  EXPECT_EQ(U16(f, 28), 24);
  EXPECT_EQ(U32(f, 30), 0u);
  EXPECT_EQ(U32(f, 34), stride * 2);
  EXPECT_EQ(U32(f, 38), 3780u);
  EXPECT_EQ(U32(f, 42), 3780u);
  EXPECT_EQ(U32(f, 46), 0u);
  EXPECT_EQ(U32(f, 50), 0u);
  // Bottom picture row first, blue-green-red.
  EXPECT_EQ(static_cast<uint8_t>(f[54]), 30);
  EXPECT_EQ(static_cast<uint8_t>(f[56]), 10);
  // The second stored row is the top one, and its first byte is the blue of (1, 2, 3).
  EXPECT_EQ(static_cast<uint8_t>(f[54 + stride]), 3);
  // And the file reads back as the same picture.
  EXPECT_EQ(ReadPictureFile(path).Value(), picture);
}

TEST(BmpWriterTest, PaletteImageCarriesItsColourTable) {
  CxImage image;
  ASSERT_NE(image.Create(3, 2, 4), nullptr);
  image.SetPaletteColour(1, {9, 8, 7, 0});
  CxMemFile out;
  ASSERT_TRUE(image.Encode(&out, CxImage::kFormatBmp));
  const std::string f(out.Bytes().begin(), out.Bytes().end());
  // Three 4-bit pixels need 2 bytes, padded to 4 a row. The table has 16 entries of 4 bytes, so
  // the whole file is 14 + 40 + 64 + 8 = 126 bytes.
  ASSERT_EQ(f.size(), 14 + 40 + 16 * 4 + 4 * 2);
  EXPECT_EQ(U32(f, 10), 14u + 40 + 64);
  EXPECT_EQ(U16(f, 28), 4);
  EXPECT_EQ(U32(f, 46), 16u);
  // Entry 1 lies 4 bytes into the table, which follows the 54 bytes of headers.
  EXPECT_EQ(static_cast<uint8_t>(f[54 + 4]), 9);
}

TEST(BmpWriterTest, FailuresAndTheirMessages) {
  CxImage image;
  ASSERT_TRUE(image.LoadFromBitmap(Bitmap(2, 2)));
  CxMemFile out;
  EXPECT_FALSE(image.Encode(&out, 2));
  EXPECT_EQ(image.LastError(), "Encode: Unknown format");
  // The format is refused before anything is written, so the target stays empty.
  EXPECT_TRUE(out.Bytes().empty());
  EXPECT_FALSE(image.Encode(nullptr, CxImage::kFormatBmp));
  EXPECT_EQ(image.LastError(), "null file handler");

  CxImage empty;
  EXPECT_FALSE(empty.Encode(&out, CxImage::kFormatBmp));
  EXPECT_EQ(empty.LastError(), "null image!!!");

  test::TempDir dir;
  EXPECT_FALSE(image.SaveFile((dir / "missing" / "a.bmp").string(), CxImage::kFormatBmp));
  // Saving must fail without creating the folder that is not there.
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
  EXPECT_FALSE(SaveBitmapFile(Bitmap(), (dir / "empty.bmp").string()));
}

TEST(CxIOFileTest, NullHandleResults) {
  // Nothing has been opened, so each call must report failure in its own way: reads and writes
  // give 0, Size and Error give -1. Close and Eof still answer true.
  CxIOFile f;
  char buf[4];
  EXPECT_EQ(f.Read(buf, 1, 4), 0u);
  EXPECT_EQ(f.Write(buf, 1, 4), 0u);
  EXPECT_EQ(f.Tell(), 0);
  EXPECT_EQ(f.Size(), -1);
  EXPECT_EQ(f.Error(), -1);
  EXPECT_EQ(f.GetC(), -1);
  EXPECT_FALSE(f.Seek(0, SEEK_SET));
  EXPECT_FALSE(f.Flush());
  EXPECT_FALSE(f.PutC('x'));
  EXPECT_TRUE(f.Eof());
  EXPECT_TRUE(f.Close());
}

TEST(CxIOFileTest, OpenedFileIsClosedAndSized) {
  test::TempDir dir;
  const std::string path = (dir / "f.bin").string();
  {
    CxIOFile f;
    ASSERT_TRUE(f.Open(path, "wb"));
    // The result counts items, not bytes: three items of 2 bytes return 3 while the file grows by
    // 6.
    EXPECT_EQ(f.Write("abcdef", 2, 3), 3u);
    EXPECT_EQ(f.Size(), 6);
    // Asking for the size must leave the write position where it was.
    EXPECT_EQ(f.Tell(), 6);
  }  // the destructor closes and flushes
  EXPECT_EQ(test::ReadFile(path), "abcdef");
}

TEST(ImageSignatureTest, KnownValues) {
  const uint8_t abc[] = {'a', 'b', 'c'};
  EXPECT_EQ(SignatureUpdate(0xFFFFFFFF, abc, 3), 0xA6FFBCB0u);

  uint32_t value = 0;
  Bitmap black(1, 1);
  ASSERT_TRUE(ImageSignature(black, value));
  EXPECT_EQ(value, 0x6C9A2460u);
}

TEST(ImageSignatureTest, HashesRowsTopDownWithoutPadding) {
  // Width 2 rows are 6 bytes of pixels and 2 of padding.
  Bitmap picture(2, 2);
  picture.SetPixel(0, 0, MakeColour(1, 2, 3));
  picture.SetPixel(1, 1, MakeColour(4, 5, 6));
  // Each pixel gives blue, green, red, with the top row first. The 12 bytes leave out the padding,
  // so hashing the rows as stored in a file, padded and bottom row first, would give another
  // value.
  const uint8_t bytes[] = {3, 2, 1, 0, 0, 0, 0, 0, 0, 6, 5, 4};
  uint32_t value = 0;
  ASSERT_TRUE(ImageSignature(picture, value));
  EXPECT_EQ(value, SignatureUpdate(0xFFFFFFFF, bytes, sizeof bytes));
}

TEST(ImageSignatureTest, EmptyFailsAndPaletteKeepsTheStartValue) {
  uint32_t value = 0;
  EXPECT_FALSE(ImageSignature(Bitmap(), value));
  // Even the failing call overwrites the 0 with the start value.
  EXPECT_EQ(value, 0xFFFFFFFFu);
  CxImage palette;
  ASSERT_NE(palette.Create(2, 2, 8), nullptr);
  // Reset so that the next check proves the call wrote the value itself. For a palette image it
  // succeeds, but no pixel enters the hash.
  value = 0;
  EXPECT_TRUE(ImageSignature(palette, value));
  EXPECT_EQ(value, 0xFFFFFFFFu);
}

TEST(DebugLogTest, EachRunStartsAFreshLogOnceItLogs) {
  test::TempDir dir;
  const auto path = dir / "DebugLog.txt";
  {
    DebugLogFile run(path);
    // The first Append of an object replaces the old log, and later ones add to it.
    run.Append("first run a");
    run.Append("first run b");
  }
  EXPECT_EQ(test::ReadFile(path), "first run a\nfirst run b\n");
  { DebugLogFile quiet(path); }  // logs nothing: old log stays
  EXPECT_EQ(test::ReadFile(path), "first run a\nfirst run b\n");
  {
    DebugLogFile run(path);
    run.Append("second run");
  }
  EXPECT_EQ(test::ReadFile(path), "second run\n");
}

TEST(DebugLogTest, MissingFolderLogsNothingAndIsNotCreated) {
  test::TempDir dir;
  DebugLogFile log(dir / "Karvo" / "DebugLog.txt");
  log.Append("lost");
  EXPECT_FALSE(std::filesystem::exists(dir / "Karvo"));
  DebugLogFile nowhere{std::filesystem::path()};
  nowhere.Append("lost");  // no path at all: silently nothing
}

TEST(DebugLogTest, OverlongLineIsCut) {
  test::TempDir dir;
  DebugLogFile log(dir / "DebugLog.txt");
  log.Append(std::string(DebugLogFile::kLineBuffer + 100, 'x'));
  // The newline comes on top of the characters that are kept.
  EXPECT_EQ(test::ReadFile(dir / "DebugLog.txt"), std::string(DebugLogFile::kLineBuffer - 1, 'x') + "\n");
}

// The build tree is portable, so the log's folder is "Karvo" beside the
// test program; logging is on only while that folder exists.
TEST(DebugLogTest, FormatsIntoKarvoInTheStateFolder) {
  const std::filesystem::path folder = ProgramFiles().state / "Karvo";
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(DefaultDebugLogPath(), folder / "DebugLog.txt");
  // A folder that already exists would switch logging on too early, and the clean-up below would
  // delete it with all it holds.
  ASSERT_FALSE(std::filesystem::exists(folder)) << "a log folder left over in the build tree";

  // Logged while the folder is missing, so the line numbered 1 must not turn up in the file later.
  DebugLog("case 0x%x: return 'new lett %d' ; %s", 0xbeefu, 1, "w3b2");
  EXPECT_FALSE(std::filesystem::exists(folder));

  std::filesystem::create_directory(folder);
  DebugLog("case 0x%x: return 'new lett %d' ; %s", 0xbeefu, 2, "w3b2");
  DebugLog("%s", std::string(100000, 'y').c_str());
  const std::string written = test::ReadFile(folder / "DebugLog.txt");
  // Removed before the comparison, so a mismatch does not leave the folder behind to stop the next
  // run.
  std::filesystem::remove_all(folder);
  EXPECT_EQ(written,
            "case 0xbeef: return 'new lett 2' ; w3b2\n" + std::string(DebugLogFile::kLineBuffer - 1, 'y') + "\n");
}

TEST(UnknownGlyphFolderTest, CutBeforeTheLastCapitalR) {
  struct Case {
    const char* program;
    const char* folder;
  };
  // Everything from the last R on is replaced by "unknown/", even in the middle of a name:
  // "/opt/FooRbar/zindy" keeps "/opt/Foo". In the second path the R of "Ready" counts, not the
  // earlier one in "Rob".
  const Case cases[] = {
      {"/home/u/Zindy/Release/zindy", "/home/u/Zindy/unknown/"},
      {"/home/Rob/x/Ready/zindy", "/home/Rob/x/unknown/"},
      {"/opt/FooRbar/zindy", "/opt/Foounknown/"},
      {"/opt/zindy/bin/zindy", "/opt/zindy/bin/unknown/"},  // no R: beside the program
      {"zindy", "unknown/"},
  };
  for (const Case& c : cases) EXPECT_EQ(UnknownGlyphFolder(c.program).string(), c.folder) << c.program;
}

}  // namespace
}  // namespace vz
