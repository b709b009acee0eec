#pragma once

#include <cstdint>

namespace vz {

// The engine's view of the C library's classic generator:
// state = state * 214013 + 2531011 (mod 2^32), value = bits 16..30 of the
// state, 0 to 32767. It shares the per-thread state of platform/CRand.h, so
// the engine's shuffles and the click points draw from one sequence per
// thread, as they would from the C library's rand(). Each thread starts as
// if seeded with 1. Never fails.
class CRand {
 public:
  static constexpr int kMax = 32767;

  // Sets the calling thread's state.
  static void Seed(uint32_t seed);
  // Advances the calling thread's state and returns the next value.
  static int Next();
};

}  // namespace vz
