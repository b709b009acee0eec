#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "image/PageUnscale.h"
#include "platform/Settings.h"
#include "recog/GlyphTable.h"
#include "screen/GameScreen.h"
#include "screen/PlayFlags.h"
#include "tests/livescreen/LiveScreenFixture.h"
#include "tests/sanitizers/Instrumented.h"
#include "tests/support/GameBrowser.h"
#include "tools/refcut/GameLog.h"

namespace vz::test {
namespace {

// A browser window showing the game at a device scale: play-game's option
// for the window (none: a Chromium app window) and its --scale.
struct ScaledWindow {
  const char* name;
  const char* browser;
  const char* scale;
};

void PrintTo(const ScaledWindow& w, std::ostream* os) { *os << w.name; }

std::string WindowName(const ::testing::TestParamInfo<ScaledWindow>& info) { return info.param.name; }

// The board in a browser window at a device scale, on a screen large enough
// for the window at 2: the locator finds the scale by itself, reads the
// letters the game dealt and its click reaches the game.
class ScaledLiveScreenTest : public LiveScreenTest, public ::testing::WithParamInterface<ScaledWindow> {
 protected:
  ScaledLiveScreenTest() { screen_ = {2560, 1600}; }

  // play-game's options for the row's window, then `game`'s.
  static std::vector<std::string> Options(const std::vector<std::string>& game) {
    std::vector<std::string> options;
    if (GetParam().browser != nullptr) options.emplace_back(GetParam().browser);
    options.insert(options.end(), {"--scale", GetParam().scale});
    options.insert(options.end(), game.begin(), game.end());
    return options;
  }

