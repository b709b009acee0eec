#pragma once

#include <optional>
#include <span>
#include <vector>

#include "facts/ScreenMode.h"
#include "image/PageUnscale.h"
#include "platform/Bitmap.h"
#include "platform/Geometry.h"

namespace vz {

// The device scales a desktop may show the game's page at, in the order
// they are tried: scale 1 first, so a picture at the game's own size costs
// no more than the anchor searches it always needed.
inline constexpr double kDeviceScales[] = {1.0, 1.25, 1.5, 1.75, 2.0};

// What one picture says about the scale the game is shown at.
struct FoundScale {
  // The scale, and the page grid's origin taken within one repeat of the
  // grid (0 <= origin < GridRepeat(scale) on each axis): UnscalePage with
  // it rebuilds the page, in coordinates that differ from the page's own
  // by whole page pixels. Where the browser stretched the page to whole
  // device pixels below its bars, the grid snapped to the content area
  // instead (SnappedPageGrid): a scale per axis, its start moved by whole
  // page pixels to within one of the picture's corner, which may leave it
  // within a device pixel (fractionX, fractionY).
  PageGrid grid;
  int mode = ModeNone;
  int anchorImage = 0;
  // The game's origin as the locator places it, in the rebuilt page's
  // coordinates, and in picture pixels: the pixel that shows the middle of
  // that page pixel.
  Point pageOrigin;
  Point origin;
  // Where the grid was snapped: the content area in picture pixels and the
  // nominal scale it was snapped at (ResnappedPageGrid follows a resize);
  // an empty area otherwise.
  Rect contentArea;
  double nominalScale = 0;
  // Where the grid was taken from the window's client area instead
  // (EnclosedPageGrid, for a window with no bar line above the page): the
  // area's screen rectangle; empty otherwise.
  Rect clientOnScreen;
};

// A window's client area, where the caller knows it: in the window's
// picture, and on the screen.
struct ClientPlace {
  Rect inPicture;
  Rect onScreen;
};

// The device scales after 1 in the order a locator tries them on a window
// of `window` device pixels showing a page of `page` page pixels: `first`
// (the desktop's own, 0 when unknown), then the scales the window holds the
// whole page at, largest first (a window fitted to its page holds it at its
// own scale and no larger one; a wrong larger scale also costs the finder
// least), then the others in kDeviceScales' order.
std::vector<double> ScalesToTry(Size window, Size page, double first);

// Whether a window of `window` device pixels holds the whole `page` at
// `scale`.
bool HoldsPageAt(Size window, Size page, double scale);

// The least number of picture pixels the page's start can move by and give
// the same grid at `scale`: 5 at 1.25, 3 at 1.5, 7 at 1.75, 2 at 2, and 1
// at 1. Scales with no such number up to 16 give 16.
int GridRepeat(double scale);

// Looks for the game in `picture` (a window or any part of one, the scale
// not known) at each of `scales` in turn, and answers at the first scale
// where an anchor that tells the screen, or the site's home icon, is
// found. At scale 1 the anchors are searched as the locator searches them,
// in the whole picture. At another scale the picture is first binned to
// the page's size (each page pixel the mean of the picture pixels whose
// middles fall on it, no grid guessed) and halved, and searched with wider
// limits; each place found is searched again on the binned page, then
// rebuilt on every grid the scale allows and must match with the anchor's
// own tolerance and share of differing pixels. Where the picture shows a
// browser's bar line above the page, grids snapped to the content area
// below it are tried too, and one is kept where the anchor fits it better.
// Where there is no bar line and `client` is given (an app window), the
// grid Chromium gives that client area (EnclosedPageGrid) is tried, and
// kept where the anchor fits it no worse. nullopt when no scale shows the
// game.
//
// Cost: at each scale after 1 one pass over the picture to bin it, the
// anchor searches in the halved page, and small searches and rebuilds
// (UnscalePage) around each place found. Threads: user-interface thread
// only (uses the match tolerance).
std::optional<FoundScale> FindPageScale(const Bitmap& picture, std::span<const double> scales = kDeviceScales,
                                        const std::optional<ClientPlace>& client = std::nullopt);

}  // namespace vz
