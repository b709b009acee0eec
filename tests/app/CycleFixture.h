#pragma once

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <functional>
#include <condition_variable>
#include <map>
#include <mutex>
#include <ostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/BotCycle.h"
#include "app/CycleGame.h"
#include "app/CycleHost.h"
#include "engine/DictionaryStore.h"
#include "engine/Engine.h"
#include "engine/InMemoryWordList.h"
#include "input/Input.h"
#include "platform/FakeDesktop.h"
#include "platform/Settings.h"
#include "platform/WindowHelpers.h"
#include "tests/support/FakeDesktopFixture.h"
#include "tests/support/ProgramTitle.h"
#include "tests/support/TempDir.h"

namespace vz::test {

// A window host whose timers run on the FakeDesktop's clock. Time moves only
// through RunFor and through sleeps inside the cycle (click waits), and the
// desktop's message pump fires due timers, so handlers re-enter the cycle
// from inside a click wait just as they do in the real window.
class FakeCycleHost : public CycleHost {
 public:
  struct TimerCall {
    int id;
    uint32_t ms;  // 0 for a kill
    bool kill;
    uint64_t at;  // host time of the call
  };

  explicit FakeCycleHost(FakeDesktop& desktop) : desktop_(desktop), lastTick_(desktop.TickCount()) {
    desktop_.SetMessagePump([this] { FireDue(); });
  }
  ~FakeCycleHost() override { desktop_.SetMessagePump(nullptr); }

  void Attach(BotCycle* cycle) { cycle_ = cycle; }

  void SetTimer(int id, uint32_t ms) override {
    timers_[id] = Timer{ms, Now() + ms};
    calls.push_back({id, ms, false, Now()});
  }
  void KillTimer(int id) override {
    timers_.erase(id);
    calls.push_back({id, 0, true, Now()});
  }
  bool SetStatusText(int pane, const std::string& text) override {
    if (pane < 0 || pane > 4) return false;
    panes[pane] = text;
    return true;
  }
  void UpdateAutoPlayButton(bool playing) override { buttonPlaying.push_back(playing); }
  void ShowState(const ScreenState& state) override { shownStates.push_back(state); }
  void ShowActions(const ActionList& actions) override { shownActions.push_back(actions); }
  WindowId AutoPlayButtonWindow() override { return autoPlayButtonWindow; }
  WindowId MainWindow() override { return mainWindow; }
  void RequestExit() override { ++exitRequests; }

  // Milliseconds since the host was made, on the desktop's clock.
  uint64_t Now() {
    const uint32_t t = desktop_.TickCount();
    elapsed_ += static_cast<uint32_t>(t - lastTick_);
    lastTick_ = t;
    return elapsed_;
  }
  bool Armed(int id) const { return timers_.count(id) != 0; }
  // The period of an armed timer, 0 when it is not armed.
  uint32_t Period(int id) const {
    auto it = timers_.find(id);
    return it == timers_.end() ? 0 : it->second.period;
  }
  // The periods timer `id` was armed with, in order.
  std::vector<uint32_t> ArmedWith(int id) const {
    std::vector<uint32_t> out;
    for (const TimerCall& c : calls)
      if (c.id == id && !c.kill) out.push_back(c.ms);
    return out;
  }

  // Advances the clock by `ms`, firing each timer when it falls due.
  void RunFor(uint64_t ms) {
    const uint64_t end = Now() + ms;
    for (;;) {
      int id = 0;
      uint64_t due = 0;
      if (!Earliest(end, id, due)) break;
      if (due > Now()) desktop_.AdvanceTime(static_cast<uint32_t>(due - Now()));
      Fire(id);
    }
    if (end > Now()) desktop_.AdvanceTime(static_cast<uint32_t>(end - Now()));
  }

  // Called before every timer handler; tests make the finder look instant.
  std::function<void(int id)> beforeTimer;

  std::vector<TimerCall> calls;
  std::array<std::string, 5> panes;
  std::vector<bool> buttonPlaying;
  std::vector<ScreenState> shownStates;
  std::vector<ActionList> shownActions;
  WindowId autoPlayButtonWindow = kNoWindow;
  WindowId mainWindow = kNoWindow;
  int exitRequests = 0;

