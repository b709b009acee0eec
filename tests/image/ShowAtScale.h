#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "image/PageUnscale.h"
#include "platform/Bitmap.h"
#include "platform/Geometry.h"

namespace vz::test {

// The page as a browser shows it at `grid`, in a picture of `size` filled
// with grey where the page is not: each picture pixel mixes the two page
// pixels nearest to where its centre falls, on both axes at their own
// scales, edges clamped. A picture pixel whose centre lies before the
// page's corner shows grey.
inline Bitmap ShowAtScale(const Bitmap& page, const PageGrid& grid, Size size) {
  Bitmap out(size.width, size.height);
  out.Fill(MakeColour(128, 128, 128));
  const double sx = grid.scale, sy = grid.ScaleY();
  const double cx = grid.CornerX(), cy = grid.CornerY();
  for (int y = 0; y < size.height; ++y) {
    const double v = (y - cy + 0.5) / sy - 0.5;
    if (y + 0.5 < cy || v > page.Height() - 0.5) continue;
    for (int x = 0; x < size.width; ++x) {
      const double u = (x - cx + 0.5) / sx - 0.5;
      if (x + 0.5 < cx || u > page.Width() - 0.5) continue;
      const double fx = u - std::floor(u), fy = v - std::floor(v);
      const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
      auto at = [&](int px, int py, int ch) {
        const uint8_t* p = page.Row(std::clamp(py, 0, page.Height() - 1)) +
                           static_cast<size_t>(std::clamp(px, 0, page.Width() - 1)) * Bitmap::kBytesPerPixel;
        return static_cast<double>(p[ch]);
      };
      uint8_t* d = out.Row(y) + static_cast<size_t>(x) * Bitmap::kBytesPerPixel;
      for (int ch = 0; ch < 3; ++ch) {
        const double top = (1 - fx) * at(x0, y0, ch) + fx * at(x0 + 1, y0, ch);
        const double bottom = (1 - fx) * at(x0, y0 + 1, ch) + fx * at(x0 + 1, y0 + 1, ch);
        d[ch] = static_cast<uint8_t>(std::lround((1 - fy) * top + fy * bottom));
      }
    }
  }
  return out;
}

}  // namespace vz::test
