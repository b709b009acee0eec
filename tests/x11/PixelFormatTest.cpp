#include <gtest/gtest.h>

#include <vector>

#include "platform/x11/PixelFormat.h"

namespace vz::x11 {
namespace {

// Two pixels, pure red then (0x10, 0x20, 0x30), in the server layouts the
// capture code may meet; each must come out as the same Bitmap pixels.
TEST(PixelFormatTest, ServerLayoutsBecomeBgrxWithZeroTopByte) {
  struct Case {
    const char* name;
    PixelFormat format;
    std::vector<uint8_t> row;
    Colour second;  // 16-bit formats lose low bits
  } cases[] = {
      {"32-bit BGRX with junk in the top byte",
       {32, 32, false, 0xFF0000, 0x00FF00, 0x0000FF},
       {0x00, 0x00, 0xFF, 0xAB, 0x30, 0x20, 0x10, 0xFF},
       MakeColour(0x10, 0x20, 0x30)},
      {"32-bit big-endian XRGB",
       {32, 32, true, 0xFF0000, 0x00FF00, 0x0000FF},
       {0x00, 0xFF, 0x00, 0x00, 0x00, 0x10, 0x20, 0x30},
       MakeColour(0x10, 0x20, 0x30)},
      {"24-bit packed, row padded to 32 bits",
       {24, 32, false, 0xFF0000, 0x00FF00, 0x0000FF},
       {0x00, 0x00, 0xFF, 0x30, 0x20, 0x10, 0x00, 0x00},
       MakeColour(0x10, 0x20, 0x30)},
      {"16-bit RGB565",
       {16, 32, false, 0xF800, 0x07E0, 0x001F},
       {0x00, 0xF8, 0x06, 0x11},  // 0xF800, then 0x1106: r=2 g=8 b=6
       MakeColour(16, 32, 49)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Bitmap dst(4, 2);
    ASSERT_TRUE(CopyToBitmap(k.format, k.row.data(), k.row.size(), 2, 1, dst, 1, 1));
    EXPECT_EQ(dst.GetPixel(1, 1), MakeColour(0xFF, 0, 0));
    EXPECT_EQ(dst.GetPixel(2, 1), k.second);
    EXPECT_EQ(dst.GetPixel(0, 1), 0u) << "outside the target stays untouched";
    for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.Row(1)[x * 4 + 3], 0) << x;
  }
}

TEST(PixelFormatTest, RefusesShortDataAndUnknownDepths) {
  Bitmap dst(4, 4);
  const std::vector<uint8_t> data(4 * 4 * 4 - 1, 0x55);
  const PixelFormat bgrx;
  EXPECT_FALSE(CopyToBitmap(bgrx, data.data(), data.size(), 4, 4, dst, 0, 0));
  PixelFormat eightBit;
  eightBit.bitsPerPixel = 8;
  EXPECT_FALSE(CopyToBitmap(eightBit, data.data(), data.size(), 2, 2, dst, 0, 0));
  EXPECT_EQ(dst.GetPixel(0, 0), 0u);
}

}  // namespace
}  // namespace vz::x11
