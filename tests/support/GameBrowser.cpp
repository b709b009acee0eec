/*
 * Starts Chromium on a page, finds its window through the active desktop and reads the game's
 * events from the browser's log. StartPage() hands out an object only once the window is visible
 * and both its rectangles are known. From those it keeps the page's offset in the window, which
 * ToWindow() and ClickPage() use later. Events come from the log file, not from the window.
 */
#include "tests/support/GameBrowser.h"

#include <atomic>

#include "image/Capture.h"
#include "image/Toolkit.h"
#include "input/Input.h"
#include "tools/refcut/GameLog.h"

namespace vz::test {

std::unique_ptr<GameBrowser> GameBrowser::StartPage(XServer& server, const std::string& file, const std::string& query,
                                                    Size page, std::string* error) {
  // Gives each launch in this process its own log and profile. Chromium started on a profile
  // already in use would pass the page to the running browser and exit.
  static std::atomic<int> runs{0};
  const std::string run = std::to_string(++runs);
  std::unique_ptr<GameBrowser> game(new GameBrowser);
  game->log_ = server.Folder() / ("game" + run + ".log");
  const std::string url = "file://" + file + "?" + query;
  game->browser_ = ChildProcess::Start(
      {"chromium", "--no-sandbox", "--test-type", "--disable-gpu", "--no-first-run", "--force-device-scale-factor=1",
       "--disable-background-networking", "--disable-component-update", "--disable-sync", "--enable-logging=stderr",
       "--v=0", "--user-data-dir=" + (server.Folder() / ("profile" + run)).string(), "--window-position=40,30",
       "--window-size=" + std::to_string(page.width) + "," + std::to_string(page.height), "--app=" + url},
      {"DISPLAY=" + server.Display(), "HOME=" + server.Folder().string()}, game->log_);
  if (!game->browser_) {
    *error = "chromium did not start";
    return nullptr;
  }
  Desktop& d = ActiveDesktop();
  const bool shown = WaitUntil(
      [&] {
        for (WindowId w : d.TopLevelWindows()) {
          // The title has to match exactly, so a page with another title runs into the 30-second
          // limit.
          if (d.Title(w) == std::optional<std::string>("Tulo Word Vexle") && d.IsVisible(w)) {
            game->window_ = w;
            return true;
          }
        }
        return false;
      },
      30000);
  const auto outer = d.WindowRect(game->window_);
  const auto client = d.ClientRect(game->window_);
  // Returning here destroys `game`, whose destructor stops the browser that was started.
  if (!shown || !outer || !client) {
    *error = "no game window; see " + game->log_.string();
    return nullptr;
  }
  // With the outer corner at (40, 30) and the client corner at (42, 60) the offset is (2, 30), and
  // page point (100, 50) becomes window point (102, 80).
  game->pageOffset_ = {client->left - outer->left, client->top - outer->top};
  return game;
}

GameBrowser::~GameBrowser() {
  if (browser_) browser_->Stop();
}

std::optional<std::string> WaitForGameEvent(const std::filesystem::path& log, const std::string& ev, size_t index,
                                            int timeoutMs) {
  std::optional<std::string> found;
  WaitUntil(
      [&] {
        size_t seen = 0;
        for (const std::string& e : game::ReadGameEvents(log)) {
          // `seen` advances only on events of the wanted kind. For index 1 the first match
          // compares 0 and goes on, the second compares 1 and is taken. The count restarts with
          // each reading of the log.
          if (game::IsEvent(e, ev) && seen++ == index) {
            found = e;
            return true;
          }
        }
        return false;
      },
      timeoutMs);
  return found;
}

std::optional<std::string> GameBrowser::WaitForEvent(const std::string& ev, size_t index, int timeoutMs) const {
  return WaitForGameEvent(log_, ev, index, timeoutMs);
}

Point GameBrowser::ToWindow(Point page) const { return {page.x + pageOffset_.x, page.y + pageOffset_.y}; }

bool GameBrowser::Snapshot() const { return SnapshotWindow(window_, WindowSnapshot()); }

void GameBrowser::ClickPage(Point page) const {
  const Point p = ToWindow(page);
  ClickInRect(window_, p.x, p.y, p.x + 1, p.y + 1, 0, false, false, 0, 0, 8);
}

}  // namespace vz::test
