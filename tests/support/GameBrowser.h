#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/Desktop.h"
#include "platform/Geometry.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/XServer.h"

namespace vz::test {

// The JSON of the index-th (0-based) event `ev` in the game's log `log`,
// waiting up to `timeoutMs` for it to be written.
std::optional<std::string> WaitForGameEvent(const std::filesystem::path& log, const std::string& ev, size_t index,
                                            int timeoutMs = 10000);

// The practice game in a real Chromium app window on a private X server,
// with its console log in the server's folder. The page is `page` pixels
// (device scale factor 1); `query` is the game's URL options. Window and
// page queries go through ActiveDesktop(), which the caller points at the
// same server. The browser stops when the object goes. One thread.
class GameBrowser {
 public:
#ifdef VZ_SOURCE_DIR
  // nullptr, with the reason in *error, when no game window showed.
  static std::unique_ptr<GameBrowser> Start(XServer& server, const std::string& query, Size page, std::string* error) {
    return StartPage(server, VZ_SOURCE_DIR "/game/games/wordvexle_h5/index.html", query, page, error);
  }
#endif
  // The same for any page file.
  static std::unique_ptr<GameBrowser> StartPage(XServer& server, const std::string& file, const std::string& query,
                                                Size page, std::string* error);
  ~GameBrowser();

  WindowId Window() const { return window_; }
  const std::filesystem::path& Log() const { return log_; }
  // The JSON of the index-th (0-based) event `ev`, waiting for it.
  std::optional<std::string> WaitForEvent(const std::string& ev, size_t index, int timeoutMs = 10000) const;
  // A page point in window coordinates (the page's offset in the window added).
  Point ToWindow(Point page) const;
  // Snapshot of the window (the toolkit's WindowSnapshot()); false if gone.
  bool Snapshot() const;
  // A left click at a page point.
  void ClickPage(Point page) const;

 private:
  GameBrowser() = default;
  std::unique_ptr<ChildProcess> browser_;
  std::filesystem::path log_;
  WindowId window_ = kNoWindow;
  Point pageOffset_;
};

}  // namespace vz::test
