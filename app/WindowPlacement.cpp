#include "app/WindowPlacement.h"

#include <algorithm>
#include <cstdint>

namespace vz {

namespace {

// v pulled into [lo, hi]; lo when the range is empty (a window larger than
// the area keeps its top-left corner inside it).
int32_t Pull(int32_t v, int32_t lo, int32_t hi) { return std::max(lo, std::min(v, hi)); }

}  // namespace

std::optional<Point> PlaceBeside(const Rect& window, const Rect& avoid, const Rect& area) {
  const int32_t w = window.Width();
  const int32_t h = window.Height();
  const int32_t keptX = Pull(window.left, area.left, area.right - w);
  const int32_t keptY = Pull(window.top, area.top, area.bottom - h);
  const struct {
    bool fits;
    Point at;
  } sides[] = {
      {avoid.right + w <= area.right && h <= area.Height(), {avoid.right, keptY}},
      {avoid.left - w >= area.left && h <= area.Height(), {avoid.left - w, keptY}},
      {avoid.bottom + h <= area.bottom && w <= area.Width(), {keptX, avoid.bottom}},
      {avoid.top - h >= area.top && w <= area.Width(), {keptX, avoid.top - h}},
  };
  std::optional<Point> best;
  int64_t bestDistance = 0;
  for (const auto& side : sides) {
    if (!side.fits) continue;
    const int64_t dx = side.at.x - window.left;
    const int64_t dy = side.at.y - window.top;
    const int64_t distance = dx * dx + dy * dy;
    if (!best || distance < bestDistance) {
      best = side.at;
      bestDistance = distance;
    }
  }
  return best;
}

Point FirstPlacement(Size size, const std::optional<Rect>& game, const Rect& area) {
  const Point edge{Pull(area.right - size.width, area.left, area.right), area.top};
  if (!game) return edge;
  // Right beside the game's right edge, top-aligned with it, when there is
  // room; else the nearest side that has some.
  const Rect next{game->right, game->top, game->right + size.width, game->top + size.height};
  if (const std::optional<Point> at = PlaceBeside(next, *game, area)) return *at;
  return edge;
}

Point KeepInside(Point topLeft, Size size, const Rect& area) {
  return Point{Pull(topLeft.x, area.left, area.right - size.width),
               Pull(topLeft.y, area.top, area.bottom - size.height)};
}

}  // namespace vz
