#pragma once

#include "platform/Bitmap.h"

namespace vz {

// Cuts the tile (left, top, right, bottom) -- inclusive on every side, so
// right - left + 1 by bottom - top + 1 pixels -- out of the resource picture
// `resourceId` into a new Bitmap. Parts of the tile outside the picture are
// black. A missing resource gives an empty Bitmap.
// Threads: any; it touches no shared state beyond the resource loader.
Bitmap CutResourceTile(int left, int top, int right, int bottom, int resourceId);

}  // namespace vz
