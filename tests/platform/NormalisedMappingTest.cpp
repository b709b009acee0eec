#include <gtest/gtest.h>

#include <cmath>

#include "platform/NormalisedMapping.h"

namespace vz {
namespace {

// Every pixel of a screen survives the trip through the normalised
// coordinate that input synthesis computes, truncated or rounded.
TEST(NormalisedMappingTest, EveryPixelRoundTripsForEvenOddAndExtremeWidths) {
  for (int extent : {2, 3, 7, 1023, 1024, 1280, 1281, 1920, 1999, 3840, 32767, 32768}) {
    SCOPED_TRACE(extent);
    for (int x = 0; x < extent; ++x) {
      const double exact = x * 65535.0 / (extent - 1);
      const int truncated = static_cast<int>(exact);
      const int rounded = static_cast<int>(std::lround(exact));
      ASSERT_EQ(NormalisedToPixel(truncated, extent), x);
      ASSERT_EQ(NormalisedToPixel(rounded, extent), x);
    }
  }
}

TEST(NormalisedMappingTest, EdgesAndOutOfRangeValues) {
  // clang-format off
  struct Case {
    int n, extent, pixel;
  } cases[] = {
      {0, 1920, 0},      {65535, 1920, 1919}, {-5, 1920, 0}, {70000, 1920, 1919},
      {65535, 1, 0},     {12345, 0, 0},
  };
  // clang-format on
  for (const Case& k : cases) {
    EXPECT_EQ(NormalisedToPixel(k.n, k.extent), k.pixel) << k.n << " of " << k.extent;
  }
}

}  // namespace
}  // namespace vz
