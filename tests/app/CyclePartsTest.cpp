#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "app/GameStatistics.h"
#include "app/MouseHoldTracker.h"
#include "app/RunOptions.h"
#include "app/StatusText.h"

namespace vz {
namespace {

ScreenState Board() {
  ScreenState s = BlankScreenState();
  s.replace(0, 6, "castxy");
  return s;
}

ScreenState Results() {
  ScreenState s = BlankScreenState();
  s[kPlayAgainPosition] = 'X';
  return s;
}

TEST(GameStatisticsTest, CountsEachResultsScreenOnceAfterTheGameWasSeenInFront) {
  struct Step {
    ScreenState state;
    bool foreground;
    int score;
    int tokens;
    int games;  // expected after the step
    int hiScore;
    int tokensTotal;
  };
  // clang-format off
  const std::vector<Step> steps = {
      {Results(), true, 300, 4, 1, 300, 4},   // a game in progress at start counts
      {Results(), true, 300, 4, 1, 300, 4},   // the same screen again
      {Board(), false, 0, 0, 1, 300, 4},      // board behind another window: not a new game yet
      {Results(), true, 500, 6, 1, 300, 4},
      {Board(), true, 0, 0, 1, 300, 4},       // seen in front: a new game
      {Results(), false, 200, 3, 2, 300, 7},  // lower score keeps the high score
      {Board(), true, 0, 0, 2, 300, 7},
      {Results(), true, -1, -5, 3, 300, 7},   // unreadable numbers count as 0
  };
  // clang-format on
  GameStatistics stats;
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    const Step& s = steps[i];
    stats.Update(
        s.state, s.foreground, [&] { return s.score; }, [&] { return s.tokens; });
    EXPECT_EQ(stats.gamesPlayed(), s.games);
    EXPECT_EQ(stats.hiScore(), s.hiScore);
    EXPECT_EQ(stats.tokens(), s.tokensTotal);
  }
  EXPECT_EQ(stats.GamesText(), "Games: 3");
  EXPECT_EQ(stats.ScoresText(), "HiScore: 300  Tokens: 7");
}

TEST(GameStatisticsTest, ShortReadingIsNoResultsScreenAndTokenSumSaturates) {
  GameStatistics stats;
  EXPECT_FALSE(stats.Update(
      "abc", true, [] { return 1; }, [] { return 1; }));
  EXPECT_TRUE(stats.Update(
      Results(), true, [] { return 1; }, [] { return INT_MAX; }));
  stats.Update(Board(), true, {}, {});
  EXPECT_TRUE(stats.Update(
      Results(), true, [] { return 1; }, [] { return INT_MAX; }));
  EXPECT_EQ(stats.tokens(), INT_MAX);
}

TEST(StatusTextTest, StatusLineTakesTheFirstTextThatApplies) {
  struct Row {
    bool missing, busy, loaded, playing;
    const char* text;
  };
  // clang-format off
  const Row rows[] = {
      {true, true, false, true, "Dictionary missing"},
      {false, true, false, true, "Loading dictionary..."},
      {false, true, true, true, "Thinking..."},
      {false, false, true, true, "Playing..."},
      {false, false, false, false, "Monitoring game..."},
  };
  // clang-format on
  for (const Row& r : rows) {
    EXPECT_EQ(MonitorStatusText(r.missing, r.busy, r.loaded, r.playing), r.text);
  }
  EXPECT_EQ(SearchStatusText(false), "Searching for game area");
  EXPECT_EQ(SearchStatusText(true), "searching for game area");
}

TEST(StatusTextTest, ElapsedTimeShowsHoursOfTheDayMinutesSeconds) {
  // clang-format off
  const std::pair<int64_t, const char*> rows[] = {
      {0, "00:00:00"},           {59, "00:00:59"}, {3661, "01:01:01"}, {86399, "23:59:59"},
      {86400 + 5, "00:00:05"},  // a span of a day and more shows the hours within the day
      {-30, "00:00:00"},        // the wall clock set back
  };
  // clang-format on
  for (const auto& [seconds, text] : rows) EXPECT_EQ(ElapsedText(seconds), text) << seconds;
}

TEST(MouseHoldTrackerTest, MeasuresTheHoldFromTheLastRealMovement) {
  struct Obs {
    bool held;
    Point cursor;
    uint32_t now;
    bool fires;
  };
  // Starts just before the tick counter wraps around.
  const uint32_t t0 = 0xFFFFF800u;
  // clang-format off
  const std::vector<Obs> steps = {
      {false, {100, 100}, t0, false},
      {true, {100, 100}, t0 + 500, false},   // first held tick: far from (0, 0), a movement
      {true, {110, 110}, t0 + 3000, false},  // 14.1 px: still
      {true, {110, 110}, t0 + 3500, true},   // 3000 ms since the movement, across the wrap
      {true, {130, 110}, t0 + 4000, false},  // 20 px from the stored point: starts again
      {false, {130, 110}, t0 + 6500, false}, // let go
      {true, {130, 110}, t0 + 7000, false},
      {true, {130, 110}, t0 + 9500, true},   // stamp was taken at the release tick
  };
  // clang-format on
  MouseHoldTracker tracker;
  for (size_t i = 0; i < steps.size(); ++i) {
    const Obs& o = steps[i];
    EXPECT_EQ(tracker.Update(o.held, o.cursor, o.now), o.fires) << i;
  }
}

TEST(RunOptionsTest, ParsesTheRunLimits) {
  struct Row {
    std::vector<std::string> args;
    bool ok;
    bool autoplay = false;
    int games = 0;
    int minutes = 0;
  };
  const Row rows[] = {
      {{}, true, false, 0, 0},
      {{"autoplay", "games", "3"}, true, true, 3, 0},
      {{"--autoplay", "--minutes", "90", "--games=2"}, true, true, 2, 90},
      {{"minutes=35791"}, true, false, 0, 35791},
      {{"games"}, false, false, 0, 0},
      {{"games", "0"}, false, false, 0, 0},
      {{"games", "-1"}, false, false, 0, 0},
      {{"games", "3x"}, false, false, 0, 0},
      {{"minutes", "35792"}, false, false, 0, 0},
      {{"autoplay=1"}, false, false, 0, 0},
      {{"fast"}, false, false, 0, 0},
  };
  for (const Row& r : rows) {
    std::string joined;
    for (const std::string& a : r.args) joined += a + " ";
    SCOPED_TRACE(joined);
    const StatusOr<RunOptions> o = ParseRunOptions(r.args);
    ASSERT_EQ(o.Ok(), r.ok) << o.Message();
    if (!o.Ok()) {
      EXPECT_FALSE(o.Message().empty());
      continue;
    }
    EXPECT_EQ(o->autoplay, r.autoplay);
    EXPECT_EQ(o->games, r.games);
    EXPECT_EQ(o->minutes, r.minutes);
  }
}

}  // namespace
}  // namespace vz
