/*
 * Stateless point and rectangle arithmetic in 32-bit integers; only InflateRectBy changes its
 * argument.
 */
#include "image/GeometryHelpers.h"

#include <cmath>

namespace vz {

float Distance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // Unsigned arithmetic gives the 32-bit wrap-around without overflow.
  const uint32_t dx = static_cast<uint32_t>(x2) - static_cast<uint32_t>(x1);
  const uint32_t dy = static_cast<uint32_t>(y2) - static_cast<uint32_t>(y1);
  const int32_t sum = static_cast<int32_t>(dx * dx + dy * dy);
  // Differences of 3 and 4 give 25 and a result of 5; sums above 2^24 may be rounded here.
  const float f = static_cast<float>(sum);
  return static_cast<float>(std::sqrt(static_cast<double>(f)));
}

bool PointsEqual(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { return x1 == x2 && y1 == y2; }

Rect OffsetRectX(const Rect& rect, int32_t dx) { return Rect{rect.left + dx, rect.top, rect.right + dx, rect.bottom}; }

Rect OffsetRectY(const Rect& rect, int32_t dy) { return Rect{rect.left, rect.top + dy, rect.right, rect.bottom + dy}; }

// Both shifts use the original corner: {10, 20, 30, 50} becomes {0, 0, 20, 30}.
Rect RectToOrigin(const Rect& rect) { return OffsetRectY(OffsetRectX(rect, -rect.left), -rect.top); }

// Width and height each change by 2 * n; a large negative n can move left past right.
void InflateRectBy(Rect& rect, int32_t n) {
  rect.left -= n;
  rect.top -= n;
  rect.right += n;
  rect.bottom += n;
}

}  // namespace vz
