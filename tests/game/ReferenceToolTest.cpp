#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "image/PictureFile.h"
#include "image/ResourceBitmap.h"
#include "tests/sanitizers/Instrumented.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/XServer.h"

namespace vz::test {
namespace {

namespace fs = std::filesystem;

// The share of pixels whose every channel lies within `levels` of the other
// picture's; 0 when the sizes differ.
double ShareAlike(const Bitmap& a, const Bitmap& b, int levels) {
  if (a.Width() != b.Width() || a.Height() != b.Height() || a.IsEmpty()) return 0;
  int alike = 0;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      const Colour p = a.GetPixel(x, y), q = b.GetPixel(x, y);
      alike += std::abs(RedOf(p) - RedOf(q)) <= levels && std::abs(GreenOf(p) - GreenOf(q)) <= levels &&
               std::abs(BlueOf(p) - BlueOf(q)) <= levels;
    }
  }
  return static_cast<double>(alike) / (a.Width() * a.Height());
}

// The reference tool beside the practice game shown at a device scale, as
// scripts/make-references runs them.
class ReferenceToolTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    std::string error;
    XServer::Options options;
    options.windowManager = true;
    options.width = 2560;
    options.height = 1600;
    server_ = XServer::Start(options, &error);
    ASSERT_TRUE(server_) << error;
  }

  // Shows the game at the test's scale with `options`; its log in `log`.
  std::unique_ptr<ChildProcess> ShowGame(const fs::path& log, const std::vector<std::string>& options) {
    std::vector<std::string> argv = {std::string(VZ_SOURCE_DIR) + "/scripts/play-game",
                                     "--scale",
                                     GetParam(),
                                     "--log",
                                     log.string(),
                                     "start=0",
                                     "round=0",
                                     "popup=0",
                                     "site=0"};
    argv.insert(argv.end(), options.begin(), options.end());
    return server_->Launch(argv, log.stem().string() + "-browser.log");
  }

  int Refcut(const std::vector<std::string>& args, const std::string& logName) {
    std::vector<std::string> argv = {std::string(VZ_BIN_DIR) + "/refcut"};
    argv.insert(argv.end(), args.begin(), args.end());
    const std::unique_ptr<ChildProcess> refcut = server_->Launch(argv, logName);
    if (!refcut) return -1;
    return refcut->WaitForExit(ScaledWait(90000)).value_or(-1);
  }

  std::unique_ptr<XServer> server_;
};

// Pictures cut from a scaled page are the reader's own: the page is rebuilt
// at its size first. Text may differ where the browser places it otherwise
// at a scale; the rest matches within a level.
TEST_P(ReferenceToolTest, CutsAndLearnsAtThePagesOwnSize) {
  const fs::path folder = server_->Folder();
  const fs::path cuts = folder / "res";
  fs::create_directories(cuts);
  {
    const auto game = ShowGame(folder / "board.log", {"seed=7", "screen=board"});
    ASSERT_TRUE(game);
    ASSERT_EQ(Refcut({"cut", (folder / "board.log").string(), cuts.string(), "screen=board"}, "cut.log"), 0)
        << "see " << folder;
  }
  for (const int id : {157, 170, 209, 217}) {
    SCOPED_TRACE(id);
    const PictureResult cut = ReadPictureFile(cuts / (std::to_string(id) + ".bmp"));
    ASSERT_TRUE(cut.Ok()) << cut.Message();
    EXPECT_GE(ShareAlike(cut.Value(), LoadResourceBitmap(id), 1), 0.99);
  }

  // Three boards in turn: every tile's letter is read, or learned as the
  // letter the game dealt.
  const auto game = ShowGame(folder / "letters.log", {"screen=board", "cycle=1", "letters=abcdef,ghijkl,mnopqr"});
  ASSERT_TRUE(game);
  ASSERT_EQ(Refcut({"learn", "letters", (folder / "letters.log").string(), "3", (folder / "letters.txt").string()},
                   "learn.log"),
            0)
      << "see " << folder;
}

INSTANTIATE_TEST_SUITE_P(Chromium, ReferenceToolTest, ::testing::Values("1.5", "2"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = std::string("Scale") + info.param;
                           std::replace(name.begin(), name.end(), '.', '_');
                           return name;
                         });

}  // namespace
}  // namespace vz::test
