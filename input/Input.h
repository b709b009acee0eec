#pragma once

#include <cstdint>

#include "platform/Desktop.h"

namespace vz {

// Synthesised mouse and keyboard input through ActiveDesktop().
//
// Random choices use the per-thread C-library-style generator (CRandNext,
// platform/CRand.h), so a seeded run clicks the same points every time.
// Every call blocks the calling thread for its sleeps (plain sleeps, no
// message pumping). Threads: UI thread only. Failures are the bool results;
// input the system drops is lost silently.

// Mouse button numbers: 0 primary (left), 1 secondary (right), 2 middle.
// With swapped buttons 0 and 1 are exchanged; 2 never is.

// Clicks a random point of the window rectangle (left, top, right, bottom),
// right and bottom exclusive, in window coordinates: pointer moved there,
// button held holdBaseMs + 0..7 ms, and, with restoreCursor, the pointer put
// back restoreDelayMs after the release. Returns false, sending nothing,
// when the window does not exist (two random numbers are still drawn), the
// chosen point is not on the window (another window lies over it, or it is
// off the screen), the rectangle has no area, or the button number is not
// 0, 1 or 2.
bool ClickInRect(WindowId window, int left, int top, int right, int bottom, int button, bool restoreCursor,
                 bool doubleClick, uint32_t restoreDelayMs, uint32_t preDelayMs, uint32_t holdBaseMs);

// The same with the rectangle as a Rect.
bool ClickInRect(WindowId window, const Rect& rect, int button, bool restoreCursor, bool doubleClick,
                 uint32_t restoreDelayMs, uint32_t preDelayMs, uint32_t holdBaseMs);

// Moves the pointer to the screen point (x, y) with one absolute move:
// each axis normalised as trunc(v * 65535.0 / (screen extent - 1)), using the
// screen size at the moment of the call.
void MoveCursorTo(int x, int y);

// One key press (release false) or release of a virtual key (kVk...).
void SendKeyEvent(int virtualKey, bool release);

}  // namespace vz
