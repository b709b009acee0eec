#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

namespace vz {

// Absolute pointer moves speak in normalised coordinates, 0..65535 across
// the screen whatever its size. Pure functions, thread-safe; never fail.

// The normalised coordinate of pixel `v` on a screen `extent` pixels long:
// trunc(v * 65535 / (extent - 1)). A pixel off the screen gives a value
// outside 0..65535 (clamped to the int range), left for the desktop to
// clamp; a one-pixel screen has only coordinate 0.
inline int PixelToNormalised(int v, int extent) {
  if (extent <= 1) return 0;
  const double n = static_cast<double>(v) * 65535.0 / (extent - 1);
  // Clamped before the conversion, which is undefined out of range.
  return static_cast<int>(std::clamp(n, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// The inverse: the pixel of a screen `extent` pixels long that normalised
// coordinate `n` names. Rounding n * (extent - 1) / 65535 to the nearest
// pixel undoes PixelToNormalised exactly for every pixel while extent is at
// most 32768 (the largest X screen), and also undoes a rounded n. Values
// outside 0..65535 are clamped to the screen's edges.
constexpr int NormalisedToPixel(int n, int extent) {
  if (extent <= 1) return 0;
  if (n < 0) n = 0;
  if (n > 65535) n = 65535;
  const int64_t scaled = static_cast<int64_t>(n) * (extent - 1);
  return static_cast<int>((scaled + 32767) / 65535);
}

}  // namespace vz
