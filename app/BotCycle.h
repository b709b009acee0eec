#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "app/CycleGame.h"
#include "app/CycleHost.h"
#include "app/GameStatistics.h"
#include "app/MouseHoldTracker.h"
#include "app/RunOptions.h"
#include "engine/DictionaryStore.h"
#include "engine/Engine.h"
#include "facts/ScreenState.h"
#include "platform/Settings.h"
#include "screen/PlayFlags.h"

namespace vz {

// The bot cycle: the controller of the main window, driven entirely by the
// window's numbered timers. The watch timer finds and monitors the game and
// keeps the status line current; while AutoPlay is on, the play timer reads
// the game, asks the engine for the next clicks and has the game click them;
// further timers enforce the play-time limit, show the elapsed time, keep
// the game window in front and poll the engine's finder. It also owns the
// AutoPlay / Play Hint / Show Hint logic and the game statistics.
//
// Ownership: borrows the host, the game, the engine, its dictionary store
// and the settings; all must outlive the cycle. Owns the PlayFlags that the
// game screen reads (hand Flags() to the game screen) and the statistics.
// Settings: reads PlaySpeed, AlwaysHint, PlayTime and AlwaysPlayAgain at
// each use, and writes AlwaysPlayAgain in memory only (the play-time limit
// clears it, starting or stopping AutoPlay with a limit sets it).
//
// Threads: UI thread only, like the host's timers. Handlers may be entered
// again from inside ClickRegions' waits; stepReady keeps play steps from
// overlapping. Time comes from ActiveDesktop().TickCount(), the elapsed
// clock's wall time from the injectable clock.
// Failure: nothing throws; trouble shows in status pane 0.
class BotCycle {
 public:
  using WallClock = std::function<std::chrono::system_clock::time_point()>;

  // `store` is the engine's dictionary store, read for its two flags. An
  // empty `wallClock` means the system clock.
  BotCycle(CycleHost& host, CycleGame& game, Engine& engine, const DictionaryStore& store,
           Settings& settings = ProgramSettings(), RunOptions options = {}, WallClock wallClock = {});
  BotCycle(const BotCycle&) = delete;
  BotCycle& operator=(const BotCycle&) = delete;

  // The window has initialised: clears clockShown, sets stepReady, shows
  // "Games: 0" and the zero scores, and arms the watch (104, 500 ms), the clock permission (108,
  // 60 s) and, with a "minutes" option, the run limit (113).
  void Start();

  // Dispatches a fired timer; false for a timer that is not the cycle's
  // (103 belongs to the window).
  bool OnTimer(int id);

  // The AutoPlay button; also how the cycle itself stops play.
  void ToggleAutoPlay();
  // Play Hint button and a double click in the word list.
  void PlayHint();
  // Show Hint button.
  void ShowHint();

  void MonitorStep();
  // MonitorStep without the status line: while AutoPlay is off, read the
  // game, count and show it, and with AlwaysHint decide the hint.
  void ObserveGame();
  void PlayStep();
  // Counts a finished game when `state` shows the results screen.
  void UpdateStatistics(const ScreenState& state);
  void ArmPlayTimeLimit();

  // The switches the game screen reads.
  PlayFlags& Flags() { return flags_; }
  bool playing() const { return flags_.playing.load(); }
  bool singleWord() const { return flags_.singleWord.load(); }
  bool stopWhenDone() const { return stopWhenDone_; }
  bool stepReady() const { return stepReady_; }
  bool clockShown() const { return clockShown_; }
  bool foregroundGrace() const { return foregroundGrace_; }
  const GameStatistics& Statistics() const { return stats_; }
  const RunOptions& Options() const { return options_; }
  // The last reading taken by a play step or Show Hint.
  const ScreenState& LastState() const { return state_; }

  // Shows `text` in the status line now and keeps it there for kNoticeMs,
  // in place of the cycle's own texts, so a failure the user caused (a
  // dictionary save that did not happen) stays readable.
  void ShowNotice(const std::string& text);
  static constexpr uint32_t kNoticeMs = 5000;
  // How long the window manager gets to carry out a step aside before the
  // status line says it did not.
  static constexpr uint32_t kMoveWaitMs = 1500;

  // The watch found the desktop's connection gone and ended the run (the
  // program then exits with an error).
  bool DisplayLost() const { return displayLost_; }

  // "Games: 3, HiScore: 1200, Tokens: 45", printed when the program ends.
  std::string SummaryLine() const;

 private:
  void WatchTick();
  void PlayTick();
  void PlayFinderWait();
  void HintFinderWait();
  void KeepInFront();
  void PlayTimeLimitReached();
  void ElapsedClockTick();
  void RunLimitReached();
  ActionList Decide(const ScreenState& state);
  bool BugReportWindowOpen();
  uint32_t PlayTickMs(int factor) const;
  void EndRun();
  // Whether the places a step may click on `state` are in sight; if not,
  // the main window steps aside or the status line says why nothing is
  // clicked.
  bool ClearToClick(const ScreenState& state);
  void StepAside(const ClickCover& cover);
  // While AutoPlay is off: steps aside when the game turns up under the
  // main window (newly located, or its window moved or resized there), not
  // when the user puts the main window over a game that stays put.
  void ClearNewlyArrivedGame();
  // Shows `text` in place of "Playing..." until a step can click again.
  void Block(const char* text);
  bool OnAutoPlayButton(Point screen);
  // Status pane 0, unless a notice is still being shown.
  void SetStatusLine(const std::string& text);

  CycleHost& host_;
  CycleGame& game_;
  Engine& engine_;
  const DictionaryStore& store_;
  Settings& settings_;
  RunOptions options_;
  WallClock wallClock_;

  PlayFlags flags_;
  bool stopWhenDone_ = false;
  bool stepReady_ = true;
  bool clockShown_ = false;
  bool foregroundGrace_ = false;
  bool autoplayStarted_ = false;
  bool exitRequested_ = false;
  bool displayLost_ = false;
  std::chrono::system_clock::time_point startTime_{};
  ScreenState state_ = BlankScreenState();
  GameStatistics stats_;
  MouseHoldTracker mouseHold_;
  std::string notice_;
  std::string blocked_;
  // The main window asked to step aside from movedFrom_ at moveAskedAt_.
  bool moveAsked_ = false;
  Rect movedFrom_;
  uint32_t moveAskedAt_ = 0;
  // The game window's rectangle when AutoPlay was last off and the game
  // located; empty while it is not. clearWanted_: it has arrived or moved
  // since, and the main window is to be kept off it.
  Rect idleGameRect_;
  bool clearWanted_ = false;
  uint32_t noticeSince_ = 0;
};

}  // namespace vz
