/*
 * Checks the integer geometry helpers against values worked out by hand: distance, point equality,
 * and moving, rebasing and growing rectangles. The tests share no state, but the last one resizes
 * a single rectangle twice in place.
 */
#include "image/GeometryHelpers.h"

#include <cmath>

#include <gtest/gtest.h>

namespace vz {
namespace {

TEST(GeometryHelpersTest, DistanceIsEuclidean) {
  struct Case {
    int x1, y1, x2, y2;
    float expected;
  } cases[] = {
      {0, 0, 3, 4, 5.0f},
      {3, 4, 0, 0, 5.0f},
      {-1, -1, 2, 3, 5.0f},
      {7, 7, 7, 7, 0.0f},
      {0, 0, 1, 1, static_cast<float>(std::sqrt(2.0))},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(Distance(c.x1, c.y1, c.x2, c.y2), c.expected);
}

TEST(GeometryHelpersTest, DistanceSumWrapsIn32BitsWithoutUndefinedBehaviour) {
  // 46341^2 no longer fits a signed 32-bit sum; it wraps negative.
  EXPECT_TRUE(std::isnan(Distance(0, 0, 46341, 0)));
  // 46340^2 is 2147395600, just below 2^31, so this is the longest distance along one axis before
  // the wrap.
  EXPECT_FLOAT_EQ(Distance(0, 0, 46340, 0), 46340.0f);
}

TEST(GeometryHelpersTest, PointsEqualComparesBothCoordinates) {
  EXPECT_TRUE(PointsEqual(3, 4, 3, 4));
  EXPECT_FALSE(PointsEqual(3, 4, 4, 3));
  EXPECT_FALSE(PointsEqual(3, 4, 3, 5));
}

TEST(GeometryHelpersTest, RectangleArithmetic) {
  EXPECT_EQ(OffsetRectX({1, 2, 3, 4}, 10), (Rect{11, 2, 13, 4}));
  EXPECT_EQ(OffsetRectY({1, 2, 3, 4}, -10), (Rect{1, -8, 3, -6}));
  EXPECT_EQ(RectToOrigin({10, 20, 30, 50}), (Rect{0, 0, 20, 30}));
  // The size survives negative corners: 5 - (-5) = 10 and 6 - (-6) = 12.
  EXPECT_EQ(RectToOrigin({-5, -6, 5, 6}), (Rect{0, 0, 10, 12}));
  Rect r{10, 20, 30, 50};
  InflateRectBy(r, 2);
  EXPECT_EQ(r, (Rect{8, 18, 32, 52}));
  // A negative amount shrinks the already grown rectangle: 8 + 3 = 11 on the left, 32 - 3 = 29 on
  // the right.
  InflateRectBy(r, -3);
  EXPECT_EQ(r, (Rect{11, 21, 29, 49}));
}

}  // namespace
}  // namespace vz
