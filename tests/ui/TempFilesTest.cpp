#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace vz::test {
namespace {

namespace fs = std::filesystem;

// The manual's picture tool keeps its made-up settings in the temporary
// folder. A shared one may hold links another user planted under any name
// it could pick; the tool must read, write or remove nothing under them
// and leave nothing of its own behind.
TEST(TempFilesTest, ManualPicturesWriteNothingThroughPlantedNames) {
  TempDir dir;
  const fs::path tmp = dir / "tmp";
  fs::create_directories(tmp);
  fs::create_directories(dir / "out");
  WriteFile(dir / "victim", "keep");
  const std::string planted[] = {"manual-shots.ini", "manual-shots", "manual-shots-XXXXXX"};
  for (const std::string& name : planted) fs::create_symlink(dir / "victim", tmp / name);

  // Qt makes a runtime folder in TMPDIR when the session names none.
  fs::create_directories(dir / "runtime");
  fs::permissions(dir / "runtime", fs::perms::owner_all);
  const int code = RunProgram(
      {(fs::path(VZ_BIN_DIR) / "manual-shots").string(), (dir / "out").string()},
      {"TMPDIR=" + tmp.string(), "QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + (dir / "runtime").string()},
      dir / "run.log");
  ASSERT_EQ(code, 0) << ReadFile(dir / "run.log");
  EXPECT_TRUE(fs::exists(dir / "out" / "manual-options.png"));
  EXPECT_EQ(ReadFile(dir / "victim"), "keep");
  size_t entries = 0;
  for (const auto& e : fs::directory_iterator(tmp)) {
    ++entries;
    EXPECT_TRUE(fs::is_symlink(e.symlink_status())) << e.path() << " was left behind";
  }
  EXPECT_EQ(entries, std::size(planted));
}

}  // namespace
}  // namespace vz::test