  // The reader's grid has the scale on each axis that the browser shows the
  // page at (Firefox's 175 % is 30/17, its rows stretched to whole pixels),
  // to within a device pixel over the page.
  void ExpectShownScales(const GameScreen& screen) {
    const PageGrid shown = PageShown(screen.GameWindow());
    const Point page = game::PointField(LastScreenEvent(), "page").value_or(Point{});
    EXPECT_LE(std::abs(screen.Grid().scale - shown.scale) * page.x, 1.0)
        << "columns at " << screen.Grid().scale << ", shown at " << shown.scale;
    EXPECT_LE(std::abs(screen.Grid().ScaleY() - shown.ScaleY()) * page.y, 1.0)
        << "rows at " << screen.Grid().ScaleY() << ", shown at " << shown.ScaleY();
  }
};

TEST_P(ScaledLiveScreenTest, BoardIsLocatedReadAndATileClickReachesTheGame) {
  LiveGame game;
  ASSERT_TRUE(LaunchAndReadUntil(
      Options(Still({"screen=board", "letters=STREAM"})), game,
      [](const ScreenState& s) { return s.substr(0, 6) != "......"; }, 60000))
      << "last reading " << game.state;
  EXPECT_EQ(game.screen.ScreenMode(), ModeBoard);
  ExpectShownScales(game.screen);
  EXPECT_TRUE(LogShows("\"letters\":\"" + game.state.substr(0, 6) + "\"")) << game.state << "\n" << Log();

  ASSERT_NO_FATAL_FAILURE(PlayInFront(game.screen, game.flags));
  game.screen.ClickRegions({1});
  EXPECT_TRUE(LogShows("\"ev\":\"tile\",\"index\":1")) << Log();
}

// The windows each test is run in: Chromium app windows, Firefox and a
// tabbed Chromium window at the scales a desktop offers.
const ScaledWindow kAppWindows[] = {{"Scale1_25", nullptr, "1.25"},
                                    {"Scale1_5", nullptr, "1.5"},
                                    {"Scale1_75", nullptr, "1.75"},
                                    {"Scale2", nullptr, "2"}};
const ScaledWindow kFirefoxWindows[] = {{"Scale1_25", "--firefox", "1.25"},
                                        {"Scale1_5", "--firefox", "1.5"},
                                        {"Scale1_75", "--firefox", "1.75"},
                                        {"Scale2", "--firefox", "2"}};
const ScaledWindow kTabbedWindows[] = {{"Scale1_25", "--browser", "1.25"}, {"Scale1_75", "--browser", "1.75"}};

INSTANTIATE_TEST_SUITE_P(Chromium, ScaledLiveScreenTest, ::testing::Values(kAppWindows[0], kAppWindows[3]), WindowName);
INSTANTIATE_TEST_SUITE_P(Firefox, ScaledLiveScreenTest, ::testing::ValuesIn(kFirefoxWindows), WindowName);

// Seeded boards dealt one after another (cycle=1: a click on the page deals
// the next), each read by the live path at the scale it found for the first:
// Chromium places the letters' glyphs a pixel differently at each scale, and
// every tile of every board must still read as the game dealt it, and
// every gold word's markers be counted.
using ScaledBoardsTest = ScaledLiveScreenTest;

// The markers a board is dealt with: six for each gold word, for as many
// words as the gold panel holds.
int GoldMarkersDealt(const std::string& board) {
  constexpr int kPanelWords = 35;
  const auto text = game::FieldText(board, "gold");
  if (!text) return 0;
  const std::string_view list = text->substr(0, text->find(']'));
  const auto words = static_cast<int>(std::count(list.begin(), list.end(), '"') / 2);
  return 6 * std::min(words, kPanelWords);
}

TEST_P(ScaledBoardsTest, HundredSeededBoardsReadAsDealt) {
  constexpr int kBoards = 100;
  Launch(Options({"screen=board", "cycle=1", "start=0", "popup=0", "site=0", "round=0", "seed=1"}));
  ASSERT_FALSE(HasFatalFailure());
  PlayFlags flags;
  Settings settings;
  settings.goldwordsonly = true;  // the reading counts the gold markers
  GameScreen screen(&flags, GlyphTable::BuiltIn(), &settings);
  int read = 0;
  std::vector<std::string> misread;
  for (int k = 0; k < kBoards; ++k) {
    const std::optional<std::string> board = WaitForGameEvent(log_, "board", static_cast<size_t>(k), ScaledWait(10000));
    ASSERT_TRUE(board) << "board " << k << " was not dealt; see " << log_;
    const std::string letters = game::StringField(*board, "letters").value_or("");
    ASSERT_EQ(letters.size(), 6u) << *board;
    const int gold = GoldMarkersDealt(*board);
    // The first board waits for the scale to be found; a later one only for
    // the browser to show it.
    ScreenState state;
    if (ReadsUntil(
            screen, state,
            [&](const ScreenState& s) { return s.substr(0, 6) == letters && screen.GoldMarkerCount() == gold; },
            ScaledWait(k == 0 ? 60000 : 5000))) {
      ++read;
    } else {
      misread.push_back(letters + " with " + std::to_string(gold) + " gold markers read as " + state.substr(0, 6) +
                        " with " + std::to_string(screen.GoldMarkerCount()));
      if (k == 0) break;
    }
    if (k == 0) ExpectShownScales(screen);
    ASSERT_NO_FATAL_FAILURE(ClickPage(screen.GameWindow(), {4, 4}));
  }
  RecordProperty("boardsRead", read);
  std::string list;
  for (const std::string& m : misread) list += "\n  " + m;
  EXPECT_EQ(read, kBoards) << misread.size() << " boards misread:" << list;
  SCOPED_TRACE("the scale after the last board");
  ExpectShownScales(screen);
}

// An app window at 1.75 holds a page of 1002 x 722 page pixels (1753.5 x
// 1263.5 device), larger than its client area: on one grid at 1.75 the
// first tile misread (E as F), so the grid is taken from the client area.
INSTANTIATE_TEST_SUITE_P(Chromium, ScaledBoardsTest, ::testing::ValuesIn(kAppWindows), WindowName);
INSTANTIATE_TEST_SUITE_P(Firefox, ScaledBoardsTest, ::testing::ValuesIn(kFirefoxWindows), WindowName);
// The tabbed window shows its page (992 x 630 at 1.25, 994 x 631 at 1.75)
// stretched to whole device pixels (rows at 788/630; 1740/994 x 1104/631)
// below its bar line, whose top row at these scales is a blend: on one grid
// at the nominal scale the gold markers and far tiles were lost.
INSTANTIATE_TEST_SUITE_P(ChromiumTabbed, ScaledBoardsTest, ::testing::ValuesIn(kTabbedWindows), WindowName);

// One view of the game's tour (tour=1: a click on the page shows the next),
// the mode GameScreen reads it in and the element position it must see
// (-1: the view is only clicked past).
struct TourView {
  const char* view;
  int mode;
  int position;
};

// Every screen of the tour, in its order, found at the scale with the mode
// the game logs for it, its button read where the game put it and the
// results' score and tokens read as the game shows them. The site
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
  Launch(Options({"tour=1", "seed=5", "start=0", "popup=0", "site=0", "round=0", "scores=4827:96"}));
  ASSERT_FALSE(HasFatalFailure());
  PlayFlags flags;
  GameScreen screen(&flags);
  int found = 0;
  for (const TourView& v : tour) {
    SCOPED_TRACE(v.view);
    ASSERT_TRUE(WaitUntil([&] { return game::StringField(LastScreenEvent(), "view") == v.view; }, ScaledWait(10000)))
        << "the game shows " << LastScreenEvent();
    if (v.position < 0) {
      ASSERT_NO_FATAL_FAILURE(ClickPage(screen.GameWindow(), {4, 4}));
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
    ExpectShownScales(screen);
    found += read ? 1 : 0;
    if (read && v.mode == ModeResults) {
      EXPECT_EQ(screen.ReadScore(), 4827);
      EXPECT_EQ(screen.ReadTokens(), 96);
    }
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
      const PageGrid shown = PageShown(screen.GameWindow());
      const auto x = [&](int page) { return shown.origin.x + static_cast<int>(std::lround(page * shown.scale)); };
      const auto y = [&](int page) { return shown.origin.y + static_cast<int>(std::lround(page * shown.ScaleY())); };
      const Rect face{x(button->x), y(button->y), x(button->x + size.x), y(button->y + size.y)};
      const Rect region = PageToPicture(screen.Grid(), screen.Region(v.position));
      EXPECT_TRUE(region.left >= face.left && region.top >= face.top && region.right <= face.right &&
                  region.bottom <= face.bottom)
          << "region " << region.left << "," << region.top << "," << region.right << "," << region.bottom
          << " leaves the button " << face.left << "," << face.top << "," << face.right << "," << face.bottom;
    }
    ASSERT_NO_FATAL_FAILURE(ClickPage(screen.GameWindow(), {4, 4}));
  }
  RecordProperty("screensFound", found);
}

// The scale is found from a board that shows the next-round button, and the
// button with it (the tour above meets it only once the scale is known).
TEST_P(ScaledScreensTest, NextRoundButtonIsFound) {
  LiveGame game;
  EXPECT_TRUE(LaunchAndReadUntil(
      Options({"screen=next", "seed=5", "start=0", "popup=0", "site=0", "round=0"}), game,
      [](const ScreenState& s) { return s[19] == 'X'; }, ScaledWait(60000)))
      << "read " << game.state << " in mode " << game.screen.ScreenMode();
  ExpectShownScales(game.screen);
  EXPECT_EQ(game.state[17], '.') << "the next-round button is not ENTER";
}

INSTANTIATE_TEST_SUITE_P(Chromium, ScaledScreensTest, ::testing::ValuesIn(kAppWindows), WindowName);
INSTANTIATE_TEST_SUITE_P(Firefox, ScaledScreensTest, ::testing::ValuesIn(kFirefoxWindows), WindowName);
// On one grid at the nominal scale the tabbed window's score 4827 read as 48.
INSTANTIATE_TEST_SUITE_P(ChromiumTabbed, ScaledScreensTest, ::testing::ValuesIn(kTabbedWindows), WindowName);

}  // namespace
}  // namespace vz::test
