/*
 * Checks an image held as one memory block of header, colour table and padded rows. Pictures come
 * in through LoadFromBitmap or pixel by pixel after Create, and ToDibSection turns them back into
 * a Bitmap. Stored rows run bottom-up, so the tests flip y when they compare with a picture. The
 * ownership tests cover who may free the block after borrowing, moving or a failed call.
 */
#include "image/CxImage.h"

#include <gtest/gtest.h>

#include "image/CxImageBMP.h"

namespace vz {
namespace {

// A picture whose every pixel is distinct, so row order and channel order
// mistakes show.
Bitmap Numbered(int w, int h) {
  // Red ends in 1 and green in 2, so swapped channels cannot agree by chance: pixel (1, 2) is red
  // 11, green 22, blue 200. Sizes must stay small enough for 10 * x + 1 and 10 * y + 2 to fit in a
  // byte.
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.SetPixel(x, y, MakeColour(static_cast<uint8_t>(10 * x + 1), static_cast<uint8_t>(10 * y + 2), 200));
  return b;
}

// The quad holds blue first and red third. Its last byte must be 0 to equal what ReadPixel
// returns.
RgbQuad Quad(Colour c) { return {BlueOf(c), GreenOf(c), RedOf(c), 0}; }

// Depths without a format of their own move to another: 0 becomes 1, 2 becomes 4, and 16, 32 and
// 99 become 24. Rows are padded to four bytes, so 33 pixels at 1 bit need 5 bytes and take 8.
TEST(CxImageTest, CreateChoosesDepthTableAndStride) {
  struct Case {
    uint32_t width, requested, bits, colours, stride;
  };
  // clang-format off
  const Case cases[] = {
      {5, 0, 1, 2, 4},     {33, 1, 1, 2, 8},    {5, 2, 4, 16, 4},    {9, 4, 4, 16, 8},
      {5, 8, 8, 256, 8},   {5, 16, 24, 0, 16},  {5, 24, 24, 0, 16},  {5, 32, 24, 0, 16},
      {4, 24, 24, 0, 12},  {1, 99, 24, 0, 4},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "width " << c.width << " depth " << c.requested);
    CxImage image;
    ASSERT_NE(image.Create(c.width, 3, c.requested), nullptr);
    EXPECT_EQ(image.BitsPerPixel(), c.bits);
    EXPECT_EQ(image.Header().clrUsed, c.colours);
    EXPECT_EQ(image.IsPaletted(), c.colours != 0);
    EXPECT_EQ(image.Stride(), c.stride);
    EXPECT_EQ(image.Header().sizeImage, c.stride * 3);
    // For width 5 at depth 8 this is 40 + 4 * 256 + 8 * 3 = 1088 bytes.
    EXPECT_EQ(image.BlockSize(), 40 + 4 * c.colours + c.stride * 3);
    EXPECT_EQ(image.Header().xPelsPerMeter, 3780);
    EXPECT_EQ(image.Row(1) - image.Row(0), static_cast<ptrdiff_t>(c.stride));
    EXPECT_EQ(image.Row(0) - image.Block(), static_cast<ptrdiff_t>(40 + 4 * c.colours));
    EXPECT_EQ(image.Row(3), nullptr);
  }
}

TEST(CxImageTest, CreateRefusesZeroAndOversizedDimensions) {
  struct Case {
    uint32_t width, height;
    const char* error;
  };
  // The large cases guard the size arithmetic. In 32 bits, 0xFFFFFFFF * 24 + 31 wraps to 7, so a
  // row size rounded from it would come out as 0 and the request would look tiny.
  const Case cases[] = {
      {0, 5, "CxImage::Create : width and height must be greater than zero"},
      {5, 0, "CxImage::Create : width and height must be greater than zero"},
      {100000, 100000, "CxImage::Create can't allocate memory"},
      {0xFFFFFFFFu, 2, "CxImage::Create can't allocate memory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    CxImage image;
    // A valid image comes first, so that the refused call has a block to give up.
    ASSERT_NE(image.Create(2, 2, 24), nullptr);
    EXPECT_EQ(image.Create(c.width, c.height, 24), nullptr);
    EXPECT_EQ(image.LastError(), c.error);
    // The old block is gone too: the image reads as empty.
    EXPECT_FALSE(image.IsValid());
    EXPECT_EQ(image.Width(), 0u);
    EXPECT_EQ(image.Row(0), nullptr);
  }
}

TEST(CxImageTest, LoadFromBitmapStoresBottomUpBgrRows) {
  const Bitmap picture = Numbered(5, 3);
  CxImage image;
  ASSERT_TRUE(image.LoadFromBitmap(picture));
  EXPECT_EQ(image.BitsPerPixel(), 24u);
  EXPECT_EQ(image.Stride(), 16u);
  // Stored row 0 is the bottom picture row, pixels as blue, green, red.
  const uint8_t* bottom = image.Row(0);
  EXPECT_EQ(bottom[3 * 1 + 0], 200);  // blue of (1, 2)
  EXPECT_EQ(bottom[3 * 1 + 1], 22);   // green
  EXPECT_EQ(bottom[3 * 1 + 2], 11);   // red
  // Picture row y is stored row 2 - y in a picture three rows high.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(image.ReadPixel(x, 2 - y), Quad(picture.GetPixel(x, y)));
  EXPECT_EQ(image.ToDibSection(), picture);
}

TEST(CxImageTest, LoadFromEmptyBitmapFailsAndEmptiesTheImage) {
  CxImage image;
  ASSERT_TRUE(image.LoadFromBitmap(Numbered(2, 2)));
  EXPECT_FALSE(image.LoadFromBitmap(Bitmap()));
  EXPECT_FALSE(image.IsValid());
  EXPECT_EQ(image.Height(), 0u);
  EXPECT_EQ(image.Row(0), nullptr);
  EXPECT_TRUE(image.ToDibSection().IsEmpty());
  EXPECT_EQ(image.ReadPixel(0, 0), RgbQuad{});
}

TEST(CxImageTest, ReadPixelOutsideGivesTheBottomLeftPixel) {
  CxImage image;
  ASSERT_TRUE(image.LoadFromBitmap(Numbered(5, 3)));
  const RgbQuad bottomLeft = image.ReadPixel(0, 0);
  // ReadPixel counts y from the bottom, so (0, 0) is picture pixel (0, 2): red 1, green 10 * 2 + 2
  // = 22.
  EXPECT_EQ(bottomLeft, Quad(MakeColour(1, 22, 200)));
  const std::pair<int64_t, int64_t> outside[] = {{-1, 0}, {5, 0}, {0, 3}, {0, -1}, {1000000, -1000000}};
  for (auto [x, y] : outside) EXPECT_EQ(image.ReadPixel(x, y), bottomLeft) << x << "," << y;
}

TEST(CxImageTest, PaletteWriteStoresNearestEntryPackedAsInBmp) {
  struct Case {
    uint32_t depth;
    uint32_t x;
    size_t byte;
    uint8_t expected;  // byte after writing entry 1 at x into a zeroed row
  };
  // The leftmost pixel takes the highest bits of a byte. At depth 4, x = 0 fills the upper half
  // (0x10) and x = 1 the lower (0x01); at depth 1, x = 9 is the second bit from the top of byte 1,
  // 0x40.
  const Case cases[] = {
      {8, 2, 2, 0x01}, {4, 0, 0, 0x10}, {4, 1, 0, 0x01}, {1, 0, 0, 0x80}, {1, 9, 1, 0x40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "depth " << c.depth << " x " << c.x);
    CxImage image;
    ASSERT_NE(image.Create(12, 1, c.depth), nullptr);
    image.SetPaletteColour(1, {255, 255, 255, 0});
    image.WritePixel(c.x, 0, MakeColour(250, 240, 230));  // nearer white than black
    EXPECT_EQ(image.Row(0)[c.byte], c.expected);
    EXPECT_EQ(image.ReadPixel(c.x, 0), (RgbQuad{255, 255, 255, 0}));
    // The neighbour must still read as entry 0, black: a packed write may change just its own
    // bits, not the whole byte.
    EXPECT_EQ(image.ReadPixel(c.x + 1, 0), RgbQuad{});
    EXPECT_EQ(image.ToDibSection().GetPixel(static_cast<int>(c.x), 0), MakeColour(255, 255, 255));
  }
}

TEST(CxImageTest, PaletteNearestEntryRules) {
  CxImage image;
  ASSERT_NE(image.Create(4, 1, 8), nullptr);
  // Entry 0 black; 3 and 5 are both red; 7 and 8 are equally near to grey 100.
  image.SetPaletteColour(3, {0, 0, 255, 0});
  image.SetPaletteColour(5, {0, 0, 255, 0});
  image.SetPaletteColour(7, {90, 90, 90, 0});
  image.SetPaletteColour(8, {110, 110, 110, 0});
  // White is far from the colours written below, so these entries cannot win or tie.
  for (uint32_t i = 9; i < 256; ++i) image.SetPaletteColour(i, {255, 255, 255, 0});
  image.WritePixel(0, 0, MakeColour(255, 0, 0));
  // Entries 7 and 8 are both 10 away in each channel, so the lower index decides.
  image.WritePixel(1, 0, MakeColour(100, 100, 100));
  image.WritePixel(2, 0, MakeColour(250, 10, 10));
  EXPECT_EQ(image.Row(0)[0], 3);  // first exact entry
  EXPECT_EQ(image.Row(0)[1], 7);  // first of the tied nearest
  EXPECT_EQ(image.Row(0)[2], 3);
  // A changed table is honoured even for the colour written last.
  image.SetPaletteColour(3, {0, 255, 0, 0});
  // The same colour was stored as 3 a moment ago. Entry 3 is now green, which leaves 5 as the
  // nearest red; a remembered answer would wrongly give 3 again.
  image.WritePixel(3, 0, MakeColour(250, 10, 10));
  EXPECT_EQ(image.Row(0)[3], 5);
}

TEST(CxImageTest, WritesOutsideOrWithoutBlockAreIgnored) {
  CxImage empty;
  empty.WritePixel(0, 0, 0xFFFFFF);
  EXPECT_FALSE(empty.IsValid());
  CxImage image;
  ASSERT_TRUE(image.LoadFromBitmap(Bitmap(2, 2)));
  // The picture starts black, so a white write that landed inside would show. 2 is the first
  // column or row past the edge.
  for (auto [x, y] : {std::pair{-1, 0}, {2, 0}, {0, 2}, {0, -1}}) image.WritePixel(x, y, 0xFFFFFF);
  EXPECT_EQ(image.ToDibSection(), Bitmap(2, 2));
}

TEST(CxImageTest, GhostSharesTheBlockAndNeverFreesIt) {
  CxImage owner;
  ASSERT_TRUE(owner.LoadFromBitmap(Numbered(3, 2)));
  {
    CxImageBMP ghost;
    ghost.BorrowFrom(owner);
    EXPECT_TRUE(ghost.IsGhost());
    EXPECT_EQ(ghost.Block(), owner.Block());
    EXPECT_EQ(ghost.Width(), 3u);
    // A ghost refuses both Destroy and Create, since either would release or replace a block that
    // belongs to the owner. It stays valid after the refusals.
    EXPECT_FALSE(ghost.Destroy());
    EXPECT_EQ(ghost.Create(1, 1, 24), nullptr);
    EXPECT_TRUE(ghost.IsValid());
  }
  // The owner's block survived the ghost (a double free would trip ASan).
  EXPECT_EQ(owner.ToDibSection(), Numbered(3, 2));
  EXPECT_TRUE(owner.Destroy());
}

TEST(CxImageTest, MoveTransfersTheBlock) {
  CxImage a;
  ASSERT_TRUE(a.LoadFromBitmap(Numbered(3, 2)));
  CxImage b = std::move(a);
  // The source must give up its block, or both destructors would free it.
  EXPECT_FALSE(a.IsValid());  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(b.ToDibSection(), Numbered(3, 2));
}

}  // namespace
}  // namespace vz
