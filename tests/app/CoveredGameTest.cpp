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
        CoverRow{"OwnWindowOverTheTiles", {250, 450, 480, 810}, [](CycleFixture&) {}, "Playing...", Point{1100, 450}},
        // No room beside the game window: clear of its elements instead,
        // on their nearest side.
        CoverRow{"NoRoomBesideTheWindowRightOfTheElements",
                 {600, 450, 830, 810},
                 [](CycleFixture& f) {
                   f.desktop.SetWorkArea({0, 0, 1150, 1080});
                 },
                 "Playing...",
                 Point{640, 450}},
        CoverRow{"NoRoomBesideTheWindowBelowTheElements",
                 {150, 450, 380, 810},
                 [](CycleFixture& f) {
                   f.desktop.SetWorkArea({0, 0, 1150, 1080});
                 },
                 "Playing...",
                 Point{150, 720}},
        CoverRow{"AnotherWindowOverTheTiles",
                 {1300, 100, 1530, 460},
                 [](CycleFixture& f) {
                   f.desktop.AddWindow(BrowserWindow({280, 480, 600, 560}, "Notes", "Notes"));
                 },
                 kGameCoveredText,
                 std::nullopt},
        CoverRow{"ScreenTooNarrowToStepAside",
                 {250, 400, 750, 950},
                 [](CycleFixture& f) {
                   f.desktop.SetWorkArea({0, 0, 900, 1000});
                 },
                 kNoRoomText,
                 std::nullopt},
        CoverRow{"WindowManagerIgnoresTheMove",
                 {250, 450, 480, 810},
                 [](CycleFixture& f) { f.desktop.SetIgnoresMoveRequests(true); },
                 kMoveRefusedText,
                 std::nullopt}),
    RowName<CoverRow>);

// With AutoPlay off the main window keeps off a game that turns up under
// it, but stays where the user puts it over a game that stays put.
struct ArrivalRow {
  std::string name;
  friend void PrintTo(const ArrivalRow& row, std::ostream* os) { *os << row.name; }
  Rect mainWindow;
  std::optional<Rect> workArea;
  // Called a second after the watch started, the game then in sight or not
  // as `gameAtStart` says.
  bool gameAtStart;
  std::function<void(CycleFixture&)> change;
  // Where the main window ends; std::nullopt: where `change` left it.
  std::optional<Point> endsAt;
  std::string notice;  // the status line after the change, when not empty
};
using GameArrivesUnderMainWindowTest = CycleTableTest<ArrivalRow>;

TEST_P(GameArrivesUnderMainWindowTest, StepsAsideOnlyFromAGameThatTurnsUpUnderIt) {
  const ArrivalRow& row = GetParam();
  const WindowId main = AddMainWindow(row.mainWindow);
  if (row.workArea) desktop.SetWorkArea(*row.workArea);
  game.locatable = row.gameAtStart;
  Make();
  host.RunFor(1000);
  const int movesBefore = desktop.MoveRequests();
  row.change(*this);
  const Rect placed = *desktop.WindowRect(main);
  host.RunFor(1500);
  if (!row.notice.empty()) {
    EXPECT_EQ(host.panes[kPaneStatus], row.notice);
  }
  host.RunFor(3000);

  const Rect at = *desktop.WindowRect(main);
  EXPECT_EQ((Point{at.left, at.top}), row.endsAt.value_or(Point{placed.left, placed.top}));
  EXPECT_LE(desktop.MoveRequests() - movesBefore, row.endsAt ? 1 : 0);
  EXPECT_EQ(movesBefore, 0) << "moved before the game turned up";
  EXPECT_FALSE(cycle->playing());
  EXPECT_TRUE(game.clicked.empty()) << "clicked with AutoPlay off";
}

INSTANTIATE_TEST_SUITE_P(AutoPlayOff, GameArrivesUnderMainWindowTest,
                         ::testing::Values(ArrivalRow{"GameOpensUnderIt",
                                                      {250, 450, 480, 810},
                                                      std::nullopt,
                                                      false,
                                                      [](CycleFixture& f) { f.game.locatable = true; },
                                                      Point{1100, 450},
                                                      ""},
                                           // The game window moved right, its tiles now under the main window:
                                           // beside it on the left, the only side with room.
                                           ArrivalRow{"GameMovedUnderIt",
                                                      {1300, 450, 1530, 810},
                                                      std::nullopt,
                                                      true,
                                                      [](CycleFixture& f) {
                                                        f.desktop.MoveWindow(f.game.window, {820, 100});
                                                      },
                                                      Point{590, 450},
                                                      ""},
                                           ArrivalRow{"UserPutsItOverAGameThatStaysPut",
                                                      {1300, 450, 1530, 810},
                                                      std::nullopt,
                                                      true,
                                                      [](CycleFixture& f) {
                                                        f.desktop.MoveWindow(f.host.mainWindow, {250, 450});
                                                      },
                                                      std::nullopt,
                                                      ""},
                                           ArrivalRow{"GameOpensUnderItWithNoRoomToStepAside",
                                                      {250, 400, 750, 950},
                                                      Rect{0, 0, 900, 1000},
                                                      false,
                                                      [](CycleFixture& f) { f.game.locatable = true; },
                                                      std::nullopt,
                                                      kNoRoomText},
                                           ArrivalRow{"GameOpensClearOfIt",
                                                      {1300, 100, 1530, 460},
                                                      std::nullopt,
                                                      false,
                                                      [](CycleFixture& f) { f.game.locatable = true; },
                                                      std::nullopt,
                                                      ""}),
                         RowName<ArrivalRow>);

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
