#pragma once

#include <cstdint>
#include <random>

#include "platform/Bitmap.h"

namespace vz::test {

// A picture of random pixels in the game's greens and browns, the same for
// the same `seed`: a screen with nothing of the game's to find on it.
inline Bitmap GameNoise(int width, int height, uint32_t seed) {
  std::mt19937 random(seed);
  Bitmap noise(width, height);
  for (int y = 0; y < noise.Height(); ++y)
    for (int x = 0; x < noise.Width(); ++x)
      noise.SetPixel(x, y,
                     MakeColour(static_cast<uint8_t>(40 + random() % 120), static_cast<uint8_t>(60 + random() % 120),
                                static_cast<uint8_t>(random() % 80)));
  return noise;
}

}  // namespace vz::test
