#include <gtest/gtest.h>

#include "platform/Bitmap.h"

#include <memory>
#include <utility>

namespace vz {
namespace {

TEST(Bitmap, RefusesSizesThatCannotBeAPicture) {
  struct Case {
    int w, h;
  };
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

// A capture keeps whatever the frame buffer held in the unused byte.
TEST(Bitmap, EqualityComparesColoursAndIgnoresTheUnusedByte) {
  struct Case {
    const char* name;
    Point at;        // the pixel changed in the second picture
    uint8_t unused;  // its unused byte
    Colour colour;   // its colour
    bool equal;
  };
  const Case cases[] = {
      {"unused byte set", {0, 0}, 0xFF, MakeColour(9, 8, 7), true},
      {"unused byte set at the row's end", {4, 2}, 0x01, MakeColour(9, 8, 7), true},
      {"colour differs as well", {2, 1}, 0x80, MakeColour(9, 8, 6), false},
      {"colour differs alone", {4, 2}, 0, MakeColour(10, 8, 7), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap a(5, 3);
    a.Fill(MakeColour(9, 8, 7));
    Bitmap b = a.Clone();
    // Every other pixel of the second picture has a set unused byte too, so
    // a row differing only there is never taken for a row alike.
    for (int x = 0; x < 5; x += 2) b.Row(1)[x * 4 + 3] = 0x5A;
    b.SetPixel(c.at.x, c.at.y, c.colour);
    b.Row(c.at.y)[c.at.x * 4 + 3] = c.unused;
    EXPECT_EQ(a == b, c.equal);
    EXPECT_EQ(b == a, c.equal);
  }
}

// Rows 5 pixels apart holding a 3x2 picture, the gap between them filled
// with junk: what a producer lending its memory may hand over.
TEST(Bitmap, PictureOverLentMemoryKeepsItAndReadsOnlyItsRows) {
  constexpr int kStride = 5 * 4;
  bool released = false;
  std::shared_ptr<uint8_t> memory(new uint8_t[kStride * 2], [&released](uint8_t* p) {
    released = true;
    delete[] p;
  });
  for (int i = 0; i < kStride * 2; ++i) memory.get()[i] = 0xEE;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      uint8_t* p = memory.get() + y * kStride + x * 4;
      p[0] = static_cast<uint8_t>(x), p[1] = static_cast<uint8_t>(y), p[2] = 9, p[3] = 0;
    }

  EXPECT_TRUE(Bitmap::Over(3, 2, 3 * 4 - 1, memory).IsEmpty()) << "rows overlapping";
  EXPECT_TRUE(Bitmap::Over(3, 2, kStride, nullptr).IsEmpty());
  EXPECT_TRUE(Bitmap::Over(0, 2, kStride, memory).IsEmpty());

  Bitmap lent = Bitmap::Over(3, 2, kStride, std::move(memory));
  ASSERT_EQ(lent.Dimensions(), (Size{3, 2}));
  EXPECT_EQ(lent.Stride(), kStride);
  EXPECT_EQ(lent.GetPixel(2, 1), MakeColour(9, 1, 2));

  Bitmap copy = lent.Clone();
  EXPECT_EQ(copy.Stride(), 3 * 4);
  EXPECT_TRUE(copy == lent);

  Bitmap moved = std::move(lent);
  EXPECT_TRUE(lent.IsEmpty()) << "a moved-from picture is empty";  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(lent.Data(), nullptr);                                 // NOLINT(bugprone-use-after-move)
  EXPECT_FALSE(released) << "the picture holds the memory";
  EXPECT_EQ(moved.GetPixel(1, 0), MakeColour(9, 0, 1));
  moved = Bitmap();
  EXPECT_TRUE(released) << "the last holder lets go";
  EXPECT_EQ(copy.GetPixel(2, 1), MakeColour(9, 1, 2)) << "a clone owns its pixels";
}

}  // namespace
}  // namespace vz
