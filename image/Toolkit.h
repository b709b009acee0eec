#pragma once

#include <memory>

#include "image/PageUnscale.h"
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
// The game-screen reader empties it when it is destroyed. When it is a
// page still being rebuilt (SetRebuiltWindowSnapshot), this rebuilds the
// rest first, so whoever takes it whole sees every pixel.
Bitmap& WindowSnapshot();
// Replaces the snapshot, dropping a rebuild still pending (cheaper than
// assigning through WindowSnapshot(), which would finish it first).
void SetWindowSnapshot(Bitmap picture);
// The snapshot becomes the page `picture` shows at `grid`, of `size` page
// pixels (UnscalePage of Rect{0, 0, size}), rebuilt only as far as reads
// ask (LazyPage): WindowSnapshotPart rebuilds the parts read,
// WindowSnapshot() all of it. The last page so made is kept (with its
// picture) until the next one, which takes over its unchanged parts.
void SetRebuiltWindowSnapshot(std::shared_ptr<const Bitmap> picture, const PageGrid& grid, Size size);
// The snapshot with `area` (right and bottom exclusive) current; pixels
// outside it may not be rebuilt yet, so read nothing else of it.
const Bitmap& WindowSnapshotPart(const Rect& area);
// `area` (right and bottom exclusive) of the snapshot for a reader that
// tolerates a few levels per channel: while the snapshot is a page being
// rebuilt, its reading part (LazyPage::ReadingPart), which no other read
// sees, held until the next read of the snapshot or its replacement. Null
// when the snapshot is not being rebuilt or `area` is not wholly inside the
// page: read it as any other.
const Bitmap* WindowSnapshotReadingPart(const Rect& area);
// Page pixels solved for the current snapshot so far (0 for a plain one),
// parts taken over from the last page not counted.
int64_t WindowSnapshotRebuiltPixels();

// Green, one pixel wide; marks found spots (MarkRectInBitmap).
const Pen& MarkerPen();

}  // namespace vz
