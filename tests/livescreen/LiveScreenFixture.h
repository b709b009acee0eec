#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "image/PageUnscale.h"
#include "input/Input.h"
#include "platform/Desktop.h"
#include "screen/GameScreen.h"
#include "screen/PlayFlags.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"
#include "tests/x11/X11TestFixture.h"
#include "tools/refcut/GameLog.h"

namespace vz::test {

// The practice game in a real Chromium app window under openbox, read and
// clicked through the X11 desktop exactly as the assistant does it; the
// game's own event log says what really happened.
class LiveScreenTest : public X11DesktopTest {
 protected:
  void SetUp() override {
    Start(/*windowManager=*/true, /*sharedMemory=*/true, screen_);
    if (HasFatalFailure()) return;
    SetActiveDesktop(desktop_.get());
  }
  void TearDown() override {
    game_.reset();
    SetActiveDesktop(nullptr);
  }

  // scripts/play-game options for a game that shows `view` and nothing
  // else: no start screen, pop-up, site page or round of its own accord.
  static std::vector<std::string> Still(std::initializer_list<std::string> view) {
    std::vector<std::string> options = {"start=0", "popup=0", "site=0", "round=0", "seed=7"};
    options.insert(options.end(), view);
    return options;
  }

  void Launch(const std::vector<std::string>& options) {
    const auto has = [&](const char* flag) { return std::find(options.begin(), options.end(), flag) != options.end(); };
    window_ = has("--firefox") ? BrowserWindow::Firefox : has("--browser") ? BrowserWindow::Tabbed : BrowserWindow::App;
    // A log of its own per launch, so one game's lines never answer for the next.
    log_ = server_->Folder() / ("game" + std::to_string(++launches_) + ".log");
    std::vector<std::string> argv = {std::string(VZ_SOURCE_DIR) + "/scripts/play-game", "--log", log_.string()};
    argv.insert(argv.end(), options.begin(), options.end());
    game_ = server_->Launch(argv, "play-game.log");
    ASSERT_TRUE(game_);
    ASSERT_TRUE(WaitUntil([&] { return Log().find("\"ev\":\"screen\"") != std::string::npos; }, 30000))
        << "the game did not start; see " << server_->Folder();
    // play-game moves a Firefox window to its place only once it shows; a
    // reading taken before the move is of a window about to move, and the
    // reader holds its presses back when the window is not where it read it.
    if (window_ == BrowserWindow::Firefox) {
      ASSERT_TRUE(WaitUntil(
          [&] {
            for (const WindowId w : desktop_->TopLevelWindows()) {
              const auto title = desktop_->Title(w);
              const auto rect = desktop_->WindowRect(w);
              if (title && title->find("Mozilla Firefox") != std::string::npos && rect &&
                  Point{rect->left, rect->top} == kGamePlace) {
                return true;
              }
            }
            return false;
          },
          30000))
          << "the Firefox window was not moved to its place";
    }
  }

  std::string Log() const { return ReadFile(log_); }

  // The game's latest "screen" event: what it shows now.
  std::string LastScreenEvent() const {
    std::string last;
    for (const std::string& e : game::ReadGameEvents(log_)) {
      if (game::IsEvent(e, "screen")) last = e;
    }
    return last;
  }

  bool LogShows(const std::string& text, int timeoutMs = 5000) {
    return WaitUntil([&] { return Log().find(text) != std::string::npos; }, timeoutMs);
  }

  // Reads the screen until the game is located and `shows` holds for the
  // reading, or `timeoutMs` passes; `state` keeps the last reading.
  static bool ReadsUntil(GameScreen& screen, ScreenState& state, const std::function<bool(const ScreenState&)>& shows,
                         int timeoutMs) {
    return WaitUntil(
        [&] {
          state = screen.ReadScreenState();
          return screen.IsLocated() && shows(state);
        },
        timeoutMs);
  }

