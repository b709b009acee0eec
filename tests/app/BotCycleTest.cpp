/*
 * Drives a bot cycle through complete AutoPlay runs, hints and status updates against a simulated
 * game, and checks what reaches the game, the timers and the status panes. Time is simulated: the
 * host's RunFor moves a fake clock and fires due timers into the cycle, so minutes of play pass
 * without real waiting. The finder thread is real but is held back until just before the next
 * timer, which makes a list build look busy in between. A typical test changes settings, creates
 * the cycle with Make or MakePlaying, changes the game or desktop, runs the clock and then checks.
 * Table rows each get a fresh fixture, so no state passes from one to the next.
 */
#include "app/BotCycle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/app/CycleFixture.h"

namespace vz::test {
namespace {

using BotCycleTest = CycleFixture;

TEST_F(BotCycleTest, AutoplayOptionPlaysWholeGamesAndEndsAfterTheGamesLimit) {
  RunOptions options;
  options.autoplay = true;
  options.games = 2;
  Make(options);
  // No toggle is needed here, as the autoplay option starts play by itself. StartRound clears the
  // submitted words, so the list checked below holds those of the second game only.
  host.RunFor(120000);

  // Alphabetical list act, cast, cat, sat; two words a game.
  EXPECT_EQ(game.submitted, (std::vector<std::string>{"act", "cast"}));
  EXPECT_EQ(game.round, 1) << "Play Again clicked once, not after the last game";
  EXPECT_EQ(cycle->Statistics().gamesPlayed(), 2);
  EXPECT_FALSE(cycle->playing());
  EXPECT_EQ(host.exitRequests, 1);
  EXPECT_FALSE(host.Armed(kTimerWatch));
  EXPECT_EQ(host.panes[kPaneGames], "Games: 2");
  // In each game act gives 3 * 10 and cast 4 * 10, so the best score is 70. Tokens add up over the
  // games, 2 * 5 = 10, while the high score does not.
  EXPECT_EQ(host.panes[kPaneScores], "HiScore: 70  Tokens: 10");
  EXPECT_EQ(cycle->SummaryLine(), "Games: 2, HiScore: 70, Tokens: 10");
}

struct SpeedRow {
  // Becomes the last part of the test's name, so it must be unique within its table and use only
  // letters, digits and underscores.
  std::string name;
  // GoogleTest finds this through the argument's type and prints the row's name; without it a
  // failure would show the row as raw bytes.
  friend void PrintTo(const SpeedRow& row, std::ostream* os) { *os << row.name; }
  int speed;
};
using PlayTickTest = CycleTableTest<SpeedRow>;

TEST_P(PlayTickTest, FollowsPlaySpeedAndSlowsOnceAfterEachFinderWait) {
  const int speed = GetParam().speed;
  settings.PlaySpeed = speed;
  MakePlaying();
  // Step 1 starts the list build, step 2 types the first letter.
  host.RunFor(500 + 20 + 301 * speed + 50);
  const auto s = static_cast<uint32_t>(speed);
  // At speed 1 the periods are 500, 250, 301, 250: the start arms 500, step 1 arms 250, the end of
  // the finder wait replaces that with 301, and step 2 arms 250 again. Step 2 comes at about 500 +
  // 20 + 301 = 821 ms and the run ends at 871 ms, so a third step cannot add a period.
  EXPECT_EQ(host.ArmedWith(kTimerPlayTick), (std::vector<uint32_t>{500, 250 * s, 301 * s, 250 * s}));
  EXPECT_EQ(host.ArmedWith(kTimerPlayFinderWait), (std::vector<uint32_t>{20}));
  EXPECT_FALSE(host.Armed(kTimerPlayFinderWait)) << "killed once the finder is idle";
  ASSERT_FALSE(game.clicked.empty());
  EXPECT_EQ(game.clicked.front(), 1) << "first letter of act";
}

INSTANTIATE_TEST_SUITE_P(Speeds, PlayTickTest, ::testing::Values(SpeedRow{"Fastest", 1}, SpeedRow{"Slowest", 10}),
                         RowName<SpeedRow>);

struct PlayTimeRow {
  std::string name;
  friend void PrintTo(const PlayTimeRow& row, std::ostream* os) { *os << row.name; }
  int playTime;
  // Zero can stand for no timer because the host's Period also returns 0 for a timer that is not
  // armed.
  uint32_t limitMs;  // 0: no limit timer
};
using PlayTimeTest = CycleTableTest<PlayTimeRow>;

TEST_P(PlayTimeTest, ArmsItsLimitAndForcesPlayAgainUnlessNeverStop) {
  const PlayTimeRow& row = GetParam();
  const bool forced = row.limitMs != 0;
  settings.PlayTime = row.playTime;
  // Starts from false so that a true value afterwards can only come from the start of AutoPlay.
  settings.AlwaysPlayAgain = false;
  MakePlaying();
  EXPECT_EQ(host.Period(kTimerPlayTimeLimit), row.limitMs);
  EXPECT_EQ(settings.AlwaysPlayAgain, forced);
  // Cleared again, otherwise the value left by the start would hide whether stopping sets it too.
  settings.AlwaysPlayAgain = false;
  cycle->ToggleAutoPlay();
  EXPECT_FALSE(host.Armed(kTimerPlayTimeLimit));
  EXPECT_EQ(settings.AlwaysPlayAgain, forced) << "stopping forces it too";
}

// Indexes 0 to 4 double from one to sixteen hours, 5 is a day (24 * 3600000 ms), and 6 means no
// limit. An index outside the list, such as 9, must act like 6: no timer and no forced Play Again.
INSTANTIATE_TEST_SUITE_P(Limits, PlayTimeTest,
                         ::testing::Values(PlayTimeRow{"OneHour", 0, 3600000}, PlayTimeRow{"TwoHours", 1, 7200000},
                                           PlayTimeRow{"FourHours", 2, 14400000},
                                           PlayTimeRow{"EightHours", 3, 28800000},
                                           PlayTimeRow{"SixteenHours", 4, 57600000}, PlayTimeRow{"OneDay", 5, 86400000},
                                           PlayTimeRow{"NeverStop", 6, 0}, PlayTimeRow{"UnknownIndex", 9, 0}),
                         RowName<PlayTimeRow>);

TEST_F(BotCycleTest, PlayTimeLimitLetsTheNextResultsScreenEndAutoPlay) {
  settings.PlayTime = 0;
  MakePlaying();
  host.RunFor(3000);
  // Calls the handler directly instead of simulating an hour. The host drops a timer only when the
  // handler returns false, so with a true result the handler itself has to kill this one.
  ASSERT_TRUE(cycle->OnTimer(kTimerPlayTimeLimit));
  EXPECT_FALSE(settings.AlwaysPlayAgain);
  EXPECT_FALSE(host.Armed(kTimerPlayTimeLimit));
  EXPECT_TRUE(cycle->playing()) << "the limit waits for the end of the game";

  host.RunFor(60000);
  EXPECT_FALSE(cycle->playing());
  EXPECT_TRUE(game.results);
  EXPECT_EQ(game.round, 0) << "Play Again not clicked";
  EXPECT_EQ(cycle->Statistics().gamesPlayed(), 1);
  EXPECT_TRUE(settings.AlwaysPlayAgain) << "the stop re-forces it, as PlayTime < 6";
}

TEST_F(BotCycleTest, ResultsScreenWithoutPlayAgainStopsBeforeDecidingButCountsTheGame) {
  // Stays false through the start because the fixture sets PlayTime to 6, which does not force
  // Play Again.
  settings.AlwaysPlayAgain = false;
  MakePlaying();
  // Set after MakePlaying, since the first successful Locate starts a round and zeroes the score.
  // ShowResults leaves it alone, and ReadScore reports it only on the results screen.
  game.score = 120;
  game.ShowResults();
  host.RunFor(600);

  EXPECT_FALSE(cycle->playing());
  EXPECT_TRUE(game.clicked.empty());
  EXPECT_TRUE(engine.listLetters().empty()) << "Decide never saw the reading";
  EXPECT_EQ(cycle->Statistics().gamesPlayed(), 1);
  EXPECT_EQ(cycle->Statistics().hiScore(), 120);
  EXPECT_EQ(host.panes[kPaneGames], "Games: 1");
  EXPECT_EQ(host.buttonPlaying.back(), false);
  // These timers belong to a running AutoPlay. The watch timer is left out, as it goes on with
  // AutoPlay off.
  for (int id : {kTimerPlayTick, kTimerPlayTimeLimit, kTimerElapsedClock, kTimerKeepInFront}) {
    EXPECT_FALSE(host.Armed(id)) << id;
  }
}

TEST_F(BotCycleTest, RepeatedStepsOnOneResultsScreenCountOneGame) {
  // The game still records a click on Play Again but stays on the results screen, so the cycle
  // meets the same finished game several times.
  game.playAgainWorks = false;
  MakePlaying();
  host.RunFor(3000);
  game.ShowResults();
  host.RunFor(8000);
  EXPECT_GE(std::count(game.clicked.begin(), game.clicked.end(), kPlayAgainPosition), 2);
  EXPECT_EQ(cycle->Statistics().gamesPlayed(), 1);

  // The next game counts once the board has been seen in front.
  game.StartRound();
  host.RunFor(600);
  game.ShowResults();
  host.RunFor(600);
  EXPECT_EQ(cycle->Statistics().gamesPlayed(), 2);
}

enum class HoldAt { kBareDesktop, kAutoPlayButton, kAutoPlayButtonsPlaceUnderAnotherWindow };

struct HoldRow {
  std::string name;
  friend void PrintTo(const HoldRow& row, std::ostream* os) { *os << row.name; }
  // Measured as a straight-line distance: {12, 16} is 20 pixels and restarts the wait, {9, 12} is
  // exactly 15 and still counts as holding still.
  Point moveAfter2s;  // cursor offset applied 2 s into the hold
  HoldAt at;
  bool playingAt2400;  // ms after the move (or after 2 s without one)
  bool playingAt4000;
};
using MouseHoldTest = CycleTableTest<HoldRow>;

TEST_P(MouseHoldTest, HoldingStillStopsAutoPlayExceptOnTheAutoPlayButton) {
  const HoldRow& row = GetParam();
  AddMainWindow({1150, 100, 1380, 460});
  MakePlaying();
  host.RunFor(3000);
  Point at{1500, 900};
  if (row.at != HoldAt::kBareDesktop) at = AutoPlayButtonCentre();
  if (row.at == HoldAt::kAutoPlayButtonsPlaceUnderAnotherWindow) {
    FakeWindow over = BrowserWindow({1200, 300, 1500, 500}, "Notes", "Notes");
    // The main window is topmost as well, so an ordinary window would lie below it and leave the
    // button under the pointer.
    over.topmost = true;
    desktop.AddWindow(std::move(over));
  }
  desktop.SetCursorPos(at);
  // The simulated game sends no clicks while this button is down, so play cannot move the pointer
  // during the hold.
  desktop.SetButtonHeld(MouseButton::kLeft, true);
  host.RunFor(2000);
  EXPECT_TRUE(cycle->playing());
  desktop.SetCursorPos({at.x + row.moveAfter2s.x, at.y + row.moveAfter2s.y});
  // This is 4.4 s after the press but only 2.4 s after the move. A hold that was not interrupted
  // has stopped play by now, while one restarted by the move has not and needs the further 1.6 s.
  host.RunFor(2400);
  EXPECT_EQ(cycle->playing(), row.playingAt2400);
  host.RunFor(1600);
  EXPECT_EQ(cycle->playing(), row.playingAt4000);
}

INSTANTIATE_TEST_SUITE_P(
    Holds, MouseHoldTest,
    ::testing::Values(HoldRow{"Still", {0, 0}, HoldAt::kBareDesktop, false, false},
                      HoldRow{"MovedTwentyPixelsRestartsTheWait", {12, 16}, HoldAt::kBareDesktop, true, false},
                      HoldRow{"MovedExactlyFifteenPixelsIsStill", {9, 12}, HoldAt::kBareDesktop, false, false},
                      HoldRow{"OnTheAutoPlayButton", {0, 0}, HoldAt::kAutoPlayButton, true, true},
                      // What counts is the window under the pointer, not where the button lies.
                      HoldRow{"WhereTheButtonLiesUnderAnotherWindow",
                              {0, 0},
                              HoldAt::kAutoPlayButtonsPlaceUnderAnotherWindow,
                              false,
                              false}),
    RowName<HoldRow>);

struct GraceRow {
  std::string name;
  friend void PrintTo(const GraceRow& row, std::ostream* os) { *os << row.name; }
  bool userHoldsButton;
};
using KeepInFrontTest = CycleTableTest<GraceRow>;

TEST_P(KeepInFrontTest, GameLeftBehindComesBackAfterItsGraceUnlessTheUserHoldsTheButton) {
  const bool held = GetParam().userHoldsButton;
  const WindowId other = desktop.AddWindow(BrowserWindow({0, 0, 400, 300}, "Other", "Other"));
  AddMainWindow({1150, 100, 1380, 460});
  MakePlaying();
  host.RunFor(3000);
  // A hold on the AutoPlay button does not stop play.
  desktop.SetCursorPos(AutoPlayButtonCentre());
  desktop.SetButtonHeld(MouseButton::kLeft, held);
  desktop.SetForegroundWindow(other);

  // The game must still be behind after 2.5 s and back in front by 4 s, which brackets the grace
  // without fixing its exact length.
  host.RunFor(2500);
  EXPECT_EQ(desktop.ForegroundWindow(), other) << "grace";
  EXPECT_EQ(game.broughtToFront, 0);
  host.RunFor(1500);
  EXPECT_EQ(desktop.ForegroundWindow(), held ? other : game.window);
  // Counts the calls too, so bringing the game forward repeatedly would fail even though the final
  // window order is right.
  EXPECT_EQ(game.broughtToFront, held ? 0 : 1);
  EXPECT_EQ(host.Period(kTimerKeepInFront), 500u);
  EXPECT_TRUE(cycle->playing());
}

INSTANTIATE_TEST_SUITE_P(Hands, KeepInFrontTest,
                         ::testing::Values(GraceRow{"HandsOff", false}, GraceRow{"ButtonHeld", true}),
                         RowName<GraceRow>);

TEST_F(BotCycleTest, LosingTheGameWindowStopsAutoPlay) {
  MakePlaying();
  host.RunFor(3000);
  desktop.CloseWindow(game.window);
  host.RunFor(600);
  EXPECT_FALSE(cycle->playing());
  EXPECT_EQ(host.buttonPlaying.back(), false);
  // Play has already stopped, so it is the watch, with its 500 ms period, that reports the missing
  // window.
  host.RunFor(500);
  EXPECT_EQ(host.panes[kPaneStatus], "Game Not Found");
  cycle->ToggleAutoPlay();
  EXPECT_FALSE(cycle->playing()) << "cannot start without a game";
}

struct HintRow {
  std::string name;
  friend void PrintTo(const HintRow& row, std::ostream* os) { *os << row.name; }
  // Runs after Make and the first 500 ms, so the cycle exists and the game has been located when
  // it is called.
  std::function<void(CycleFixture&)> setUp;
};
using HintRefusalTest = CycleTableTest<HintRow>;

TEST_P(HintRefusalTest, HintsDoNothing) {
  Make();
  host.RunFor(500);
  GetParam().setUp(*this);
  // Taken after setUp, because starting AutoPlay or running a step there may itself show states or
  // actions.
  const size_t states = host.shownStates.size();
  const size_t actions = host.shownActions.size();
  const bool wasPlaying = cycle->playing();
  cycle->ShowHint();
  cycle->PlayHint();
  EXPECT_EQ(host.shownStates.size(), states);
  EXPECT_EQ(host.shownActions.size(), actions);
  EXPECT_EQ(cycle->playing(), wasPlaying);
  EXPECT_FALSE(cycle->singleWord());
  EXPECT_FALSE(cycle->stopWhenDone());
}

INSTANTIATE_TEST_SUITE_P(Situations, HintRefusalTest,
                         ::testing::Values(HintRow{"WhilePlaying", [](CycleFixture& f) { f.cycle->ToggleAutoPlay(); }},
                                           HintRow{"WhileAStepWaitsForTheFinder",
                                                   [](CycleFixture& f) {
                                                     // The first step starts the list build;
                                                     // AutoPlay stops before its wait ends.
                                                     f.cycle->ToggleAutoPlay();
                                                     f.host.RunFor(500);
                                                     // The finder is released only before the next timer,
                                                     // so the list build is still pending here. A failed
                                                     // ASSERT leaves just this lambda, not the test that
                                                     // called it.
                                                     ASSERT_FALSE(f.cycle->stepReady());
                                                     f.cycle->ToggleAutoPlay();
                                                   }},
                                           HintRow{"WhileNotLocated",
                                                   [](CycleFixture& f) { f.game.located = f.game.locatable = false; }}),
                         RowName<HintRow>);

TEST_F(BotCycleTest, ShowHintWaitsForTheFinderThenMarksTheFirstLetter) {
  Make();
  host.RunFor(500);
  cycle->ShowHint();  // starts the list build
  EXPECT_TRUE(host.Armed(kTimerHintFinderWait));
  EXPECT_TRUE(host.shownActions.empty());
  // Lets the hint's wait timer fire; the host allows the finder to finish just before it, so the
  // second ShowHint finds the list ready.
  host.RunFor(100);
  EXPECT_FALSE(host.Armed(kTimerHintFinderWait));
  cycle->ShowHint();
  ASSERT_EQ(host.shownActions.size(), 1u);
  // The tiles are castxy, numbered from 0, so the a is at position 1.
  EXPECT_EQ(host.shownActions[0], (ActionList{1})) << "the a of act";
  EXPECT_TRUE(game.clicked.empty());
}

TEST_F(BotCycleTest, PlayHintEntersOneWordWithoutMovingTheCursorThenStops) {
  Make();
  host.RunFor(500);
  cycle->PlayHint();
  ASSERT_TRUE(cycle->playing());
  EXPECT_TRUE(cycle->singleWord());
  // Long enough for more words, and a game takes two, so a single submitted word shows that the
  // run ended by itself.
  host.RunFor(20000);

  EXPECT_EQ(game.submitted, std::vector<std::string>{"act"});
  EXPECT_FALSE(cycle->playing());
  EXPECT_FALSE(cycle->singleWord());
  EXPECT_FALSE(cycle->stopWhenDone());
  EXPECT_FALSE(engine.stepDone.load());
  EXPECT_EQ(desktop.CursorPos(), (Point{50, 50}));

  // A plain AutoPlay start lifts the cursor by 25 pixels.
  cycle->ToggleAutoPlay();
  EXPECT_EQ(desktop.CursorPos(), (Point{50, 25}));
}

TEST_F(BotCycleTest, PlayHintThatCannotStartLeavesNoSingleWordRunBehind) {
  Make();
  host.RunFor(500);
  // Only the next Locate fails. The located flag is still true, so PlayHint gets past the refusal
  // for a game not located and fails while starting.
  game.locatable = false;  // located at the last look, gone at the start
  cycle->PlayHint();
  EXPECT_FALSE(cycle->playing());
  EXPECT_FALSE(cycle->singleWord());
  EXPECT_FALSE(cycle->stopWhenDone());
}

TEST_F(BotCycleTest, ElapsedClockStaysEmptyForTheFirstMinuteAndKeepsItsTextAfterStop) {
  MakePlaying();
  game.locatable = false;  // no clicks, so the clock timer keeps its beat
  host.RunFor(50000);
  EXPECT_EQ(host.panes[kPaneElapsed], "");
  EXPECT_FALSE(cycle->clockShown());
  host.RunFor(15000);  // AutoPlay started at 500 ms
  EXPECT_TRUE(cycle->clockShown());
  EXPECT_EQ(host.panes[kPaneElapsed], "00:01:05");
  cycle->ToggleAutoPlay();
  // A clock still running would show 00:01:10 by now.
  host.RunFor(5000);
  EXPECT_EQ(host.panes[kPaneElapsed], "00:01:05");
}

TEST_F(BotCycleTest, MinutesOptionEndsTheRun) {
  RunOptions options;
  options.minutes = 1;
  MakePlaying(options);
  // Play is 59 s old here and the cycle 59.5 s, as MakePlaying spends 500 ms before switching
  // AutoPlay on. One more second takes both to a full minute.
  host.RunFor(59000);
  EXPECT_EQ(host.exitRequests, 0);
  host.RunFor(1000);
  EXPECT_EQ(host.exitRequests, 1);
  EXPECT_FALSE(cycle->playing());
  // The exit must be requested once, not again at later timer ticks.
  host.RunFor(5000);
  EXPECT_EQ(host.exitRequests, 1);
}

struct WatchRow {
  std::string name;
  friend void PrintTo(const WatchRow& row, std::ostream* os) { *os << row.name; }
  std::function<void(CycleFixture&)> setUp;
  std::string status;
  uint64_t after;  // ms of watching
};
using WatchTest = CycleTableTest<WatchRow>;

TEST_P(WatchTest, StatusLineTellsWhatItFinds) {
  const WatchRow& row = GetParam();
  // Runs before Make, so the first look already meets the situation. The cycle pointer is still
  // null here, and a row may touch only the game, desktop, store and settings.
  row.setUp(*this);
  Make();
  host.RunFor(row.after);
  EXPECT_EQ(host.panes[kPaneStatus], row.status);
  EXPECT_EQ(host.Period(kTimerWatch), 500u) << "re-armed";
}

INSTANTIATE_TEST_SUITE_P(
    Findings, WatchTest,
    ::testing::Values(
        WatchRow{"NoGameWindow", [](CycleFixture& f) { f.desktop.CloseWindow(f.game.window); }, "Game Not Found", 500},
        WatchRow{"GameAreaNotFound", [](CycleFixture& f) { f.game.locatable = false; }, "Searching for game area", 500},
        WatchRow{"ZoomResetPending",
                 [](CycleFixture& f) {
                   f.game.locatable = false;
                   // The expected text differs from the row above only in its small first letter,
                   // which tells a pending zoom reset from an ordinary search.
                   f.game.zoomPending = true;
                 },
                 "searching for game area", 500},
        // Without AlwaysHint nothing loads the dictionary before play: the
        // status line must still say what became of the game.
        WatchRow{"DictionaryNotLoadedYet",
                 [](CycleFixture& f) {
                   // The fixture has already loaded its dictionary, so it must be unloaded to get
                   // the state before play.
                   f.store.UnloadDictionary();
                   f.game.locatable = false;
                 },
                 "Searching for game area", 500},
        WatchRow{"NoGameWindowNorDictionary",
                 [](CycleFixture& f) {
                   f.store.UnloadDictionary();
                   f.desktop.CloseWindow(f.game.window);
                 },
                 "Game Not Found", 1500},
        WatchRow{"NoGameWindowAndDictionaryMissing",
                 [](CycleFixture& f) {
                   f.store.UnloadDictionary();
                   // With AlwaysHint on, the watch needs the dictionary even without play. The
                   // missing file is then reported ahead of the missing game window, whereas the
                   // row above, without AlwaysHint, reports the window.
                   f.settings.AlwaysHint = true;
                   f.settings.Dictionary = (f.dir / "none.txt").string();
                   f.desktop.CloseWindow(f.game.window);
                 },
                 "Dictionary missing", 1000},
        WatchRow{"BuildingTheList", [](CycleFixture& f) { f.settings.AlwaysHint = true; }, "Thinking...", 500},
        WatchRow{"Monitoring", [](CycleFixture&) {}, "Monitoring game...", 500},
        WatchRow{"BrowserWindowTooSmall", [](CycleFixture& f) { f.game.tooSmall = true; },
                 "Browser window too small for the game", 500},
        WatchRow{"DictionaryMissing",
                 [](CycleFixture& f) {
                   f.store.UnloadDictionary();
                   f.settings.AlwaysHint = true;
                   // Names a file that is not in the test's own temporary folder, so loading fails
                   // while the game itself is in sight.
                   f.settings.Dictionary = (f.dir / "none.txt").string();
                 },
                 "Dictionary missing", 1000},
        WatchRow{"BugReportWindowOpen",
                 [](CycleFixture& f) {
                   // This window blanks the status line, although the game is there and could be
                   // monitored.
                   f.desktop.AddWindow(BrowserWindow({0, 0, 300, 200}, "Send Bug Report", "libBRDlg"));
                 },
                 "", 500}),
    RowName<WatchRow>);

}  // namespace
}  // namespace vz::test
