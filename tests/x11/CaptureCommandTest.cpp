// `zindy capture` as a user runs it, under a file-size limit: the picture
// the user named keeps its old bytes, the command says why it failed, and
// nothing is left beside it.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "image/PictureFile.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/RunZindy.h"
#include "tests/support/TempDir.h"
#include "tests/x11/X11TestFixture.h"

namespace vz::test {
namespace {

class CaptureCommandTest : public X11DesktopTest {};

TEST_F(CaptureCommandTest, FileSizeLimitKeepsTheOldPictureAndSaysWhy) {
  Start(false);
  auto window = Show("capture-me", {100, 100, 400, 300});
  char handle[32];
  std::snprintf(handle, sizeof handle, "0x%08x", static_cast<unsigned>(window->Id()));
  TempDir dir;
  TempDir logs;
  const std::string old = "the user's old picture";
  WriteFile(dir / "shot.bmp", old);
  const std::vector<std::string> env = {"DISPLAY=" + server_->Display()};

  // The shell's limit applies to zindy, which it then becomes.
  const int limited = RunProgram({"/bin/sh", "-c", "ulimit -f 1 && exec \"$0\" capture --window \"$1\" \"$2\"",
                                  ZindyPath().string(), handle, (dir / "shot.bmp").string()},
                                 env, logs / "limited.log");
  EXPECT_EQ(limited, 1) << ReadFile(logs / "limited.log");
  EXPECT_NE(ReadFile(logs / "limited.log").find("File too large"), std::string::npos) << ReadFile(logs / "limited.log");
  EXPECT_EQ(ReadFile(dir / "shot.bmp"), old);
  EXPECT_EQ(EntryNames(dir.Path()), std::set<std::string>{"shot.bmp"}) << "no temporary file left";

  ASSERT_EQ(RunProgram({ZindyPath().string(), "capture", "--window", handle, (dir / "shot.bmp").string()}, env,
                       logs / "free.log"),
            0)
      << ReadFile(logs / "free.log");
  EXPECT_TRUE(ReadPictureFile(dir / "shot.bmp").Ok());
}

}  // namespace
}  // namespace vz::test
