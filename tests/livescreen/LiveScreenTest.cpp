#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "tests/livescreen/LiveScreenFixture.h"
#include "tools/refcut/GameLog.h"

namespace vz::test {
namespace {

TEST_F(LiveScreenTest, BoardIsReadAndTileClicksEnterTheirLetters) {
  LiveGame game;
  ASSERT_TRUE(LaunchAndReadUntil(
      Still({"screen=board", "letters=STREAM"}), game, [](const ScreenState& s) { return s.substr(0, 6) == "stream"; },
      15000))
      << "last reading " << game.state;
  GameScreen& screen = game.screen;
  ScreenState& state = game.state;
  EXPECT_EQ(screen.ScreenMode(), ModeBoard);
  EXPECT_EQ(state[17], '.') << "nothing entered: ENTER is disabled";

  ASSERT_NO_FATAL_FAILURE(PlayInFront(screen, game.flags));
  // t, e, a, m: tiles 1, 3, 4, 5.
  for (int tile : {1, 3, 4, 5}) {
    screen.ClickRegions({tile});
    EXPECT_TRUE(LogShows("\"ev\":\"tile\",\"index\":" + std::to_string(tile))) << tile;
  }
  EXPECT_TRUE(WaitUntil(
      [&] {
        state = screen.ReadScreenState();
        return state.substr(0, 6) == "s.r..." && state[17] == 'X';
      },
      5000))
      << "entered tiles read as empty, and ENTER shows as the word-finished element: " << state;

  // The word-finished element submits what was entered.
  screen.ClickRegions({17});
  EXPECT_TRUE(LogShows("\"ev\":\"word\",\"word\":\"team\"")) << Log();
  EXPECT_TRUE(WaitUntil(
      [&] {
        state = screen.ReadScreenState();
        return state.substr(0, 6) == "stream" && state[17] == '.';
      },
      5000))
      << "the letters come back after a submit and ENTER is disabled again: " << state;
}

TEST_F(LiveScreenTest, ResultsScreenReadsItsButtonAndNumbers) {
  LiveGame game;
  ASSERT_TRUE(LaunchAndReadUntil(
      Still({"screen=results", "scores=321:12", "bonus=0"}), game, [](const ScreenState& s) { return s[14] == 'X'; },
      15000))
      << "last reading " << game.state;
  EXPECT_EQ(game.screen.ScreenMode(), ModeResults);
  EXPECT_EQ(game.screen.ReadScore(), 321);
  EXPECT_EQ(game.screen.ReadTokens(), 12);

  ASSERT_NO_FATAL_FAILURE(PlayInFront(game.screen, game.flags));
  game.screen.ClickRegions({14});
  EXPECT_TRUE(LogShows("\"element\":\"play-again\"")) << Log();
  EXPECT_TRUE(WaitUntil(
      [&] {
        const std::string log = Log();
        const size_t click = log.find("\"element\":\"play-again\"");
        return click != std::string::npos && log.find("\"ev\":\"game-start\"", click) != std::string::npos;
      },
      5000))
      << "Play Again starts a new game: " << Log();
}

// Each interrupt screen is read to the mode the game logs for it and to its
// button's position, and a click on that position is the click the game logs
// for the button, which leads on to a game. The site page is opened at the
// launcher's width: it is read only after the reader has fitted the page
// (its home icon then off the page) and re-centred region 8 or 9 on the
// caption it found, which must leave the region on the button.
TEST_F(LiveScreenTest, InterruptScreenButtonsCloseTheirScreens) {
  struct Case {
    const char* view;
    int mode;
    int position;
    const char* logged;
  };
  const Case cases[] = {
      {"screen=popup", ModeCloseCross, 7, "popup-button"},
      {"screen=start", ModeWoodCorner, 11, "play"},
      {"screen=site variant=continue", ModePage, 8, "site-continue"},
      {"screen=site variant=game", ModePage, 9, "site-game"},
      {"screen=site variant=back", ModePage, 9, "site-back"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    std::vector<std::string> options = Still({});
    std::istringstream view(c.view);
    for (std::string option; view >> option;) options.push_back(option);
    LiveGame game;
    ASSERT_TRUE(LaunchAndReadUntil(
        options, game, [&](const ScreenState& s) { return s[c.position] == 'X'; }, 20000))
        << "last reading " << game.state << " in mode " << game.screen.ScreenMode() << "; see " << log_;
    GameScreen& screen = game.screen;
    const ScreenState& state = game.state;
    EXPECT_EQ(screen.ScreenMode(), c.mode);
    std::string shown;
    EXPECT_TRUE(WaitUntil(
        [&] {
          shown = LastScreenEvent();
          return game::IntField(shown, "mode") == screen.ScreenMode();
        },
        5000))
        << "the game shows " << shown;
    EXPECT_EQ(std::count(state.begin(), state.end(), 'X'), 1) << state;

    if (const auto button = game::PointField(shown, "button")) {
      const auto size = game::PointField(shown, "buttonSize").value_or(Point{});
      const auto outer = desktop_->WindowRect(screen.GameWindow());
      const auto page = desktop_->ClientRect(screen.GameWindow());
      ASSERT_TRUE(outer && page);
      const int left = button->x + page->left - outer->left, top = button->y + page->top - outer->top;
      const Rect face{left, top, left + size.x, top + size.y};
      const Rect region = screen.Region(c.position);
      EXPECT_TRUE(region.left >= face.left && region.top >= face.top && region.right <= face.right &&
                  region.bottom <= face.bottom)
          << "region " << region.left << "," << region.top << "," << region.right << "," << region.bottom
          << " leaves the button " << face.left << "," << face.top << "," << face.right << "," << face.bottom;
    }

    // As in play: a fresh reading of the game in front, then the click.
    ASSERT_NO_FATAL_FAILURE(PlayInFront(screen, game.flags));
    ASSERT_TRUE(WaitUntil([&] { return screen.ReadScreenState()[c.position] == 'X'; }, 5000))
        << "lost in mode " << screen.ScreenMode();
    screen.ClickRegions({c.position});
    EXPECT_TRUE(LogShows(std::string("\"element\":\"") + c.logged + "\"")) << Log();
    EXPECT_TRUE(LogShows("\"ev\":\"game-start\"")) << Log();
    game_.reset();
  }
}

}  // namespace
}  // namespace vz::test
