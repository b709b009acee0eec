#include "screen/GameScreen.h"

#include <vector>

#include "platform/WindowHelpers.h"
#include "screen/WindowDiscovery.h"

namespace vz {

GameScreen::GameScreen() { regions.fill(Rect{0, 10, 0, 10}); }

GameScreen::~GameScreen() = default;

bool GameScreen::ChooseGameWindow() {
  Desktop& d = ActiveDesktop();
  const WindowId desktop = d.DesktopWindow();
  gameWindow = kNoWindow;

  if (rememberedWindow != kNoWindow && d.IsWindow(rememberedWindow) && d.IsVisible(rememberedWindow) &&
      !d.IsMinimised(rememberedWindow) && rememberedWindow != desktop) {
    gameWindow = rememberedWindow;
    return true;
  }

  std::vector<WindowId> candidates;
  EnumerateCandidateWindows(candidates);
  WindowId entry = kNoWindow;
  for (WindowId w : candidates) {
    if (w != mainWindow && w != desktop) {
      entry = w;
      break;
    }
  }
  if (entry == kNoWindow) return false;
  gameWindow = entry;

  if (origin == Point{0, 0}) return true;

  if (rememberedWindow == kNoWindow) {
    // Remember the window only when the game's anchor is really visible in
    // it, not hidden under some other window.
    const std::optional<Point> anchor = WindowOffsetToScreen(entry, origin.x, origin.y);
    if (anchor && TopLevelWindow(d.WindowFromPoint(*anchor)) == entry) rememberedWindow = entry;
  }
  if (rememberedWindow != entry) {
    rememberedWindow = kNoWindow;
    gameWindow = kNoWindow;
    return false;
  }
  return true;
}

}  // namespace vz
