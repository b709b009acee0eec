#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Desktop.h"
#include "tests/support/ChildProcess.h"
#include "tests/x11/X11TestFixture.h"
#include "tools/refcut/GameLog.h"

namespace vz::test {

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The practice game in a real Chromium app window under openbox, read and
// clicked through the X11 desktop exactly as the assistant does it; the
// game's own event log says what really happened.
class LiveScreenTest : public X11DesktopTest {
 protected:
  void SetUp() override {
    Start(/*windowManager=*/true);
    if (HasFatalFailure()) return;
    SetActiveDesktop(desktop_.get());
  }
  void TearDown() override {
    game_.reset();
    SetActiveDesktop(nullptr);
  }

  void Launch(const std::vector<std::string>& options) {
    // A log of its own per launch, so one game's lines never answer for the next.
    log_ = server_->Folder() / ("game" + std::to_string(++launches_) + ".log");
    std::vector<std::string> argv = {std::string(VZ_SOURCE_DIR) + "/scripts/play-game", "--log", log_.string()};
    argv.insert(argv.end(), options.begin(), options.end());
    game_ = server_->Launch(argv, "play-game.log");
    ASSERT_TRUE(game_);
    ASSERT_TRUE(WaitUntil([&] { return Log().find("\"ev\":\"screen\"") != std::string::npos; }, 30000))
        << "the game did not start; see " << server_->Folder();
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

  std::filesystem::path log_;
  int launches_ = 0;
  std::unique_ptr<ChildProcess> game_;
};

}  // namespace vz::test
