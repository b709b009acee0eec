/*
 * Forwards to the platform generator; the build stops if maxima differ.
 */
#include "engine/CRand.h"

#include "platform/CRand.h"

namespace vz {

static_assert(CRand::kMax == kCRandMax);

void CRand::Seed(uint32_t seed) { CRandSeed(seed); }

int CRand::Next() { return CRandNext(); }

}  // namespace vz