  // The assistant's reader on a launched game: the flags it plays by, the
  // reader and its last reading.
  struct LiveGame {
    PlayFlags flags;
    GameScreen screen{&flags};
    ScreenState state;
  };

  // Launches the game with `options`, then reads `game` as ReadsUntil does.
  // False when the game did not start (the launch failed the test) or the
  // reading never showed what was asked.
  bool LaunchAndReadUntil(const std::vector<std::string>& options, LiveGame& game,
                          const std::function<bool(const ScreenState&)>& shows, int timeoutMs) {
    Launch(options);
    if (HasFatalFailure()) return false;
    return ReadsUntil(game.screen, game.state, shows, timeoutMs);
  }

  // As in play: the game in front and clicks allowed.
  static void PlayInFront(GameScreen& screen, PlayFlags& flags) {
    screen.BringGameToFront();
    ASSERT_TRUE(WaitUntil([&] { return screen.IsGameForeground(); }, 5000));
    flags.playing = true;
  }

  // Where the game's window shows the page now, in the window's picture
  // (outer rectangle) pixels: from its client area and the page size and
  // pixel ratio the game logs, laid out as each browser does. Both browsers
  // fill a content area of the page's size times the ratio, rounded half up
  // to whole device pixels; an app window's area is its client area,
  // Firefox's ends at the client area's bottom and spans its width, and a
  // tabbed Chromium window's starts 4 x 87 of its own pixels in from the
  // client area's corner (its frame and tab strip: (5, 109) at 1.25 and
  // (7, 152) at 1.75, measured on captures).
  PageGrid PageShown(WindowId window) {
    PageGrid shown;
    const auto outer = desktop_->WindowRect(window);
    const auto client = desktop_->ClientRect(window);
    const auto page = game::PointField(LastScreenEvent(), "page");
    std::optional<double> dpr;
    for (const std::string& e : game::ReadGameEvents(log_)) {
      if (!dpr && game::IsEvent(e, "page")) dpr = game::NumberField(e, "dpr");
    }
    EXPECT_TRUE(outer && client && page && dpr) << "no window or page size; see " << log_;
    if (!outer || !client || !page || !dpr || page->x <= 0 || page->y <= 0) return shown;
    const Point at{client->left - outer->left, client->top - outer->top};
    if (window_ == BrowserWindow::App) {
      shown.scale = *dpr;
      shown.origin = at;
      return shown;
    }
    const auto device = [&](double pixels) { return static_cast<int>(std::floor(pixels * *dpr + 0.5)); };
    const int width = device(page->x);
    const int height = device(page->y);
    shown.scale = static_cast<double>(width) / page->x;
    shown.scaleY = static_cast<double>(height) / page->y;
    shown.origin = window_ == BrowserWindow::Tabbed ? Point{at.x + device(4), at.y + device(87)}
                                                    : Point{at.x, at.y + client->Height() - height};
    return shown;
  }

  // A left click on page point `page` (the page's own pixels) of `window`
  // where PageShown puts it. A click that hits no element only deals the
  // next board or view of a cycle=1 or tour=1 game.
  void ClickPage(WindowId window, Point page) {
    const PageGrid shown = PageShown(window);
    const int x = shown.origin.x + static_cast<int>(std::lround(page.x * shown.scale));
    const int y = shown.origin.y + static_cast<int>(std::lround(page.y * shown.ScaleY()));
    ASSERT_TRUE(ClickInRect(window, x, y, x + 1, y + 1, 0, false, false, 0, 0, 8));
  }

  // The X server's screen; a test sets it before SetUp.
  Size screen_{1280, 1024};
  // Where play-game puts the game's window (its --position default).
  static constexpr Point kGamePlace{40, 40};
  // The kind of window the last Launch opened the game in.
  enum class BrowserWindow { App, Tabbed, Firefox };
  BrowserWindow window_ = BrowserWindow::App;
  std::filesystem::path log_;
  int launches_ = 0;
  std::unique_ptr<ChildProcess> game_;
};

}  // namespace vz::test