 private:
  struct Timer {
    uint32_t period;
    uint64_t due;
  };

  bool Earliest(uint64_t limit, int& id, uint64_t& due) const {
    bool found = false;
    for (const auto& [tid, t] : timers_) {
      if (running_.count(tid) || t.due > limit) continue;
      if (!found || t.due < due) {
        id = tid;
        due = t.due;
        found = true;
      }
    }
    return found;
  }
  void FireDue() {
    int id = 0;
    uint64_t due = 0;
    while (Earliest(Now(), id, due)) Fire(id);
  }
  void Fire(int id) {
    Timer& t = timers_[id];
    t.due = Now() + t.period;  // periodic until killed, like a window timer
    running_.insert(id);
    if (beforeTimer) beforeTimer(id);
    if (cycle_ && !cycle_->OnTimer(id)) timers_.erase(id);
    running_.erase(id);
  }

  FakeDesktop& desktop_;
  BotCycle* cycle_ = nullptr;
  std::map<int, Timer> timers_;
  std::set<int> running_;
  uint32_t lastTick_;
  uint64_t elapsed_ = 0;
};

// A small word game in a FakeDesktop window: six tiles, a word-finished
// element (17) once three letters are typed, the new-game element (15) once
// a word of the game has been submitted, and a results screen (14) after a number of words. Clicks
// reach it as real synthesised input through the window's mouse hook; the
// click rules mirror the game screen's (nothing unless playing or while the
// user holds the primary button, Play Again
// only when wanted, the game in front unless a single word is entered, the
// waits before 14 and after 17).
class SimulatedGame : public CycleGame {
 public:
  SimulatedGame(FakeDesktop& desktop, const Settings& settings) : desktop_(desktop), settings_(settings) {
    FakeWindow w = BrowserWindow({100, 100, 1100, 800});
    w.onMouse = [this](Point p, MouseButton b, bool release) {
      if (b == MouseButton::kLeft && !release) Press(p);
    };
    window = desktop_.AddWindow(std::move(w));
    desktop_.SetForegroundWindow(window);
  }

  void SetFlags(const PlayFlags* flags) { flags_ = flags; }

  // ---- The game's model ------------------------------------------------------
  std::vector<std::string> rounds = {"castxy"};  // tiles of each new game, in turn
  std::set<std::string> validWords = {"cat", "act", "sat", "cast"};
  int wordsPerGame = 2;
  int scorePerLetter = 10;
  int tokensPerGame = 5;
  int scoreOverride = 0;  // when non-zero, ReadScore returns it instead
  bool locatable = true;
  bool zoomPending = false;
  bool tooSmall = false;
  // Clicking Play Again starts a new game (else the results screen stays).
  bool playAgainWorks = true;

  WindowId window = kNoWindow;
  bool located = false;
  bool results = false;
  int round = 0;
  std::string tiles;  // letters still on the board, "." where used
  std::string typed;
  int score = 0;
  std::vector<std::string> submitted;
  std::vector<int> clicked;  // positions that received a click, in order
  int reads = 0;

  void StartRound() {
    tiles = rounds[static_cast<size_t>(round) % rounds.size()];
    typed.clear();
    submitted.clear();
    score = 0;
    results = false;
  }
  void ShowResults() {
    results = true;
    typed.clear();
  }

  static Rect RegionOf(int p) {
    if (p < 6) return {200 + 60 * p, 400, 240 + 60 * p, 440};
    return {100 + 30 * (p - 6), 600, 120 + 30 * (p - 6), 620};
  }

