#pragma once

#include <memory>

#include "app/CycleGame.h"
#include "screen/GameScreen.h"

namespace vz {

// The bot cycle's view of the main window's GameScreen. The game screen is
// attached after the cycle exists, because it reads the cycle's play flags;
// until then the game is simply not there.
//
// Ownership: owns the attached GameScreen. Threads: UI thread only.
class DialogGame : public CycleGame {
 public:
  void Attach(std::unique_ptr<GameScreen> screen) { screen_ = std::move(screen); }
  GameScreen* Screen() const { return screen_.get(); }

  bool IsLocated() override { return screen_ && screen_->IsLocated(); }
  bool HasGameWindow() override { return screen_ && screen_->HasGameWindow(); }
  bool IsGameForeground() override { return screen_ && screen_->IsGameForeground(); }
  void BringGameToFront() override {
    if (screen_) screen_->BringGameToFront();
  }
  bool Locate() override { return screen_ && screen_->Locate(); }
  bool ZoomResetPending() override { return screen_ && screen_->ZoomResetPending(); }
  ScreenState ReadScreenState() override { return screen_ ? screen_->ReadScreenState() : BlankScreenState(); }
  bool ClickRegions(const ActionList& actions) override { return screen_ ? screen_->ClickRegions(actions) : true; }
  int ReadScore() override { return screen_ ? screen_->ReadScore() : 0; }
  int ReadTokens() override { return screen_ ? screen_->ReadTokens() : 0; }
  int GoldMarkerCount() override { return screen_ ? screen_->GoldMarkerCount() : 0; }
  ClickCover CoverOf(const ActionList& actions) override { return screen_ ? screen_->CoverOf(actions) : ClickCover{}; }
  ClickCover WindowCover() override { return screen_ ? screen_->WindowCover() : ClickCover{}; }
  bool RestoreMinimisedGame() override { return screen_ && screen_->RestoreMinimisedGame(); }

 private:
  std::unique_ptr<GameScreen> screen_;
};

}  // namespace vz
