#pragma once

#include "app/CycleGame.h"
#include "screen/GameScreen.h"

namespace vz {

// The bot cycle's view of the real game: every call goes to a GameScreen.
//
// Ownership: borrows the GameScreen, which must outlive this object. The
// GameScreen in turn borrows the cycle's PlayFlags, so a window declares the
// BotCycle first, then the GameScreen (built with &cycle.Flags()), then
// this link; the cycle does not touch the game before Start().
// Threads and failure: as GameScreen (UI thread only, values not throws).
class GameScreenGame final : public CycleGame {
 public:
  explicit GameScreenGame(GameScreen& screen) : screen_(screen) {}

  bool IsLocated() override { return screen_.IsLocated(); }
  bool HasGameWindow() override { return screen_.HasGameWindow(); }
  bool IsGameForeground() override { return screen_.IsGameForeground(); }
  void BringGameToFront() override { screen_.BringGameToFront(); }
  bool Locate() override { return screen_.Locate(); }
  bool ZoomResetPending() override { return screen_.ZoomResetPending(); }
  bool PageTooSmall() override { return screen_.PageTooSmall(); }
  ScreenState ReadScreenState() override { return screen_.ReadScreenState(); }
  bool ClickRegions(const ActionList& actions) override { return screen_.ClickRegions(actions); }
  int ReadScore() override { return screen_.ReadScore(); }
  int ReadTokens() override { return screen_.ReadTokens(); }
  int GoldMarkerCount() override { return screen_.GoldMarkerCount(); }
  ClickCover CoverOf(const ActionList& actions) override { return screen_.CoverOf(actions); }
  ClickCover WindowCover() override { return screen_.WindowCover(); }
  bool RestoreMinimisedGame() override { return screen_.RestoreMinimisedGame(); }

 private:
  GameScreen& screen_;
};

}  // namespace vz