  // ---- CycleGame ---------------------------------------------------------------
  bool IsLocated() override { return located && HasGameWindow(); }
  // A minimised window is no candidate for the game, as on the desktop.
  bool HasGameWindow() override { return desktop_.IsWindow(window) && !desktop_.IsMinimised(window); }
  bool IsGameForeground() override { return IsLocated() && desktop_.ForegroundWindow() == window; }
  void BringGameToFront() override {
    ++broughtToFront;
    desktop_.SetForegroundWindow(window);
  }
  bool Locate() override {
    located = locatable && HasGameWindow();
    if (located && tiles.empty() && !results) StartRound();
    return located;
  }
  bool ZoomResetPending() override { return zoomPending; }
  bool PageTooSmall() override { return tooSmall; }
  ScreenState ReadScreenState() override {
    ++reads;
    if (!Locate()) return BlankScreenState();
    ScreenState s = BlankScreenState();
    if (results) {
      s[kPlayAgainPosition] = 'X';
      return s;
    }
    for (int i = 0; i < 6; ++i) s[i] = tiles[i];
    if (!submitted.empty()) s[kNewGamePosition] = 'X';
    if (typed.size() >= 3) s[kWordFinishedPosition] = 'X';
    return s;
  }
  bool ClickRegions(const ActionList& actions) override {
    for (int p : actions) {
      if (!flags_ || !flags_->playing.load() || IsMouseButtonDown(false)) break;
      const bool single = flags_->singleWord.load();
      if (p == kPlayAgainPosition && !settings_.AlwaysPlayAgain && !single) break;
      if (!single && !IsGameForeground()) break;
      if (p == kPlayAgainPosition && !single) WaitPumping(2000);
      ClickInRect(window, RegionOf(p), 0, true, false, 20, 0, 8);
      if (p == kWordFinishedPosition && !single) WaitPumping(600);
    }
    return true;
  }
  int ReadScore() override { return scoreOverride ? scoreOverride : (results ? score : 0); }
  int ReadTokens() override { return results ? tokensPerGame : 0; }
  int GoldMarkerCount() override { return 0; }
  ClickCover CoverOf(const ActionList& actions) override {
    std::vector<Rect> regions;
    for (int p : actions) regions.push_back(RegionOf(p));
    std::vector<Rect> elements;
    for (int p = 0; p < kScreenStateLength; ++p) elements.push_back(RegionOf(p));
    return FindClickCover(window, regions, elements);
  }
  ClickCover WindowCover() override {
    const Rect r = desktop_.WindowRect(window).value_or(Rect{});
    return FindClickCover(window, {Rect{0, 0, r.Width(), r.Height()}});
  }
  bool RestoreMinimisedGame() override {
    if (!desktop_.IsWindow(window) || !desktop_.IsMinimised(window)) return false;
    ++restored;
    desktop_.SetForegroundWindow(window);
    return true;
  }

  int broughtToFront = 0;
  int restored = 0;

 private:
  void Press(Point windowPoint) {
    for (int p = 0; p < kScreenStateLength; ++p) {
      if (!RegionOf(p).Contains(windowPoint)) continue;
      clicked.push_back(p);
      if (p < 6 && !results && tiles[p] != '.') {
        typed += tiles[p];
        tiles[p] = '.';
      } else if (p == kWordFinishedPosition && !results && typed.size() >= 3) {
        if (validWords.count(typed)) {
          submitted.push_back(typed);
          score += scorePerLetter * static_cast<int>(typed.size());
        }
        tiles = rounds[static_cast<size_t>(round) % rounds.size()];
        typed.clear();
        if (static_cast<int>(submitted.size()) >= wordsPerGame) ShowResults();
      } else if (p == kPlayAgainPosition && results && playAgainWorks) {
        ++round;
        StartRound();
      }
      return;
    }
  }

  FakeDesktop& desktop_;
  const Settings& settings_;
  const PlayFlags* flags_ = nullptr;
};

// A word list whose Clear, the first thing a list build does on the finder
// thread, waits until the gate opens. The host opens it only while it waits
// for the finder before a timer, so to the cycle every finder run stays busy
// until the next timer fires, however fast the machine.
class GatedWordList final : public WordList {
 public:
  void Clear() override {
    std::unique_lock<std::mutex> lock(mutex_);
    open_.wait(lock, [this] { return isOpen_; });
    lock.unlock();
    list_.Clear();
  }
  int Insert(int index, std::string_view text) override { return list_.Insert(index, text); }
  bool Delete(int index) override { return list_.Delete(index); }
  int Count() const override { return list_.Count(); }
  std::string Text(int index) const override { return list_.Text(index); }
  int Selected() const override { return list_.Selected(); }
  bool Select(int index) override { return list_.Select(index); }

