#pragma once

#include <cstdint>
#include <optional>

#include "platform/Desktop.h"
#include "platform/Geometry.h"

namespace vz {

// Small window and timing helpers over ActiveDesktop(). A window point is
// relative to the window's outer top-left corner, frame included (the
// origin of a window snapshot).
//
// Failure: a window that does not exist makes the call fail as a value
// (false, std::nullopt, kNoWindow). Threads: UI thread only, like the
// desktop they use.

// Runs the installed message pump until nothing is waiting.
void PumpMessages();

// Waits until the tick count has moved on by at least `ms` since the call,
// pumping messages and sleeping 1 ms per round, so timers and buttons keep
// working meanwhile (callers must tolerate that re-entry). Returns the
// elapsed milliseconds last measured; unsigned arithmetic survives the tick
// counter's wrap-around. WaitPumping(0) returns at once and pumps nothing.
uint32_t WaitPumping(uint32_t ms);

// Whether the primary (secondary == false) or secondary button is held now,
// honouring swapped buttons: the physical right button is asked when
// exactly one of `secondary` and the swap setting is true.
bool IsMouseButtonDown(bool secondary);

// Adds the window's outer top-left screen position to `point`. On failure
// `point` is left unchanged.
bool WindowPointToScreen(WindowId window, Point& point);

// (x, y) in window coordinates as a screen point.
std::optional<Point> WindowOffsetToScreen(WindowId window, int x, int y);

// The outermost ancestor below the desktop window; the window itself for a
// top-level window, kNoWindow for kNoWindow.
WindowId TopLevelWindow(WindowId window);

}  // namespace vz
