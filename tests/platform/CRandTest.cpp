/*
 * Checks the per-thread random generator: a seed fixes the numbers that follow, and neither
 * seeding nor drawing on one thread disturbs another's sequence.
 */
#include "platform/CRand.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace vz {
namespace {

std::vector<int> Draw(int n) {
  std::vector<int> v;
  for (int i = 0; i < n; ++i) v.push_back(CRandNext());
  return v;
}

TEST(CRand, ReproducesTheClassicSequence) {
  CRandSeed(1);
  EXPECT_EQ(Draw(5), (std::vector<int>{41, 18467, 6334, 26500, 19169}));
  CRandSeed(0);
  EXPECT_EQ(Draw(3), (std::vector<int>{38, 7719, 21238}));
}

TEST(CRand, EachThreadStartsAsIfSeededWithOne) {
  CRandSeed(12345);
  std::vector<int> other;
  // Joining before the comparison means the other thread has finished writing its numbers when
  // they are read.
  std::thread([&] { other = Draw(2); }).join();
  EXPECT_EQ(other, (std::vector<int>{41, 18467}));
}

TEST(CRand, SeedingAnotherThreadLeavesThisOnesSequenceAlone) {
  CRandSeed(1);
  std::thread([] {
    CRandSeed(99);
    Draw(3);
  }).join();
  EXPECT_EQ(Draw(2), (std::vector<int>{41, 18467}));
}

}  // namespace
}  // namespace vz
