#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Desktop.h"
#include "platform/x11/X11Desktop.h"
#include "tests/sanitizers/Instrumented.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/XServer.h"
#include "tools/refcut/GameLog.h"

namespace vz::test::e2e {

using Clock = std::chrono::steady_clock;

// The last lines of a log, enough to tell where play stopped.
inline std::string Tail(const std::string& text, size_t lines = 25) {
  size_t at = text.size();
  for (size_t n = 0; n <= lines && at != std::string::npos && at > 0; ++n) at = text.rfind('\n', at - 1);
  return at == std::string::npos ? text : text.substr(at + 1);
}

// True when every letter of `word` can be taken from a distinct tile.
inline bool SpelledBy(const std::string& word, const std::string& tiles) {
  std::map<char, int> left;
  for (char c : tiles) ++left[c];
  for (char c : word) {
    if (--left[c] < 0) return false;
  }
  return true;
}

// The real desktop program playing the practice game in Chromium under a
// private Xvfb and openbox, judged only by what the game itself logged.
class AutoPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path program = std::filesystem::path(VZ_BIN_DIR) / "vexle-zindy";
    if (!std::filesystem::exists(program)) GTEST_SKIP() << "the desktop program is not built here";
    std::string error;
    XServer::Options options;
    options.width = screen_.width;
    options.height = screen_.height;
    options.windowManager = true;
    server_ = XServer::Start(options, &error);
    ASSERT_TRUE(server_) << error;
    // A copy beside its own settings file and dictionary, so that parallel
    // tests never share a Karvo.ini.
    folder_ = server_->Folder() / "program";
    std::filesystem::create_directories(folder_);
    std::filesystem::copy_file(program, folder_ / "vexle-zindy");
    std::filesystem::copy_file(std::filesystem::path(VZ_BIN_DIR) / "dictionary.dat", folder_ / "dictionary.dat");
    WriteFile(folder_ / "Karvo.ini", "[AUTO-PLAY]\nAlwaysPlayAgain:=1\n[GENERAL]\nAlwaysOnTop:=0\n");
  }

  void StartGame(const std::vector<std::string>& options) {
    gameLog_ = server_->Folder() / "game.log";
    std::vector<std::string> argv = {std::string(VZ_SOURCE_DIR) + "/scripts/play-game", "--log", gameLog_.string()};
    argv.insert(argv.end(), options.begin(), options.end());
    game_ = server_->Launch(argv, "play-game.log");
    ASSERT_TRUE(game_);
    // Firefox takes its time with a new profile on a busy machine.
    ASSERT_TRUE(
        WaitUntil([&] { return ReadFile(gameLog_).find("\"ev\":\"screen\"") != std::string::npos; }, ScaledWait(60000)))
        << "the game did not start; see " << server_->Folder();
  }

  void StartProgram(const std::vector<std::string>& args) {
    programLog_ = server_->Folder() / "program.log";
    std::vector<std::string> argv = {(folder_ / "vexle-zindy").string()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env = {"DISPLAY=" + server_->Display(), "QT_QPA_PLATFORM=xcb",
                                    "HOME=" + server_->Folder().string()};
    sanitizerLog_ = server_->Folder() / "sanitizer";
    for (std::string& e : SanitizerLogEnvironment(sanitizerLog_)) env.push_back(std::move(e));
    program_ = ChildProcess::Start(argv, env, programLog_);
    ASSERT_TRUE(program_);
    // No placement of the test's own: the program opens where it decides
    // (beside the game) and steps aside by itself when it covers it.
  }

  // A program that ended by itself ended well, and a sanitizer build found
  // no fault in it, also when it was still running and is stopped here.
  void TearDown() override {
    if (!program_) return;
    const std::optional<int> code = program_->ExitCode();
    if (code) {
      EXPECT_EQ(*code, 0) << "the program ended on its own with an error:\n" << Tail(ReadFile(programLog_));
    }
    program_->Stop();
    for (const auto& report : SanitizerReports(sanitizerLog_)) {
      ADD_FAILURE() << "sanitizer report from the program (" << report << "):\n" << ReadFile(report);
    }
  }

  // Runs a short helper program on the test's display to its end.
  bool Run(const std::vector<std::string>& argv) {
    auto p = ChildProcess::Start(argv, {"DISPLAY=" + server_->Display()}, server_->Folder() / "helper.log");
    return p && WaitUntil([&] { return !p->Running(); }, ScaledWait(10000));
  }

  int CountEvents(const std::string& needle) const {
    int n = 0;
    for (const std::string& e : game::ReadGameEvents(gameLog_)) n += e.find(needle) != std::string::npos;
    return n;
  }

  // Waits for the program to end, noting when each game event appeared:
  // the log lines carry no times of their own.
  bool WaitForProgram(int timeoutMs) {
    const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    size_t seen = 0;
    while (Clock::now() < until) {
      const bool running = program_->Running();
      const auto events = game::ReadGameEvents(gameLog_);
      for (; seen < events.size(); ++seen) arrivals_.push_back({events[seen], Clock::now()});
      if (!running) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  struct Arrival {
    std::string json;
    Clock::time_point at;
  };

  // What the game logged while the program played.
  struct PlayRecord {
    int words = 0;
    int accepted = 0;
    std::vector<std::string> misses;     // presses that hit no element, each after the events before it
    std::vector<std::string> clicked;    // the elements pressed, in order
    std::vector<std::string> unspelled;  // words the board did not spell
    int games = 0;
    // The longest time between two game events from the first press on, and
    // the event that ended it.
    std::chrono::milliseconds longestPause{0};
    std::string afterPause;
  };
  PlayRecord Record() const {
    PlayRecord r;
    std::string board;
    Clock::time_point roundOver{};
    // When a bar took height from the top of the page (its width and the
    // screen staying): not the program's own fit, which changes the width.
    std::vector<Clock::time_point> pagePushed;
    std::string shownScreen;
    int shownWidth = 0;
    int shownHeight = 0;
    for (const Arrival& a : arrivals_) {
      if (!game::IsEvent(a.json, "screen")) continue;
      int width = 0;
      int height = 0;
      const size_t at = a.json.find("\"page\":[");
      if (at != std::string::npos) std::sscanf(a.json.c_str() + at, "\"page\":[%d,%d]", &width, &height);
      const std::string screen = game::StringField(a.json, "screen").value_or("");
      if (screen == shownScreen && width == shownWidth && height < shownHeight) pagePushed.push_back(a.at);
      shownScreen = screen;
      shownWidth = width;
      shownHeight = height;
    }
    for (const Arrival& a : arrivals_) {
      const std::string& e = a.json;
      if (game::IsEvent(e, "board")) board = game::StringField(e, "letters").value_or("");
      if (game::IsEvent(e, "game-end")) {
        roundOver = a.at;
        ++r.games;
      }
      // The round's clock may end the game between a board reading and the
      // click it led to; such a click lands on the results screen at once.
      // The game tells how long its screen had shown when the press came by
      // its own clock, which a busy browser's late painting or this loop's
      // polling do not stretch.
      // A bar opening above the page (Firefox's notification bar) moves the
      // page at once but shows it moved only on a later paint: a press sent
      // in between, from a picture of the page where it was, lands where it
      // was. The game may log the press before or after the page's resize.
      const bool pushed = std::any_of(pagePushed.begin(), pagePushed.end(), [&](Clock::time_point t) {
        return a.at - t < std::chrono::milliseconds(1500) && t - a.at < std::chrono::milliseconds(1500);
      });
      const std::optional<double> since = game::NumberField(e, "since");
      const bool raced = pushed || (game::StringField(e, "screen") == "results" &&
                                    ((since && *since < 1500) || a.at - roundOver < std::chrono::milliseconds(1500)));
      if (game::IsEvent(e, "miss") && !raced) {
        // With the events that led to it.
        std::string context;
        const size_t i = static_cast<size_t>(&a - arrivals_.data());
        for (size_t k = i > 5 ? i - 5 : 0; k < i; ++k) context += "  " + arrivals_[k].json + "\n";
        r.misses.push_back(context + "  " + e);
      }
      if (game::IsEvent(e, "click")) r.clicked.push_back(game::StringField(e, "element").value_or("?"));
      if (game::IsEvent(e, "word")) {
        ++r.words;
        const std::string word = game::StringField(e, "word").value_or("");
        if (!SpelledBy(word, board)) r.unspelled.push_back(word + " on " + board);
        if (e.find("\"accepted\":true") != std::string::npos) ++r.accepted;
      }
    }
    const auto first = std::find_if(arrivals_.begin(), arrivals_.end(), [](const Arrival& a) {
      return game::IsEvent(a.json, "click") || game::IsEvent(a.json, "tile");
    });
    for (auto it = first; it != arrivals_.end() && it + 1 != arrivals_.end(); ++it) {
      const auto pause = std::chrono::duration_cast<std::chrono::milliseconds>((it + 1)->at - it->at);
      if (pause > r.longestPause) {
        r.longestPause = pause;
        r.afterPause = (it + 1)->json;
      }
    }
    return r;
  }

  // The X server's screen; a test sets it before SetUp.
  Size screen_{1600, 900};
  std::unique_ptr<XServer> server_;
  std::filesystem::path folder_;
  std::filesystem::path gameLog_;
  std::filesystem::path programLog_;
  std::filesystem::path sanitizerLog_;
  std::unique_ptr<ChildProcess> game_;
  std::unique_ptr<ChildProcess> program_;
  std::vector<Arrival> arrivals_;
};

// The game's window title.
constexpr const char* kGameTitle = "Tulo Word Vexle";

// AutoPlayTest with the desktop watched through a connection of the test's
// own, never through the program.
class WatchedDesktopTest : public AutoPlayTest {
 protected:
  void SetUp() override {
    AutoPlayTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    StatusOr<std::unique_ptr<Desktop>> opened = OpenX11Desktop(server_->Display().c_str());
    ASSERT_TRUE(opened.Ok()) << opened.Message();
    desktop_ = std::move(opened).Value();
  }

  // A visible top-level window titled `title` (with `notMinimised`, one that
  // shows), or kNoWindow.
  WindowId FindTitled(const std::string& title, bool notMinimised = false) {
    for (WindowId w : desktop_->TopLevelWindows()) {
      if (desktop_->Title(w) == title && desktop_->IsVisible(w) && !(notMinimised && desktop_->IsMinimised(w))) {
        return w;
      }
    }
    return kNoWindow;
  }

  // Waits for a window titled `title` that shows; kNoWindow when none came.
  WindowId WaitForWindow(const std::string& title) {
    WindowId found = kNoWindow;
    WaitUntil([&] { return (found = FindTitled(title, true)) != kNoWindow; }, ScaledWait(30000));
    return found;
  }

  std::unique_ptr<Desktop> desktop_;
};

}  // namespace vz::test::e2e
