#include "platform/WholeFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "tests/support/TempDir.h"

namespace vz {
namespace {

using test::TempDir;
using test::WriteFile;

TEST(WholeFile, ReadsEveryByteOfAFileLongerThanOneChunk) {
  TempDir dir;
  std::string bytes;
  for (int i = 0; i < 200000; ++i) bytes.push_back(static_cast<char>((i * 7 + i / 251) & 0xFF));
  WriteFile(dir / "long.bin", bytes);
  std::string out = "left over";
  EXPECT_EQ(ReadWholeFile(dir / "long.bin", out), 0);
  EXPECT_EQ(out, bytes);

  WriteFile(dir / "empty", "");
  EXPECT_EQ(ReadWholeFile(dir / "empty", out), 0);
  EXPECT_EQ(out, "");
}

// The error names what is in the way, and nothing that is not a regular
// file is read: a named pipe without a writer would otherwise wait forever.
TEST(WholeFile, RefusesWhatIsNotARegularFileWithItsReason) {
  TempDir dir;
  WriteFile(dir / "plain", "x");
  std::filesystem::create_directory(dir / "folder");
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0) << std::strerror(errno);
  const struct {
    const char* name;
    std::filesystem::path file;
    int error;
  } cases[] = {
      {"missing file", dir / "none", ENOENT},
      {"missing folder on the way", dir / "none" / "file", ENOENT},
      {"file on the way", dir / "plain" / "file", ENOTDIR},
      {"folder", dir / "folder", EISDIR},
      {"named pipe", dir / "pipe", EINVAL},
      {"empty path", "", ENOENT},
  };
  for (const auto& c : cases) {
    std::string out = "left over";
    EXPECT_EQ(ReadWholeFile(c.file, out), c.error) << c.name << ": " << std::strerror(ReadWholeFile(c.file, out));
    EXPECT_EQ(out, "") << c.name;
  }
}

}  // namespace
}  // namespace vz
