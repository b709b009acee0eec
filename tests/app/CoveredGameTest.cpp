#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/StatusText.h"
#include "tests/app/CycleFixture.h"

namespace vz::test {
namespace {

// The simulated game's window is (100, 100)-(1100, 800); its elements lie
// within screen (200, 500)-(640, 720), the tiles along y 500..540.
constexpr Rect kGameElements{200, 500, 640, 720};

// Every press landed on an element of the game: the game counted as many
// presses on its elements as were sent.
void ExpectEveryPressOnAGameElement(FakeDesktop& desktop, const SimulatedGame& game) {
  int presses = 0;
  for (const InputEvent& e : desktop.EventsOfType(InputEvent::Type::kButton)) presses += !e.release;
  EXPECT_EQ(static_cast<size_t>(presses), game.clicked.size()) << "a press landed beside the game's elements";
}

struct CoverRow {
  std::string name;
  friend void PrintTo(const CoverRow& row, std::ostream* os) { *os << row.name; }
  Rect mainWindow;
  // Called before AutoPlay starts: other windows, the work area, the
  // window manager's manners.
  std::function<void(CycleFixture&)> setUp;
  // The status line 3 s into play; "Playing..." when play goes on.
  std::string status;
  // Where the main window stepped aside to, when play goes on.
  std::optional<Point> movedTo;
};
using CoveredGameTest = CycleTableTest<CoverRow>;

TEST_P(CoveredGameTest, ClicksOnlyWhatIsInSightAndSaysWhyNot) {
  const CoverRow& row = GetParam();
  const WindowId main = AddMainWindow(row.mainWindow);
  row.setUp(*this);
  MakePlaying();
  host.RunFor(3000);

  EXPECT_EQ(host.panes[kPaneStatus], row.status);
  EXPECT_TRUE(cycle->playing());
  const Rect at = *desktop.WindowRect(main);
  if (row.status == "Playing...") {
    host.RunFor(3000);
    EXPECT_FALSE(game.submitted.empty()) << "no word entered; clicks: " << game.clicked.size();
    EXPECT_FALSE(at.Intersects(kGameElements)) << "still over the game";
    if (row.movedTo) {
      EXPECT_EQ((Point{at.left, at.top}), *row.movedTo);
      EXPECT_EQ(desktop.MoveRequests(), 1) << "one step aside is enough";
    } else {
      EXPECT_EQ(desktop.MoveRequests(), 0);
    }
  } else {
    EXPECT_TRUE(game.clicked.empty());
    host.RunFor(3000);
    EXPECT_EQ(host.panes[kPaneStatus], row.status) << "the reason must stay, not turn to Playing...";
    EXPECT_LE(desktop.MoveRequests(), 1) << "the window must not keep fighting the window manager";
  }
  ExpectEveryPressOnAGameElement(desktop, game);
}

INSTANTIATE_TEST_SUITE_P(
    Covers, CoveredGameTest,
    ::testing::Values(
        CoverRow{"NothingInTheWay", {1300, 100, 1530, 460}, [](CycleFixture&) {}, "Playing...", std::nullopt},
        // Opened over the tiles: beside the game window, on its right.
        CoverRow{"OwnWindowOverTheTiles", {250, 450, 480, 810}, [](CycleFixture&) {}, "Playing...",
                 Point{1100, 450}},
        // No room beside the game window: clear of its elements instead,
        // on their nearest side.
        CoverRow{"NoRoomBesideTheWindowRightOfTheElements",
                 {600, 450, 830, 810},
                 [](CycleFixture& f) { f.desktop.SetWorkArea({0, 0, 1150, 1080}); },
                 "Playing...",
                 Point{640, 450}},
        CoverRow{"NoRoomBesideTheWindowBelowTheElements",
                 {150, 450, 380, 810},
                 [](CycleFixture& f) { f.desktop.SetWorkArea({0, 0, 1150, 1080}); },
                 "Playing...",
                 Point{150, 720}},
        CoverRow{"AnotherWindowOverTheTiles",
                 {1300, 100, 1530, 460},
                 [](CycleFixture& f) { f.desktop.AddWindow(BrowserWindow({280, 480, 600, 560}, "Notes", "Notes")); },
                 kGameCoveredText,
                 std::nullopt},
        CoverRow{"ScreenTooNarrowToStepAside",
                 {250, 400, 750, 950},
                 [](CycleFixture& f) { f.desktop.SetWorkArea({0, 0, 900, 1000}); },
                 kNoRoomText,
                 std::nullopt},
        CoverRow{"WindowManagerIgnoresTheMove",
                 {250, 450, 480, 810},
                 [](CycleFixture& f) { f.desktop.SetIgnoresMoveRequests(true); },
                 kMoveRefusedText,
                 std::nullopt}),
    RowName<CoverRow>);

using CoveredGameCycleTest = CycleFixture;

TEST_F(CoveredGameCycleTest, GameUncoveredPlaysOn) {
  AddMainWindow({1300, 100, 1530, 460});
  const WindowId notes = desktop.AddWindow(BrowserWindow({280, 480, 600, 560}, "Notes", "Notes"));
  MakePlaying();
  host.RunFor(2000);
  ASSERT_EQ(host.panes[kPaneStatus], kGameCoveredText);
  desktop.CloseWindow(notes);
  host.RunFor(3000);
  EXPECT_EQ(host.panes[kPaneStatus], "Playing...");
  EXPECT_FALSE(game.submitted.empty());
}

// Minimising the game at any moment of the cycle's timers brings it back
// and play goes on; the outcome must not depend on which timer sees it first.
class MinimisedGameTest : public CycleFixture, public ::testing::WithParamInterface<int> {};

TEST_P(MinimisedGameTest, IsBroughtBackAndPlayedOn) {
  MakePlaying();
  host.RunFor(2000 + static_cast<uint64_t>(GetParam()));
  const size_t clicksBefore = game.clicked.size();
  desktop.SetMinimised(game.window, true);
  host.RunFor(600);
  EXPECT_FALSE(desktop.IsMinimised(game.window)) << "not brought back";
  EXPECT_TRUE(cycle->playing());
  host.RunFor(4000);
  EXPECT_TRUE(cycle->playing());
  EXPECT_GT(game.clicked.size(), clicksBefore) << "play did not go on";
  EXPECT_EQ(host.panes[kPaneStatus], "Playing...");
  EXPECT_GE(game.restored, 1);
}

INSTANTIATE_TEST_SUITE_P(AtEveryPhase, MinimisedGameTest, ::testing::Values(0, 60, 130, 250, 370, 499));

TEST_F(CoveredGameCycleTest, MinimisedGameIsLeftAloneWhileAutoPlayIsOff) {
  Make();
  host.RunFor(1000);
  desktop.SetMinimised(game.window, true);
  host.RunFor(4000);
  EXPECT_TRUE(desktop.IsMinimised(game.window));
  EXPECT_EQ(game.restored, 0);
}

}  // namespace
}  // namespace vz::test