  void SetOpen(bool open) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      isOpen_ = open;
    }
    open_.notify_all();
  }

 private:
  InMemoryWordList list_;
  std::mutex mutex_;
  std::condition_variable open_;
  bool isOpen_ = false;
};

// Makes `host` open `list` before each timer and wait for the engine's
// finder to end, then close it again: the gate GatedWordList describes.
inline void OpenListBeforeTimers(FakeCycleHost& host, GatedWordList& list, Engine& engine) {
  host.beforeTimer = [&list, &engine](int) {
    list.SetOpen(true);
    engine.WaitForFinder(std::chrono::seconds(10));
    list.SetOpen(false);
  };
}

// A bot cycle wired to a FakeCycleHost, a SimulatedGame and a real engine
// with a small dictionary, already loaded, on a FakeDesktop. The finder
// thread is real; the host lets it finish just before every timer.
class CycleFixture : public FakeDesktopFixture {
 public:
  using FakeDesktopFixture::desktop;

  CycleFixture() {
    WriteFile(dir / "words.txt", "cat\nact\nsat\ncast\nzzz\n");
    settings.Dictionary = (dir / "words.txt").string();
    settings.PlaySpeed = 2;
    settings.PlayTime = 6;
    settings.AlwaysPlayAgain = true;
    settings.AlwaysHint = false;
    store.LoadDictionary();
    OpenListBeforeTimers(host, list, engine);
    desktop.SetCursorPos({50, 50});
  }
  ~CycleFixture() override {
    host.Attach(nullptr);
    list.SetOpen(true);  // the engine joins its finder when it goes
  }

  BotCycle& Make(RunOptions options = {}) {
    cycle = std::make_unique<BotCycle>(host, game, engine, store, settings, options,
                                       [this] { return wallStart + std::chrono::milliseconds(host.Now()); });
    game.SetFlags(&cycle->Flags());
    host.Attach(cycle.get());
    cycle->Start();
    return *cycle;
  }
  // This program's main window, with the AutoPlay button as a child window
  // of its own, kept on top like the real one; the host names both.
  WindowId AddMainWindow(Rect rect, Rect button = {118, 235, 219, 266}) {
    FakeWindow w;
    w.title = MainWindowTitle();
    w.className = "vexle-zindy";
    w.rect = rect;
    w.own = true;
    w.topmost = true;
    host.mainWindow = desktop.AddWindow(std::move(w));
    FakeWindow b;
    b.className = "AutoPlay";
    b.rect = button;
    b.own = true;
    host.autoPlayButtonWindow = desktop.AddChild(host.mainWindow, std::move(b));
    return host.mainWindow;
  }
  // The screen point in the middle of the AutoPlay button.
  Point AutoPlayButtonCentre() {
    const Rect r = desktop.WindowRect(host.autoPlayButtonWindow).value_or(Rect{});
    return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }

  // Starts the cycle, lets the watch locate the game and switches AutoPlay on.
  BotCycle& MakePlaying(RunOptions options = {}) {
    BotCycle& c = Make(options);
    host.RunFor(500);
    c.ToggleAutoPlay();
    EXPECT_TRUE(c.playing());
    return c;
  }

  TempDir dir;
  Settings settings;
  GatedWordList list;
  DictionaryStore store{&settings};
  Engine engine{list, store, &settings};
  SimulatedGame game{desktop, settings};
  FakeCycleHost host{desktop};
  std::chrono::system_clock::time_point wallStart = std::chrono::system_clock::from_time_t(1700000000);
  std::unique_ptr<BotCycle> cycle;
};

// A table-driven cycle test: each row gets a fresh fixture.
template <class Row>
class CycleTableTest : public CycleFixture, public ::testing::WithParamInterface<Row> {};

// Row names for the test listing: the row's `name`.
template <class Row>
std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  return info.param.name;
}

}  // namespace vz::test
