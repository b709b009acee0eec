#pragma once

#include "platform/Bitmap.h"
#include "platform/Colour.h"
#include "platform/Desktop.h"
#include "platform/Geometry.h"
#include "image/Toolkit.h"

namespace vz {

// Colour counting, sub-picture search, colour search and two-colour
// reduction over Bitmaps. All results are in picture coordinates (x from the
// left, y from the top) unless stated.
//
// Colour match within tolerance T: each of blue, green and red differs by at
// most T (inclusive); there is no combined distance.
// Failure: a miss is a false result and leaves out-points unchanged unless
// stated; empty pictures are never found and count nothing.
// Threads: user-interface thread only; the searches read MatchTolerance().

// Number of pixels of `bitmap` that match `colour` within `tolerance` (the
// match tolerance is not used).
int CountColour(const Bitmap& bitmap, Colour colour, int tolerance);

// CaptureRegion(window, rect) then CountColour of it. `rect` is inclusive.
int CountColourInRegion(WindowId window, Colour colour, const Rect& rect, int tolerance);

// First top-left position, in raster order (top row first, then left to
// right), where every needle pixel matches the haystack pixel under it
// within MatchTolerance(). On success `out` becomes the centre of the match,
// (x + w / 2, y + h / 2). A needle wider or taller than the haystack, or an
// empty needle, is not found.
bool FindImage(const Bitmap& haystack, const Bitmap& needle, Point& out);

// As FindImage, but a position matches when at most
// trunc(percentage / 100 * w * h) needle pixels (single precision) differ.
// Percentage 0 behaves as FindImage.
bool FindImageFuzzy(const Bitmap& haystack, const Bitmap& needle, Point& out, int percentage);

// Searches the inclusive `rect` of the window (see CaptureRegion) for the
// resource picture `resourceId`; on success `out` is the match centre offset
// by the rectangle's left and top, so in the rectangle's coordinates.
bool FindImageInRegion(WindowId window, int resourceId, Point& out, const Rect& rect);
bool FindImageInRegionFuzzy(WindowId window, int resourceId, Point& out, const Rect& rect, int percentage);

// FindImage of the resource picture `resourceId` in `haystack`; the point is
// in the haystack's picture coordinates.
bool FindResourceImage(const Bitmap& haystack, int resourceId, Point& out);

// Draws the outline of the inclusive `rect` with the marker pen: its border
// pixels turn green, its inside is untouched. Pixels outside the picture are
// ignored.
void MarkRectInBitmap(Bitmap& bitmap, const Rect& rect);

// One polyline (left, top) -> (right, top) -> (right, bottom) ->
// (left, bottom) -> (left, top); each segment leaves out its end point, so
// every border pixel of the inclusive rectangle is drawn once. A rectangle
// of one point draws nothing.
void DrawRectOutline(Bitmap& target, const Rect& rect, const Pen& pen);

// Directions of FindColour. Any other value searches nothing.
constexpr int kSearchDown = 0;
constexpr int kSearchUp = 1;

// First pixel matching `colour` within MatchTolerance() in the rows
// [top, bottom) and columns [left, right) -- [top, bottom] and
// [left, right] with `inclusive` -- cut to the picture. Rows go from top to
// bottom (kSearchDown) or bottom to top (kSearchUp); each row left to right.
// If left or top lies beyond the picture the result is false and `out` is
// unchanged; otherwise `out` is (-1, -1) when nothing matches.
bool FindColour(const Bitmap& bitmap, Colour colour, Point& out, const Rect& rect, int direction, bool inclusive);

// Reduces `source` to two colours: pixels within `tolerance` of `kept`
// become exactly `kept`, all others exactly `other`. The new picture goes to
// `out`, which may be `source` itself (then replacing it). Returns whether
// any pixel was kept. The match tolerance is not used.
bool IsolateColour(const Bitmap& source, Colour kept, Colour other, Bitmap& out, int tolerance);

// Width and height of a picture (0 x 0 for an empty one).
inline Size BitmapDimensions(const Bitmap& bitmap) { return bitmap.Dimensions(); }

}  // namespace vz
