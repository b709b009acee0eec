// Writing a picture file never costs the user a file: a write that fails
// (full disk, file-size limit) leaves an existing picture exactly as it was
// and no stray file beside it, a symbolic link stays a link, and a target
// that is not a regular file is refused without being opened or removed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <tuple>

#include "image/CxFile.h"
#include "image/CxImage.h"
#include "image/PictureFile.h"
#include "image/SaveBitmapFile.h"
#include "tests/support/FaultyFolder.h"
#include "tests/support/TempDir.h"

namespace vz::test {
namespace {

// Large enough that no fault lets the new file through whole.
Bitmap BigPicture() {
  Bitmap p(64, 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) p.SetPixel(x, y, MakeColour(x * 4, y * 4, (x ^ y) & 0xFF));
  }
  return p;
}

struct Writer {
  const char* name;
  const char* file;
  std::function<bool(const std::filesystem::path&, const Bitmap&)> write;
};
void PrintTo(const Writer& w, std::ostream* os) { *os << w.name; }

const Writer kWriters[] = {
    {"Bmp", "shot.bmp", [](const auto& path, const Bitmap& b) { return WritePictureFile(path, b).Ok(); }},
    {"Png", "shot.png", [](const auto& path, const Bitmap& b) { return WritePictureFile(path, b).Ok(); }},
    {"LearningBmp", "shot.bmp", [](const auto& path, const Bitmap& b) { return SaveBitmapFile(b, path.string()); }},
};

// What stands at the name the user gave before the write.
enum class Target { kNothing, kExistingFile, kLinkToExistingFile };
std::string CaseName(Target t) {
  switch (t) {
    case Target::kNothing: return "NoFile";
    case Target::kExistingFile: return "ExistingFile";
    case Target::kLinkToExistingFile: return "LinkToExistingFile";
  }
  return "";
}

class PictureWriteFaultTest : public ::testing::TestWithParam<std::tuple<FolderFault, Writer, Target>> {};

TEST_P(PictureWriteFaultTest, FailedWriteLeavesEverythingAsItWas) {
  const auto& [fault, writer, target] = GetParam();
  FaultyFolder folder(fault);
  if (!folder.SkipReason().empty()) GTEST_SKIP() << folder.SkipReason();
  const std::string old = "the user's old picture, which must survive";
  const std::filesystem::path named =
      folder / (std::string(target == Target::kLinkToExistingFile ? "link-to-" : "") + writer.file);
  if (target != Target::kNothing) WriteFile(folder / writer.file, old);
  if (target == Target::kLinkToExistingFile) std::filesystem::create_symlink(writer.file, named);
  const std::set<std::string> before = folder.Entries();

  const std::optional<std::string> result =
      folder.Run([&, &write = writer.write] { return std::string(write(named, BigPicture()) ? "written" : "failed"); });
  if (!result && !folder.SkipReason().empty()) GTEST_SKIP() << folder.SkipReason();
  ASSERT_TRUE(result) << "the write crashed or the fault could not be staged";

  EXPECT_EQ(*result, "failed");
  EXPECT_EQ(folder.Entries(), before) << "nothing removed, no temporary file left";
  if (target != Target::kNothing) {
    EXPECT_EQ(ReadFile(folder / writer.file), old);
  }
  if (target == Target::kLinkToExistingFile) {
    EXPECT_TRUE(std::filesystem::is_symlink(named));
  }

  // Once the fault is gone the same write replaces the picture, through the link.
  ASSERT_TRUE(writer.write(named, BigPicture()));
  EXPECT_EQ(ReadPictureFile(folder / writer.file).Value(), BigPicture());
  if (target == Target::kLinkToExistingFile) {
    EXPECT_TRUE(std::filesystem::is_symlink(named));
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, PictureWriteFaultTest,
                         ::testing::Combine(::testing::Values(FolderFault::kDiskFull, FolderFault::kFileSizeLimit),
                                            ::testing::ValuesIn(kWriters),
                                            ::testing::Values(Target::kNothing, Target::kExistingFile,
                                                              Target::kLinkToExistingFile)),
                         test::FaultCaseName());

TEST(PictureWriteTest, ReportsWhyTheDiskRefusedTheWrite) {
  FaultyFolder folder(FolderFault::kFileSizeLimit);
  // The write runs in a child, whose answer comes back as text: the errno
  // value kept for callers that word it their own way, then the message.
  const std::optional<std::string> told = folder.Run([&] {
    const Status written = WritePictureFile(folder / "shot.bmp", BigPicture());
    return std::to_string(written.Errno()) + " " + written.Message();
  });
  ASSERT_TRUE(told);
  const size_t space = told->find(' ');
  EXPECT_EQ(told->substr(0, space), std::to_string(EFBIG)) << *told;
  const std::string error = told->substr(space + 1);
  EXPECT_NE(error.find("shot.bmp"), std::string::npos) << error;
  EXPECT_NE(error.find("File too large"), std::string::npos) << error;
}

// File kinds a user may name by mistake (or a root user on purpose): each
// is refused before it is opened, and is still there, the same kind of
// file, afterwards.
TEST(PictureWriteTest, RefusesTargetsThatAreNotRegularFiles) {
  test::TempDir dir;
  std::filesystem::create_directory(dir / "folder");
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  // A private node of the device that fails every write with "no space"
  // (as /dev/full): a writer that removes a file whose write failed would
  // remove it. Only root may make one.
  const bool device = ::mknod((dir / "full").c_str(), S_IFCHR | 0600, makedev(1, 7)) == 0;
  struct Case {
    std::filesystem::path path;
    bool skip;
  } cases[] = {
      {dir / "folder", false},
      {dir / "pipe", false},
      {dir / "full", !device},
      {"/dev/null", false},
  };
  for (const Case& c : cases) {
    if (c.skip) continue;
    SCOPED_TRACE(c.path.string());
    struct stat before {};
    ASSERT_EQ(::lstat(c.path.c_str(), &before), 0);
    for (const auto& writer : kWriters) {
      std::string error;
      bool written = false;
      if (std::string(writer.name) == "LearningBmp") {
        written = SaveBitmapFile(BigPicture(), c.path.string());
      } else {
        const Status status = WritePictureFile(c.path, BigPicture());
        written = status.Ok();
        error = status.Message();
      }
      EXPECT_FALSE(written) << writer.name;
      if (std::string(writer.name) != "LearningBmp") {
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
      }
      struct stat after {};
      ASSERT_EQ(::lstat(c.path.c_str(), &after), 0) << writer.name << " removed it";
      EXPECT_EQ(after.st_mode, before.st_mode) << writer.name;
      EXPECT_EQ(after.st_rdev, before.st_rdev) << writer.name;
      EXPECT_EQ(after.st_ino, before.st_ino) << writer.name << " replaced it";
    }
  }
  std::set<std::string> expected{"folder", "pipe"};
  if (device) expected.insert("full");
  EXPECT_EQ(test::EntryNames(dir.Path()), expected) << "no temporary file left";
}

// A stream that takes only its first `room` bytes, as a file on a disk
// that fills up does.
class ShortStream : public CxFile {
 public:
  explicit ShortStream(size_t room) : room_(room) {}
  bool Close() override { return true; }
  size_t Read(void*, size_t, size_t) override { return 0; }
  size_t Write(const void*, size_t size, size_t count) override {
    const size_t whole = std::min(count, room_ / std::max<size_t>(size, 1));
    room_ -= whole * size;
    return whole;
  }
  bool Seek(int64_t, int) override { return false; }
  int64_t Tell() override { return 0; }
  int64_t Size() override { return 0; }
  bool Flush() override { return true; }
  bool Eof() override { return true; }
  long Error() override { return 0; }
  bool PutC(uint8_t) override { return false; }
  long GetC() override { return -1; }

 private:
  size_t room_;
};

TEST(BmpWriterTest, ShortWritesFail) {
  CxImage image;
  ASSERT_TRUE(image.LoadFromBitmap(Bitmap(5, 3)));
  for (const size_t room : {size_t{0}, size_t{13}, size_t{14}, size_t{14 + 40 + 15 * 3}}) {
    ShortStream stream(room);
    EXPECT_FALSE(image.Encode(&stream, CxImage::kFormatBmp)) << room;
    EXPECT_EQ(image.LastError(), "write failed") << room;
  }
  ShortStream roomy(1000);
  EXPECT_TRUE(image.Encode(&roomy, CxImage::kFormatBmp));
}

}  // namespace
}  // namespace vz::test
