/*
 * Maps a DPI sum to one of four scales and rounds scaled lengths, halves away from zero.
 */
#include "app/ui/DpiScaling.h"

#include <cmath>

namespace vz {

double DpiScaleFactor(int dpiSum) {
  if (dpiSum < 194) return 1.0;
  if (dpiSum < 242) return 1.25;
  if (dpiSum < 290) return 1.5;
  return 2.0;
}

int ScaledLength(int length, double scale) { return static_cast<int>(std::lround(length * scale)); }

}  // namespace vz
