#pragma once

#include "platform/Bitmap.h"
#include "platform/Geometry.h"

namespace vz {

// Where a browser shows the web page inside its window, found in a picture
// of the window.
//
// The window system only knows the browser's client area. In an app window
// that is the page. In an ordinary browser window the client area also holds
// the browser's own bars above the page (tabs, toolbar, bookmarks bar, info
// and notification bars, each there or not as the user and the site left
// them) and, in Chromium's own frame, a thin border around it all. Neither
// Chromium nor Firefox gives the page a window of its own on X11, so the
// window list cannot tell where it starts. The accessibility interface
// could, but only with the desktop's accessibility bus running and the
// browser's accessibility turned on, which slows the user's browser and is
// off on many desktops. Fixed offsets per browser go wrong as soon as a bar
// comes or goes. The picture, though, shows it: each of those bars ends in a
// one-pixel separator line across the whole page width, drawn under the
// bar's plain bottom padding, and the page starts right below it (Chromium's
// info bars draw their line and a short shadow over the page's first rows).
//
// `picture` is the window's picture (window coordinates), `client` the
// client area in window coordinates, `onPage` a point known to lie on the
// page, such as a game element found there. The lowest separator line above
// that point gives the page's top and its left and right edges; the border
// below the page is the rows drawn in the colours of the one beside it (up
// to twice as many). With no separator line the
// whole client area is the page. The result always lies inside `client`.
// At a device `scale` a separator line is as many picture rows thick as the
// scale makes one page pixel (two at 1.5), and where its top edge falls
// within a row, that row is blended and the page starts `scale` rows below
// the edge.
// Pure; any thread.
Rect FindPageArea(const Bitmap& picture, const Rect& client, Point onPage, double scale = 1);

// The rows of the browser's frame below `page` (its bottom the window's
// edge) at picture column `x`: rows drawn in the colours the frame between
// column `frameLeft` and the page has in row `frameRow`, up to twice as
// many as it has columns. Pure; any thread.
int FrameRowsBelow(const Bitmap& picture, const Rect& page, int frameLeft, int frameRow, int x);

}  // namespace vz
