#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "screen/GameScreen.h"
#include "screen/PlayFlags.h"
#include "tests/livescreen/LiveScreenFixture.h"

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
  Launch(options);
  ASSERT_FALSE(HasFatalFailure());
  PlayFlags flags;
  GameScreen screen(&flags);
  ScreenState state;
  ASSERT_TRUE(ReadsUntil(
      screen, state, [](const ScreenState& s) { return s.substr(0, 6) != "......"; }, 60000))
      << "last reading " << state;
  EXPECT_EQ(screen.ScreenMode(), ModeBoard);
  EXPECT_EQ(screen.Grid().scale, std::stod(GetParam()));
  EXPECT_TRUE(LogShows("\"letters\":\"" + state.substr(0, 6) + "\"")) << state << "\n" << Log();

  ASSERT_NO_FATAL_FAILURE(PlayInFront(screen, flags));
  screen.ClickRegions({1});
  EXPECT_TRUE(LogShows("\"ev\":\"tile\",\"index\":1")) << Log();
}

INSTANTIATE_TEST_SUITE_P(Chromium, ScaledLiveScreenTest, ::testing::Values("1.25", "2"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = std::string("Scale") + info.param;
                           std::replace(name.begin(), name.end(), '.', '_');
                           return name;
                         });

}  // namespace
}  // namespace vz::test
