#pragma once

#include "platform/Bitmap.h"
#include "platform/Colour.h"

namespace vz {

// Program-wide state of the image toolkit: the match tolerance, the window
// snapshot and the marker pen. It lives for the whole run.
//
// Threads: user-interface thread only. Nothing here is locked, and a search
// reads the match tolerance while it runs, so it must not change mid-call.

// A solid pen one pixel wide.
struct Pen {
  Colour colour = 0;
};

// The tolerance every screen search returns to once it is done.
constexpr int kRestingMatchTolerance = 2;
constexpr Colour kMarkerColour = 0x0000FF00;

// Per-channel tolerance of FindImage, FindImageFuzzy and FindColour.
int MatchTolerance();
void SetMatchTolerance(int tolerance);

// Sets the match tolerance for one search and puts it back to the resting
// value when it goes out of scope, on every exit path.
class ScopedMatchTolerance {
 public:
  explicit ScopedMatchTolerance(int tolerance) { SetMatchTolerance(tolerance); }
  ~ScopedMatchTolerance() { SetMatchTolerance(kRestingMatchTolerance); }
  ScopedMatchTolerance(const ScopedMatchTolerance&) = delete;
  ScopedMatchTolerance& operator=(const ScopedMatchTolerance&) = delete;
};

// The game window's picture as last taken by SnapshotWindow; empty until the
// first snapshot. Region reads of any window but the desktop come from here.
// The game-screen reader empties it when it is destroyed.
Bitmap& WindowSnapshot();

// Green, one pixel wide; marks found spots (MarkRectInBitmap).
const Pen& MarkerPen();

}  // namespace vz
