#include <gtest/gtest.h>

#include "platform/Bitmap.h"

namespace vz {
namespace {

TEST(Bitmap, RefusesSizesThatCannotBeAPicture) {
  struct Case { int w, h; };
  for (Case c : {Case{0, 5}, Case{5, 0}, Case{-1, 5}, Case{1 << 16, 1 << 16}}) {
    Bitmap b(c.w, c.h);
    EXPECT_TRUE(b.IsEmpty()) << c.w << "x" << c.h;
    EXPECT_EQ(b.GetPixel(0, 0), 0u);
  }
}

TEST(Bitmap, StoresPixelsInBlueGreenRedOrderAndReadsBlackOutside) {
  Bitmap b(3, 2);
  ASSERT_FALSE(b.IsEmpty());
  EXPECT_GE(b.Stride(), 3 * 4);
  b.SetPixel(2, 1, MakeColour(10, 20, 30));
  const uint8_t* p = b.Row(1) + 2 * 4;
  EXPECT_EQ(p[0], 30);
  EXPECT_EQ(p[1], 20);
  EXPECT_EQ(p[2], 10);
  EXPECT_EQ(b.GetPixel(2, 1), MakeColour(10, 20, 30));
  b.SetPixel(3, 0, MakeColour(1, 1, 1));  // outside: ignored
  EXPECT_EQ(b.GetPixel(3, 0), 0u);
  EXPECT_EQ(b.GetPixel(-1, -1), 0u);
}

TEST(Bitmap, CloneIsIndependentAndEqual) {
  Bitmap a(4, 4);
  a.FillRect({1, 1, 3, 3}, MakeColour(255, 0, 0));
  Bitmap b = a.Clone();
  EXPECT_TRUE(a == b);
  b.SetPixel(0, 0, MakeColour(0, 0, 1));
  EXPECT_FALSE(a == b);
  EXPECT_EQ(a.GetPixel(2, 2), MakeColour(255, 0, 0));
  EXPECT_EQ(a.GetPixel(3, 3), 0u);
}

}  // namespace
}  // namespace vz
