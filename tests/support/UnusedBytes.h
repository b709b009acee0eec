#pragma once

#include "platform/Bitmap.h"

namespace vz::test {

// Sets the unused byte of every pixel, to a value that changes from pixel to
// pixel (0 and 0xFF among them): what a capture holds where windows drawn
// with an alpha channel left theirs in the frame buffer.
inline Bitmap WithUnusedBytesSet(Bitmap b) {
  for (int y = 0; y < b.Height(); ++y) {
    uint8_t* row = b.Row(y);
    for (int x = 0; x < b.Width(); ++x) row[x * Bitmap::kBytesPerPixel + 3] = static_cast<uint8_t>(x * 7 + y * 13);
  }
  return b;
}

}  // namespace vz::test
