// The practice game's window is read, then closed or covered by another
// window before its clicks: no button press reaches the other window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

#include "screen/GameScreen.h"
#include "screen/PlayFlags.h"
#include "tests/x11/X11TestFixture.h"

namespace vz::test {
namespace {

struct GoneRow {
  std::string name;
  // The other window is there, under the game, before the game starts;
  // otherwise it opens over the game after the reading.
  bool otherBelow;
  bool closeGame;
};
void PrintTo(const GoneRow& row, std::ostream* os) { *os << row.name; }

class GameWindowGoneClickTest : public X11DesktopTest, public ::testing::WithParamInterface<GoneRow> {
 protected:
  void SetUp() override {
    Start(/*windowManager=*/true);
    if (HasFatalFailure()) return;
    SetActiveDesktop(desktop_.get());
  }
  void TearDown() override {
    game_.reset();
    SetActiveDesktop(nullptr);
  }

  std::string Log() const {
    std::ifstream in(log_, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // A whole-screen window that records the presses it gets.
  std::unique_ptr<TestWindow> Other() {
    return Show("Other", {0, 0, 1280, 1024}, MakeColour(0x10, 0x80, 0x10), XCB_EVENT_MASK_BUTTON_PRESS);
  }

  std::filesystem::path log_;
  std::unique_ptr<ChildProcess> game_;
};

TEST_P(GameWindowGoneClickTest, NoPressReachesTheWindowThatIsThereNow) {
  const GoneRow& row = GetParam();
  std::unique_ptr<TestWindow> other;
  if (row.otherBelow) other = Other();

  log_ = server_->Folder() / "game.log";
  game_ = server_->Launch({std::string(VZ_SOURCE_DIR) + "/scripts/play-game", "--log", log_.string(), "start=0",
                           "popup=0", "site=0", "round=0", "seed=7", "screen=board", "letters=STREAM"},
                          "play-game.log");
  ASSERT_TRUE(game_);
  PlayFlags flags;
  GameScreen screen(&flags);
  ScreenState state;
  ASSERT_TRUE(WaitUntil(
      [&] {
        state = screen.ReadScreenState();
        return screen.IsLocated() && state.substr(0, 6) == "stream";
      },
      30000))
      << "last reading " << state << "; see " << server_->Folder();
  const WindowId game = screen.GameWindow();

  if (!row.otherBelow) other = Other();
  if (row.closeGame) {
    game_.reset();
    ASSERT_TRUE(WaitUntil([&] { return !desktop_->IsWindow(game); }, 10000));
  }
  // Entering one word asks nothing of the foreground: only the window
  // checks stand between the clicks and the other window.
  flags.playing = true;
  flags.singleWord = true;
  EXPECT_TRUE(screen.ClickRegions({1, 3, 4, 5, 17}));

  server_->Sync();
  const auto press = server_->WaitForEvent(
      [](const xcb_generic_event_t& e) { return (e.response_type & 0x7F) == XCB_BUTTON_PRESS; }, 1500);
  EXPECT_FALSE(press) << "a click meant for the game reached the other window";
  if (!row.closeGame) EXPECT_EQ(Log().find("\"ev\":\"tile\""), std::string::npos) << "nor the covered game";
}

INSTANTIATE_TEST_SUITE_P(Ways, GameWindowGoneClickTest,
                         ::testing::Values(GoneRow{"ClosedOverAnotherWindow", true, true},
                                           GoneRow{"CoveredByANewWindow", false, false}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vz::test
