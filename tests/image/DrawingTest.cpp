/*
 * Checks drawing with white as the transparent colour, and cutting tiles out of a resource sheet.
 * The drawing tests paint onto a flat ground and compare the whole target with a picture built by
 * hand, so stray pixels show as well as missing ones. The tile test registers its own sheet under
 * a resource number before it cuts from it.
 */
#include <gtest/gtest.h>

#include "image/CTransBmp.h"
#include "image/Drawing.h"
#include "image/ResourceBitmap.h"
#include "tests/image/ResourceOverride.h"

namespace vz {
namespace {

constexpr Colour kWhite = 0x00FFFFFF;
// One step from white in a single channel, so a match with any tolerance would wrongly treat it as
// transparent.
constexpr Colour kNearWhite = 0x00FFFFFE;  // red 254, green and blue 255
// Three different channel values, neither white nor black, so an untouched pixel cannot pass for a
// drawn or masked one.
constexpr Colour kGround = 0x00302010;

Bitmap Filled(int w, int h, Colour c) {
  Bitmap b(w, h);
  b.Fill(c);
  return b;
}

TEST(CTransBmpTest, WhiteIsTransparentAndEverythingElseDrawn) {
  Bitmap picture = Filled(3, 2, kWhite);
  picture.SetPixel(0, 0, kNearWhite);
  picture.SetPixel(2, 1, MakeColour(1, 2, 3));
  const CTransBmp trans(std::move(picture));

  Bitmap target = Filled(6, 5, kGround);
  trans.DrawTransparent(&target, 2, 1);
  Bitmap expected = Filled(6, 5, kGround);
  expected.SetPixel(2, 1, kNearWhite);
  // Picture pixel (2, 1) drawn at offset (2, 1) lands on (4, 2).
  expected.SetPixel(4, 2, MakeColour(1, 2, 3));
  EXPECT_EQ(target, expected);
}

TEST(CTransBmpTest, AllWhiteDrawsNothingAndNoWhiteDrawsOpaque) {
  Bitmap target = Filled(4, 4, kGround);
  CTransBmp(Filled(4, 4, kWhite)).DrawTransparent(&target, 0, 0);
  EXPECT_EQ(target, Filled(4, 4, kGround));

  CTransBmp(Filled(2, 2, kNearWhite)).DrawTransparent(&target, 1, 1);
  Bitmap expected = Filled(4, 4, kGround);
  // FillRect leaves right and bottom out, so this covers the 2 x 2 pixels from (1, 1) to (2, 2).
  expected.FillRect({1, 1, 3, 3}, kNearWhite);
  EXPECT_EQ(target, expected);
}

TEST(CTransBmpTest, DrawingIsClippedToTheTarget) {
  const CTransBmp trans(Filled(3, 3, MakeColour(9, 9, 9)));
  // The first two offsets leave one visible pixel each, (0, 0) and (3, 3); the other two miss the
  // target entirely.
  for (const Point& at : {Point{-2, -2}, Point{3, 3}, Point{-100, 0}, Point{1000000, -1000000}}) {
    Bitmap target = Filled(4, 4, kGround);
    trans.DrawTransparent(&target, at.x, at.y);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) {
        const bool covered = x >= at.x && x < at.x + 3 && y >= at.y && y < at.y + 3;
        EXPECT_EQ(target.GetPixel(x, y), covered ? MakeColour(9, 9, 9) : kGround);
      }
  }
  trans.DrawTransparent(nullptr, 0, 0);  // no target: nothing to draw on
  Bitmap target = Filled(2, 2, kGround);
  // A default-made CTransBmp has no picture, and drawing it leaves the target as it was.
  CTransBmp().DrawTransparent(&target, 0, 0);
  EXPECT_EQ(target, Filled(2, 2, kGround));
}

TEST(CTransBmpTest, MaskIsWhiteExactlyWhereThePictureIsWhite) {
  Bitmap picture = Filled(2, 2, kWhite);
  picture.SetPixel(1, 0, kNearWhite);
  picture.SetPixel(0, 1, 0);
  const Bitmap mask = CTransBmp(std::move(picture)).MakeMask();
  Bitmap expected = Filled(2, 2, kWhite);
  expected.SetPixel(1, 0, 0);
  expected.SetPixel(0, 1, 0);
  EXPECT_EQ(mask, expected);
  EXPECT_EQ(CTransBmp(Filled(5, 3, 0)).GetSize(), (Size{5, 3}));
}

TEST(CutResourceTileTest, CutsInclusiveTilesOfTheSheet) {
  // A 128 x 32 sheet of 16 x 16 tiles; tile i is filled with shade i and
  // has a darker top-left pixel.
  Bitmap sheet(128, 32);
  // Eight tiles to a row: tile 13 starts at (80, 16) with corner shade 130 and body shade 135. The
  // highest shade, 10 * 15 + 5 = 155, still fits in a byte.
  for (int i = 0; i < 16; ++i) {
    const int x = (i % 8) * 16, y = (i / 8) * 16;
    sheet.FillRect({x, y, x + 16, y + 16}, MakeColour(static_cast<uint8_t>(10 * i + 5), 0, 0));
    sheet.SetPixel(x, y, MakeColour(static_cast<uint8_t>(10 * i), 0, 0));
  }
  test::ResourceOverride resources;
  resources.Add(167, sheet);

  const Bitmap second = CutResourceTile(16, 0, 31, 15, 167);
  Bitmap expected = Filled(16, 16, MakeColour(15, 0, 0));
  expected.SetPixel(0, 0, MakeColour(10, 0, 0));
  EXPECT_EQ(second, expected);

  const int i = 13;
  const Bitmap tile = CutResourceTile((i % 8) * 16, (i / 8) * 16, (i % 8) * 16 + 15, (i / 8) * 16 + 15, 167);
  EXPECT_EQ(tile.GetPixel(0, 0), MakeColour(130, 0, 0));
  EXPECT_EQ(tile.GetPixel(15, 15), MakeColour(135, 0, 0));

  // Past the sheet's edge the tile is black.
  const Bitmap edge = CutResourceTile(120, 24, 135, 39, 167);
  EXPECT_EQ(edge.Dimensions(), (Size{16, 16}));
  // The sheet ends at 128 x 32, so tile pixel (7, 7) is its last pixel, (127, 31), in tile 15.
  // Pixel (8, 8) would be (128, 32), already outside.
  EXPECT_EQ(edge.GetPixel(7, 7), MakeColour(155, 0, 0));
  EXPECT_EQ(edge.GetPixel(8, 8), 0u);

  // A number with no resource gives an empty picture, not a black tile of the requested size.
  EXPECT_TRUE(CutResourceTile(0, 0, 15, 15, 987654).IsEmpty());
}

}  // namespace
}  // namespace vz
