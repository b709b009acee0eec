#pragma once

#include "platform/Bitmap.h"
#include "platform/Geometry.h"

namespace vz {

// The width and height of a picture; (0, 0) for an empty one.
inline Size BitmapDimensions(const Bitmap& bitmap) { return bitmap.Dimensions(); }

}  // namespace vz
