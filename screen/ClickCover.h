#pragma once

#include <vector>

#include "platform/Desktop.h"
#include "platform/Geometry.h"

namespace vz {

// What lies over the places a step is about to click in the game window.
struct ClickCover {
  enum class By { kNothing, kOwnWindow, kOtherWindow };
  By by = By::kNothing;
  // The covering window (the topmost one when several do).
  WindowId window = kNoWindow;
  // Screen coordinates: the game window's outer rectangle, the smallest
  // rectangle holding every region that is to be clicked, and the smallest
  // holding every element region of the game (where later clicks go).
  Rect gameWindow;
  Rect targets;
  Rect elements;
};

// Looks, through ActiveDesktop(), for top-level windows stacked above the
// top-level window `game` that overlap any of `regions` (window coordinates
// of `game`; empty regions are ignored). Another program's window wins over
// one of ours, because moving ours aside would not uncover the game. A game
// window that vanished, or that the desktop does not list, is reported
// uncovered: the click itself then refuses a point that is not on it.
// `elements` only fills in ClickCover::elements (the targets when empty).
// Threads: UI thread only.
ClickCover FindClickCover(WindowId game, const std::vector<Rect>& regions, const std::vector<Rect>& elements = {});

}  // namespace vz
