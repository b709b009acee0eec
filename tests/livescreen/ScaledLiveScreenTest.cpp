#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "image/PageUnscale.h"
#include "screen/GameScreen.h"
#include "screen/PlayFlags.h"
#include "tests/livescreen/LiveScreenFixture.h"
#include "tests/sanitizers/Instrumented.h"
#include "tests/support/GameBrowser.h"
#include "tools/refcut/GameLog.h"

namespace vz::test {
namespace {

// The board in a Chromium app window at a device scale, on a screen large
// enough for the window at 2: the locator finds the scale by itself, reads
// the letters the game dealt and its click reaches the game.
class ScaledLiveScreenTest : public LiveScreenTest, public ::testing::WithParamInterface<const char*> {
 protected:
  ScaledLiveScreenTest() { screen_ = {2560, 1600}; }
};

TEST_P(ScaledLiveScreenTest, BoardIsLocatedReadAndATileClickReachesTheGame) {
  std::vector<std::string> options = {"--scale", GetParam()};
  for (const std::string& o : Still({"screen=board", "letters=STREAM"})) options.push_back(o);
  LiveGame game;
  ASSERT_TRUE(LaunchAndReadUntil(
      options, game, [](const ScreenState& s) { return s.substr(0, 6) != "......"; }, 60000))
      << "last reading " << game.state;
  EXPECT_EQ(game.screen.ScreenMode(), ModeBoard);
  EXPECT_EQ(game.screen.Grid().scale, std::stod(GetParam()));
  EXPECT_TRUE(LogShows("\"letters\":\"" + game.state.substr(0, 6) + "\"")) << game.state << "\n" << Log();

  ASSERT_NO_FATAL_FAILURE(PlayInFront(game.screen, game.flags));
  game.screen.ClickRegions({1});
  EXPECT_TRUE(LogShows("\"ev\":\"tile\",\"index\":1")) << Log();
}

std::string ScaleName(const ::testing::TestParamInfo<const char*>& info) {
  std::string name = std::string("Scale") + info.param;
  std::replace(name.begin(), name.end(), '.', '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Chromium, ScaledLiveScreenTest, ::testing::Values("1.25", "2"), ScaleName);

// Seeded boards dealt one after another (cycle=1: a click on the page deals
// the next), each read by the live path at the scale it found for the first:
// Chromium places the letters' glyphs a pixel differently at each scale, and
// every tile of every board must still read as the game dealt it.
using ScaledBoardsTest = ScaledLiveScreenTest;

TEST_P(ScaledBoardsTest, HundredSeededBoardsReadAsDealt) {
  constexpr int kBoards = 100;
  const double scale = std::stod(GetParam());
  Launch({"--scale", GetParam(), "screen=board", "cycle=1", "start=0", "popup=0", "site=0", "round=0", "seed=1"});
  ASSERT_FALSE(HasFatalFailure());
  PlayFlags flags;
  GameScreen screen(&flags);
  int read = 0;
  std::vector<std::string> misread;
  for (int k = 0; k < kBoards; ++k) {
    const std::optional<std::string> board = WaitForGameEvent(log_, "board", static_cast<size_t>(k), ScaledWait(10000));
    ASSERT_TRUE(board) << "board " << k << " was not dealt; see " << log_;
    const std::string letters = game::StringField(*board, "letters").value_or("");
    ASSERT_EQ(letters.size(), 6u) << *board;
    // The first board waits for the scale to be found; a later one only for
    // the browser to show it.
    ScreenState state;
    if (ReadsUntil(
            screen, state, [&](const ScreenState& s) { return s.substr(0, 6) == letters; },
            ScaledWait(k == 0 ? 60000 : 5000))) {
      ++read;
    } else {
      misread.push_back(letters + " read as " + state.substr(0, 6));
      if (k == 0) break;
    }
    if (k == 0) {
      EXPECT_EQ(screen.Grid().scale, scale);
    }
    ASSERT_NO_FATAL_FAILURE(ClickPage(screen.GameWindow(), {4, 4}, scale));
  }
  RecordProperty("boardsRead", read);
  std::string list;
  for (const std::string& m : misread) list += "\n  " + m;
  EXPECT_EQ(read, kBoards) << misread.size() << " boards misread:" << list;
  EXPECT_EQ(screen.Grid().scale, scale) << "the scale was lost on the way";
}

INSTANTIATE_TEST_SUITE_P(Chromium, ScaledBoardsTest, ::testing::Values("1.25", "1.5", "2"), ScaleName);

// One view of the game's tour (tour=1: a click on the page shows the next),
// the mode GameScreen reads it in and the element position it must see
// (-1: the view is only clicked past).
struct TourView {
  const char* view;
  int mode;
  int position;
};

// Every screen of the tour, in its order, found at the scale with the mode
// the game logs for it and its button read where the game put it. The site
// page is fitted by the reader (its home icon then leaves the page), after
// which the game logs mode 10 as the reader does.
using ScaledScreensTest = ScaledLiveScreenTest;

TEST_P(ScaledScreensTest, EveryScreenIsFoundInTheModeTheGameLogs) {
  const TourView tour[] = {
      {"screen=board", ModeBoard, 18},
      {"screen=board&hot=1", ModeBoard, 18},
      {"screen=board&typed=1", ModeBoard, 17},
      {"screen=board&typed=1&hot=1", ModeBoard, 17},
      {"screen=next", ModeBoard, 19},
      {"screen=next&hot=1", ModeBoard, 19},
      {"screen=results&bonus=1", ModeResults, 14},
      {"screen=results&bonus=1&hot=1", ModeResults, 14},
      {"screen=popup", ModeCloseCross, 7},
      {"screen=popup&hot=1", ModeCloseCross, 7},
      {"screen=start", ModeWoodCorner, 11},
      {"screen=start&hot=1", ModeWoodCorner, 11},
      {"screen=site&variant=continue", ModePage, 8},
      {"screen=site&variant=continue&hot=1", ModePage, 8},
      {"screen=site&variant=game", ModePage, 9},
      {"screen=site&variant=game&hot=1", ModePage, 9},
      {"screen=site&variant=back", ModePage, 9},
      {"screen=site&variant=back&hot=1", ModePage, 9},
  };
  const double scale = std::stod(GetParam());
  Launch({"--scale", GetParam(), "tour=1", "seed=5", "start=0", "popup=0", "site=0", "round=0"});
  ASSERT_FALSE(HasFatalFailure());
  PlayFlags flags;
  GameScreen screen(&flags);
  int found = 0;
  for (const TourView& v : tour) {
    SCOPED_TRACE(v.view);
    ASSERT_TRUE(WaitUntil([&] { return game::StringField(LastScreenEvent(), "view") == v.view; }, ScaledWait(10000)))
        << "the game shows " << LastScreenEvent();
    if (v.position < 0) {
      ASSERT_NO_FATAL_FAILURE(ClickPage(screen.GameWindow(), {4, 4}, scale));
      continue;
    }
    // The game logs the site page again, in its other mode, once the reader
    // has fitted the page.
    ScreenState state;
    const bool read = ReadsUntil(
        screen, state,
        [&](const ScreenState& s) {
          return s[static_cast<size_t>(v.position)] == 'X' &&
                 game::IntField(LastScreenEvent(), "mode") == screen.ScreenMode();
        },
        ScaledWait(found == 0 ? 60000 : 20000));
    EXPECT_TRUE(read) << "read " << state << " in mode " << screen.ScreenMode() << "; the game shows "
                      << LastScreenEvent();
    EXPECT_EQ(screen.ScreenMode(), v.mode);
    EXPECT_EQ(screen.Grid().scale, scale);
    found += read ? 1 : 0;
    if (read && v.mode == ModeBoard) {
      // The button's place shows ENTER dim, ENTER lit or the next-round
      // button; the rebuilt page is searched for the latter more loosely,
      // and neither ENTER may pass for it, nor it for ENTER.
      EXPECT_EQ(state[19] == 'X', v.position == 19) << "read " << state;
      EXPECT_EQ(state[17] == 'X', v.position == 17) << "read " << state;
    }

    // The button's region, mapped to the window, lies on the button the game drew.
    const std::string shown = LastScreenEvent();
    if (const auto button = game::PointField(shown, "button"); read && button) {
      const Point size = game::PointField(shown, "buttonSize").value_or(Point{});
      const auto outer = desktop_->WindowRect(screen.GameWindow());
      const auto client = desktop_->ClientRect(screen.GameWindow());
      ASSERT_TRUE(outer && client);
      const Point at{client->left - outer->left, client->top - outer->top};
      const Rect face{at.x + static_cast<int>(std::lround(button->x * scale)),
                      at.y + static_cast<int>(std::lround(button->y * scale)),
                      at.x + static_cast<int>(std::lround((button->x + size.x) * scale)),
                      at.y + static_cast<int>(std::lround((button->y + size.y) * scale))};
      const Rect region = PageToPicture(screen.Grid(), screen.Region(v.position));
      EXPECT_TRUE(region.left >= face.left && region.top >= face.top && region.right <= face.right &&
                  region.bottom <= face.bottom)
          << "region " << region.left << "," << region.top << "," << region.right << "," << region.bottom
          << " leaves the button " << face.left << "," << face.top << "," << face.right << "," << face.bottom;
    }
    ASSERT_NO_FATAL_FAILURE(ClickPage(screen.GameWindow(), {4, 4}, scale));
  }
  RecordProperty("screensFound", found);
}

// The scale is found from a board that shows the next-round button, and the
// button with it (the tour above meets it only once the scale is known).
TEST_P(ScaledScreensTest, NextRoundButtonIsFound) {
  LiveGame game;
  EXPECT_TRUE(LaunchAndReadUntil(
      {"--scale", GetParam(), "screen=next", "seed=5", "start=0", "popup=0", "site=0", "round=0"}, game,
      [](const ScreenState& s) { return s[19] == 'X'; }, ScaledWait(60000)))
      << "read " << game.state << " in mode " << game.screen.ScreenMode();
  EXPECT_EQ(game.screen.Grid().scale, std::stod(GetParam()));
  EXPECT_EQ(game.state[17], '.') << "the next-round button is not ENTER";
}

INSTANTIATE_TEST_SUITE_P(Chromium, ScaledScreensTest, ::testing::Values("1.25", "1.5", "2"), ScaleName);

}  // namespace
}  // namespace vz::test
