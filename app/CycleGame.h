#pragma once

#include "facts/ScreenState.h"
#include "screen/ClickCover.h"

namespace vz {

// The game as the bot cycle sees it: locate it, read it, click it. The
// program's implementation forwards to GameScreen (GameScreenGame); tests
// may script a game of their own.
//
// Threads: UI thread only. ClickRegions may pump window messages while it
// waits, so timer handlers can run inside it. Failures are values: a game
// that is not located reads as the blank state, unreadable numbers are
// negative.
class CycleGame {
 public:
  virtual ~CycleGame() = default;

  virtual bool IsLocated() = 0;
  virtual bool HasGameWindow() = 0;
  virtual bool IsGameForeground() = 0;
  virtual void BringGameToFront() = 0;
  // One locate pass; true when the game area is located.
  virtual bool Locate() = 0;
  // A newly found game window still waits for its zoom reset.
  virtual bool ZoomResetPending() = 0;
  // The browser window cannot show the whole game; what it does not show
  // is not clicked.
  virtual bool PageTooSmall() { return false; }
  virtual ScreenState ReadScreenState() = 0;
  // Clicks the regions in order; true on every path.
  virtual bool ClickRegions(const ActionList& actions) = 0;
  // Final score and tokens earned, read from the results screen.
  virtual int ReadScore() = 0;
  virtual int ReadTokens() = 0;
  // Gold word markers counted at the last reading of the board.
  virtual int GoldMarkerCount() = 0;
  // What lies over the places ClickRegions(actions) would click.
  virtual ClickCover CoverOf(const ActionList& actions) = 0;
  // The same for the whole game window.
  virtual ClickCover WindowCover() = 0;
  // Asks for the game's window back when it is minimised; true when it was.
  virtual bool RestoreMinimisedGame() = 0;
};

}  // namespace vz
