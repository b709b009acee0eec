#pragma once

#include <cstdint>

namespace vz {

// A point in screen or window coordinates, as the caller uses them.
struct Point {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  int32_t width = 0;
  int32_t height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// Right and bottom are exclusive, as in the Windows RECT the program was
// designed around: width = right - left. Every Rect in the program means
// that, window and screen rectangles included, except where a function's
// comment says it takes right and bottom as inclusive (the screen reader's
// cutting, searching and marking helpers in image/, whose pictures are one
// column and one row larger); IncludingEdges() turns one into the other.
struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  // Both rectangles share at least one pixel.
  bool Intersects(const Rect& o) const {
    return !IsEmpty() && !o.IsEmpty() && left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace vz
