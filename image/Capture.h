#pragma once

#include <optional>

#include "platform/Bitmap.h"
#include "platform/Desktop.h"
#include "platform/Geometry.h"

namespace vz {

// Copying rectangles of the screen or of the window snapshot into pictures.
//
// Rectangles here are (left, top, right, bottom) with right and bottom
// INCLUSIVE: (l, t, r, b) yields a picture of r - l + 1 by b - t + 1 pixels.
// Every result is a new Bitmap owned by the caller. A rectangle of no area
// (right < left or bottom < top), or one larger than Bitmap::kMaxPixels,
// yields an empty Bitmap.
// Threads: user-interface thread only (uses the toolkit state and
// ActiveDesktop()).

// From the screen when `window` is the desktop window: the rectangle is in
// screen coordinates and the result is whether the copy succeeded (`out`
// receives whatever the copy gave, even on failure). For any other window the
// rectangle is relative to the window snapshot's top-left corner and the
// call is CutFromBitmap(WindowSnapshot(), ...); the window itself is unused.
bool CaptureRegion(WindowId window, const Rect& rect, Bitmap& out);
// For a reader that tolerates a few levels per channel (a letter read
// with a tolerance): where `window` is not the desktop and its snapshot is
// a page being rebuilt, the region (as CaptureRegion takes it) from the
// page's reading part (PartUse::kReading), a few times cheaper and never
// the exact rebuild that a search at tolerance 0 needs; held by the
// snapshot until its next read or replacement, so look, or copy to keep.
// Null otherwise (or for a region not wholly inside the page): capture it
// with CaptureRegion.
const Bitmap* ReadingRegion(WindowId window, const Rect& rect);

// Cuts `rect` out of `source` into a new picture at (0, 0). The rectangle is
// not clipped: pixels that lie outside the source come out black. Always
// true.
bool CutFromBitmap(const Bitmap& source, const Rect& rect, Bitmap& out);

// Replaces `snapshot` with a copy of the window's outer screen rectangle.
// The window's right and bottom edges are taken inclusively, so the picture
// is one column wider and one row taller than the window. Returns the
// capture's result; a window that does not exist empties the slot and
// returns false.
bool SnapshotWindow(WindowId window, Bitmap& snapshot);

// SnapshotWindow for a caller that has just read the window's outer
// rectangle itself, which spares asking the window system for it again.
// No rectangle (the window is gone) empties the slot and returns false.
bool SnapshotWindowRect(const std::optional<Rect>& windowRect, Bitmap& snapshot);

}  // namespace vz
