// The practice game's window is read, then closed or covered by another
// window before its clicks: no button press reaches the other window.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "tests/livescreen/LiveScreenFixture.h"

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

class GameWindowGoneClickTest : public LiveScreenTest, public ::testing::WithParamInterface<GoneRow> {
 protected:
  // A whole-screen window that records the presses it gets.
  std::unique_ptr<TestWindow> Other() {
    return Show("Other", {0, 0, 1280, 1024}, MakeColour(0x10, 0x80, 0x10), XCB_EVENT_MASK_BUTTON_PRESS);
  }
};

TEST_P(GameWindowGoneClickTest, NoPressReachesTheWindowThatIsThereNow) {
  const GoneRow& row = GetParam();
  std::unique_ptr<TestWindow> other;
  if (row.otherBelow) other = Other();

  LiveGame game;
  ASSERT_TRUE(LaunchAndReadUntil(
      Still({"screen=board", "letters=STREAM"}), game, [](const ScreenState& s) { return s.substr(0, 6) == "stream"; },
      30000))
      << "last reading " << game.state << "; see " << server_->Folder();
  const WindowId window = game.screen.GameWindow();

  if (!row.otherBelow) other = Other();
  if (row.closeGame) {
    game_.reset();
    ASSERT_TRUE(WaitUntil([&] { return !desktop_->IsWindow(window); }, 10000));
  }
  // Entering one word asks nothing of the foreground: only the window
  // checks stand between the clicks and the other window.
  game.flags.playing = true;
  game.flags.singleWord = true;
  EXPECT_TRUE(game.screen.ClickRegions({1, 3, 4, 5, 17}));

  server_->Sync();
  const auto press = server_->WaitForEvent(
      [](const xcb_generic_event_t& e) { return (e.response_type & 0x7F) == XCB_BUTTON_PRESS; }, 1500);
  EXPECT_FALSE(press) << "a click meant for the game reached the other window";
  if (!row.closeGame) {
    EXPECT_EQ(Log().find("\"ev\":\"tile\""), std::string::npos) << "nor the covered game";
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, GameWindowGoneClickTest,
                         ::testing::Values(GoneRow{"ClosedOverAnotherWindow", true, true},
                                           GoneRow{"CoveredByANewWindow", false, false}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vz::test
