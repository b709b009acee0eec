/*
 * Advances a per-thread state and returns its upper bits; seed 1 gives 41 first.
 */
#include "platform/CRand.h"

namespace vz {

namespace {
thread_local uint32_t t_state = 1;
}

void CRandSeed(uint32_t seed) { t_state = seed; }

int CRandNext() {
  t_state = t_state * 214013u + 2531011u;  // unsigned: wraps modulo 2^32
  return static_cast<int>((t_state >> 16) & kCRandMax);
}

}  // namespace vz
