#pragma once

#include "platform/Bitmap.h"
#include "platform/Geometry.h"

namespace vz {

// A page drawn at its own pixel size and shown by the browser at a device
// scale: page pixel (X, Y) covers the picture's pixels from
// corner + (X * scale, Y * ScaleY()) to corner + ((X + 1) * scale, (Y + 1)
// * ScaleY()), where corner is origin + (fractionX, fractionY). The browser
// fills them with a bilinear filter centred on pixel centres: picture pixel
// x shows the page at u = (x - corner.x + 0.5) / scale - 0.5, mixed from
// page pixels floor(u) and floor(u) + 1 (the same down the rows at
// ScaleY()).
//
// Firefox stretches the page to a whole number of device pixels, so each
// axis may have a scale of its own (1073 / 715 rows at 1.5); a page under
// a browser's bars may start within a device pixel.
struct PageGrid {
  double scale = 1.0;  // the columns', and the rows' when scaleY is 0
  Point origin;        // picture position of the page's top-left corner, whole pixels
  double scaleY = 0;   // the rows' own scale; 0: the same as the columns'
  // The corner's place within the origin's pixel, in picture pixels.
  double fractionX = 0;
  double fractionY = 0;

  double ScaleY() const { return scaleY > 0 ? scaleY : scale; }
  double CornerX() const { return origin.x + fractionX; }
  double CornerY() const { return origin.y + fractionY; }
  // The page is the picture, moved by whole pixels.
  bool IsUnscaled() const { return scale == 1.0 && ScaleY() == 1.0 && fractionX == 0 && fractionY == 0; }
  friend bool operator==(const PageGrid&, const PageGrid&) = default;
};

// The grid of a page whose content area starts at picture pixel `corner`
// and is `device` picture pixels large, shown at nominal `scale`. The page
// is round(device / scale) page pixels along each axis, and the browser
// stretches it to whole device pixels, its size times `scale` rounded half
// up: 845 page columns at 1.5 take 1268 device columns, the last clipped
// when the area is 1267 wide. A device size that is whole page pixels at
// `scale` gives `scale` itself on that axis.
PageGrid SnappedPageGrid(double scale, Point corner, Size device);

// The grid of the page in a Chromium window whose client area lies at
// `screen` (screen pixels) and starts at picture pixel `corner`. Chromium
// sizes the page in page pixels from that rectangle, its left and top
// rounded down and its right and bottom up, so the page may be a page pixel
// larger than the area shows, and stretches it as SnappedPageGrid says: a
// 1267 x 900 area at (40, 40) at 1.5 holds 846 x 601 page pixels, the rows
// over 902 device rows. A rectangle on whole page pixels gives `scale`.
PageGrid EnclosedPageGrid(double scale, const Rect& screen, Point corner);

// `grid`, snapped at nominal `scale` to a content area whose corner is
// `corner`, once the area has become `device` pixels large with its corner
// kept (the window resized): the browser stretches the page anew to the
// new size. The page pixel at the corner keeps its page coordinates.
PageGrid ResnappedPageGrid(const PageGrid& grid, double scale, Point corner, Size device);
// `grid` followed to `fresh`, the grid a resized page now has with its
// corner at fresh.origin, the corner's page pixel keeping its coordinates.
PageGrid ResnappedPageGrid(const PageGrid& grid, const PageGrid& fresh);

// The page's size in page pixels that a picture of `picture` holds from
// its top-left at `grid`'s scales (the origin not taken off).
Size PageSizeIn(const PageGrid& grid, Size picture);

// The picture pixel that shows the middle of page pixel `page`: the one
// whose span holds corner + (page + 0.5) * scale. At scale 1, page + origin.
Point PageToPicture(const PageGrid& grid, Point page);
// The picture pixels whose middles lie on page rectangle `area` (right and
// bottom exclusive, in both): its edges at corner + edge * scale, rounded
// to the nearest pixel boundary. At scale 1, `area` moved by the origin.
Rect PageToPicture(const PageGrid& grid, const Rect& area);
// The page pixels whose middles lie on picture rectangle `area` (right and
// bottom exclusive): the inverse of the above.
Rect PictureToPage(const PageGrid& grid, const Rect& area);

// The picture pixels a press may land on to hit page rectangle `area`
// (right and bottom exclusive, in both). A browser takes a press on picture
// pixel x as page point u = (x - corner) / scale, from the pixel's corner
// rather than its middle, and hits the page pixel under u: Chromium rounds
// u down, Firefox to the nearest. Every pixel returned hits `area` either
// way, so at a scale the result may be a pixel smaller on each side than
// PageToPicture's. At scale 1, `area` moved by the origin.
Rect PageToPress(const PageGrid& grid, const Rect& area);

// Scales a device picture may be undone at, on each axis; others give an
// empty result.
inline constexpr double kMinPageScale = 1.0;
inline constexpr double kMaxPageScale = 4.0;

// The page pixels `area` (page coordinates, right and bottom exclusive) as
// the page drew them, rebuilt from `picture` (a capture at grid.scale) by
// undoing the browser's filter: each row, then each column, is the least-
// squares solution of the picture pixels that see it. On a clean capture
// the result is the page's own pixels within a level or two.
//
// On an unscaled grid the result is the region itself, copied unchanged. Page pixels
// that no picture pixel shows come out black; so do the page's outermost
// pixel rows and columns where the browser's frame borders them, a little
// less exactly than the rest. Empty for an empty area or picture, a scale
// of either axis outside [kMinPageScale, kMaxPageScale] or an area above
// Bitmap::kMaxPixels.
//
// Memory: the result, plus two working buffers of 12 bytes per area column
// for each picture row the area covers and for each area row, and a few
// per-row tables. Pure function; thread-safe.
Bitmap UnscalePage(const Bitmap& picture, const PageGrid& grid, const Rect& area);

// What a part rebuilt alone is for. kExact: the whole rebuild's pixels,
// level for level, for any reader (anchor searches at tolerance 0).
// kReading: for a reader that tolerates a few levels (a letter read at
// tolerance 10): solved in floats with a smaller margin, so pixels near the
// part's edge may be off the whole rebuild, by at most a level on the
// game's captures at 1.25 to 1.75 and five at 2; never to be passed off as
// kExact.
enum class PartUse { kExact, kReading };

// The pixels `part` (clipped to `whole`) of UnscalePage(picture, grid,
// whole), rebuilt alone at a cost that follows the part's size. kExact: the
// solve reaches far enough beyond the part (20 page pixels, or up to the
// whole's own edges) that the result is the whole rebuild's, level for
// level. kReading: 5 page pixels (2 at exactly 2, where the picture's sums
// are taken in integers before the solve), several times cheaper.
// Empty when UnscalePage would be, or for a part outside `whole`. Thread-
// safe; kReading keeps working buffers and the last few axes per thread.
Bitmap UnscalePagePart(const Bitmap& picture, const PageGrid& grid, const Rect& whole, const Rect& part,
                       PartUse use = PartUse::kExact);
// The picture pixels UnscalePagePart reads for `part` from a picture of
// size `picture`: two pictures the same there give the same part.
Rect UnscalePagePartSource(Size picture, const PageGrid& grid, const Rect& whole, const Rect& part,
                           PartUse use = PartUse::kExact);

}  // namespace vz
