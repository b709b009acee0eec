#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "screen/GameScreen.h"
#include "screen/PlayFlags.h"
#include "tests/livescreen/LiveScreenFixture.h"
#include "tools/refcut/GameLog.h"

namespace vz::test {
namespace {

struct BrowserWindow {
  const char* name;
  std::vector<std::string> options;  // scripts/play-game's
  bool barFromPage = false;          // the page brings on a bar of the browser's own
  // How far the fitted page may be off, in page pixels: at a device scale a
  // window's device pixels need not fall on whole page pixels, and the
  // browser rounds the page's size its own way.
  int pageSlack = 0;
};

void PrintTo(const BrowserWindow& b, std::ostream* os) { *os << b.name; }

// The site page in a real browser window of each kind, read by the locator
// from a cold start until it has fitted the page: the game's own log then
// reports the page the fit gave, which is the same whatever the browser
// puts around it.
class PageFitTest : public LiveScreenTest, public ::testing::WithParamInterface<BrowserWindow> {
 protected:
  PageFitTest() {
    // Room for the window at a device scale.
    for (const std::string& o : GetParam().options) {
      if (o == "--scale") screen_ = {2560, 1600};
    }
  }
};

TEST_P(PageFitTest, SitePageIsFoundAndThePageItselfIsFitted) {
  std::vector<std::string> options = GetParam().options;
  options.insert(options.end(), {"seed=7", "site=1", "round=0"});
  Launch(options);
  ASSERT_FALSE(HasFatalFailure());
  if (GetParam().barFromPage) {
    // The bar is there before the fit: the page reports its new size.
    ASSERT_TRUE(WaitUntil(
        [&] {
          const std::vector<std::string> events = game::ReadGameEvents(log_);
          bool nagged = false;
          for (const std::string& e : events) {
            if (game::IsEvent(e, "nag")) nagged = true;
            if (nagged && game::IsEvent(e, "screen")) return true;
          }
          return false;
        },
        20000))
        << "no bar pushed the page down:\n"
        << Log();
    // The bar slides in: wait until the page keeps its size.
    size_t count = 0;
    ASSERT_TRUE(WaitUntil(
        [&] {
          const size_t now = game::ReadGameEvents(log_).size();
          if (now == count) return true;
          count = now;
          std::this_thread::sleep_for(std::chrono::milliseconds(1500));
          return false;
        },
        20000));
  }

  PlayFlags flags;
  GameScreen screen(&flags);
  // The zoom reset goes to the window in front.
  ASSERT_TRUE(WaitUntil(
      [&] {
        screen.Locate();
        if (screen.HasGameWindow() && desktop_->ForegroundWindow() != screen.GameWindow()) screen.BringGameToFront();
        return screen.IsLocated() && screen.ScreenMode() == ModePage;
      },
      30000))
      << "mode " << screen.ScreenMode() << "; game log:\n"
      << Log();
  const auto fitted = [&] {
    const std::string last = LastScreenEvent();
    const size_t at = last.find("\"page\":[");
    int width = 0, height = 0;
    if (at == std::string::npos || std::sscanf(last.c_str() + at, "\"page\":[%d,%d]", &width, &height) != 2) {
      return false;
    }
    const int slack = GetParam().pageSlack;
    return std::abs(width - 843) <= slack && std::abs(height - 600) <= slack;
  };
  EXPECT_TRUE(WaitUntil(fitted, 5000)) << LastScreenEvent();
  // The site's button is read where the page shows it.
  ScreenState state;
  EXPECT_TRUE(WaitUntil([&] { return (state = screen.ReadScreenState())[8] == 'X'; }, 5000)) << state;
}

INSTANTIATE_TEST_SUITE_P(
    Browsers, PageFitTest,
    ::testing::Values(BrowserWindow{"ChromiumAppWindow", {}}, BrowserWindow{"ChromiumTabbed", {"--browser"}},
                      BrowserWindow{"ChromiumTabbedWithBookmarksBar", {"--browser", "--bookmarks"}},
                      BrowserWindow{"ChromiumTabbedWithInfoBar", {"--browser", "--infobar"}},
                      BrowserWindow{"FirefoxWithNotificationBar", {"--firefox", "--infobar"}, true},
                      BrowserWindow{"ChromiumAppWindowAt1_5", {"--scale", "1.5"}, false, 3}),
    [](const ::testing::TestParamInfo<BrowserWindow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vz::test
