#pragma once

#include <cstdint>
#include <string>

#include "facts/ScreenState.h"
#include "platform/Desktop.h"
#include "platform/Geometry.h"

namespace vz {

// Timer numbers of the main window. The bot cycle arms and kills them
// through its host and handles them in BotCycle::OnTimer.
enum CycleTimer : int {
  kTimerMinimiseToTray = 103,   // handled by the window itself, not the cycle
  kTimerWatch = 104,            // 500 ms: find the game, monitor, status line
  kTimerPlayTick = 105,         // 500 ms first, then PlaySpeed x 250 ms
  kTimerPlayTimeLimit = 106,    // the PlayTime limit
  kTimerElapsedClock = 107,     // 1000 ms, periodic
  kTimerClockPermission = 108,  // 60 s after start: the clock pane may be written
  kTimerKeepInFront = 109,      // 500 ms; 3000 ms for the grace period
  kTimerHintFinderWait = 110,   // 20 ms, until the finder is idle
  kTimerPlayFinderWait = 112,   // 20 ms, until the finder is idle
  kTimerRunLimit = 113,         // the run's "minutes" option
};

// Status panes of the main window.
enum StatusPane : int {
  kPaneStatus = 0,   // status line
  kPaneElapsed = 1,  // elapsed AutoPlay time
  kPaneGames = 2,    // "Games: %d"
  kPaneScreen = 3,   // screen information for a bug report
  kPaneScores = 4,   // "HiScore: %d  Tokens: %d"
};

// What the bot cycle needs of the window it runs in. The Qt main window
// implements it with QTimers and its own panes; tests implement it with a
// clock they advance by hand.
//
// Timers: SetTimer arms timer `id` to fire every `ms` milliseconds (arming
// an armed timer restarts it with the new period); it keeps firing until
// KillTimer(id). A fired timer calls BotCycle::OnTimer(id) on the UI thread.
// Killing a timer that is not armed does nothing.
//
// Threads: every call comes from the UI thread, possibly re-entrantly from
// inside a click wait that pumps messages. Failures are ignored by the
// cycle: a host that cannot show something simply does not show it.
class CycleHost {
 public:
  virtual ~CycleHost() = default;

  virtual void SetTimer(int id, uint32_t ms) = 0;
  virtual void KillTimer(int id) = 0;

  // Sets status pane 0..4 and redraws it; false (nothing changed) for any
  // other pane number.
  virtual bool SetStatusText(int pane, const std::string& text) = 0;

  // The AutoPlay button's look for `playing`, and the enabling of Show Hint
  // and Play Hint: both disabled while playing; otherwise Play Hint enabled
  // and Show Hint enabled when the window is expanded.
  virtual void UpdateAutoPlayButton(bool playing) = 0;

  // The game display: the letters or screen element of `state`, and the
  // hint marker at the place of the first action (none for an empty list).
  virtual void ShowState(const ScreenState& state) = 0;
  virtual void ShowActions(const ActionList& actions) = 0;

  // The AutoPlay button's own window, as the desktop's WindowFromPoint
  // names it (holding the mouse on it never stops AutoPlay); kNoWindow
  // when it has none.
  virtual WindowId AutoPlayButtonWindow() = 0;
  // The main window itself, which steps aside when it covers the game;
  // kNoWindow when it has none yet.
  virtual WindowId MainWindow() = 0;

  // The run has reached its "games" or "minutes" limit: close the window
  // and end the program (which then prints BotCycle::SummaryLine()).
  virtual void RequestExit() = 0;
};

}  // namespace vz
