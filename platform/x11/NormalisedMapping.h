#pragma once

#include <cstdint>

namespace vz::x11 {

// Turns a normalised absolute coordinate (0..65535 across the screen) into
// a pixel of a screen `extent` pixels long. Callers compute
// n = trunc(x * 65535.0 / (extent - 1)); rounding n * (extent - 1) / 65535
// to the nearest pixel undoes that exactly for every x while extent is at
// most 32768 (the largest X screen), and also undoes a rounded n. Values
// outside 0..65535 are clamped to the screen's edges.
constexpr int NormalisedToPixel(int n, int extent) {
  if (extent <= 1) return 0;
  if (n < 0) n = 0;
  if (n > 65535) n = 65535;
  const int64_t scaled = static_cast<int64_t>(n) * (extent - 1);
  return static_cast<int>((scaled + 32767) / 65535);
}

}  // namespace vz::x11
