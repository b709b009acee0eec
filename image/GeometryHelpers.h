#pragma once

#include <cstdint>

#include "platform/Geometry.h"

namespace vz {

// Small point and rectangle arithmetic. Rectangles are four plain integers
// here; these helpers do not care whether right and bottom are inclusive.
// Pure functions, safe on any thread.

// sqrt((x2 - x1)^2 + (y2 - y1)^2): the sum is formed in 32-bit integers
// (wrapping), converted to single precision, rooted in double precision and
// returned in single precision.
float Distance(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

bool PointsEqual(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// (left + dx, top, right + dx, bottom)
Rect OffsetRectX(const Rect& rect, int32_t dx);
// (left, top + dy, right, bottom + dy)
Rect OffsetRectY(const Rect& rect, int32_t dy);
// The same rectangle moved so its top-left corner is (0, 0).
Rect RectToOrigin(const Rect& rect);
// Grows the rectangle by n on every side (shrinks for negative n).
void InflateRectBy(Rect& rect, int32_t n);

}  // namespace vz
