#pragma once

#include <cstdint>

namespace vz {

// The C library's classic linear congruential generator, the one the
// program's random choices (click points, hold times) were tuned with:
// state = state * 214013 + 2531011 (mod 2^32), each value the state's bits
// 16 to 30, so 0 to kCRandMax.
//
// The state is per thread and starts as if seeded with 1, like the C
// library's; CRandSeed reseeds the calling thread only. Never fails.
constexpr int kCRandMax = 0x7FFF;

void CRandSeed(uint32_t seed);
int CRandNext();

}  // namespace vz
