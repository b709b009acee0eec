#pragma once

#include <cstdint>

namespace vz::art {

// Repeatable pseudo-random value in [-1, 1] for a pixel, so textures come
// out the same on every run.
inline float Grain(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xFFFF) / 32767.5f - 1.0f;
}

}  // namespace vz::art
