/*
 * Paints the letter tiles, the sheet that gathers them and the hint marker on in-memory canvases.
 * DrawGlyphSheet calls DrawLetterTile for each letter and once more for '?', pasting every tile
 * into the cell its tile number gives. Sheet and marker are then turned into bitmaps against the
 * same board colour and returned with their picture number and description.
 */
#include <cctype>
#include <string>

#include "tools/artgen/Artwork.h"
#include "tools/artgen/Theme.h"

namespace vz::art {
namespace {

using namespace theme;

// The board colour around the letter row, which the tiles' soft edges blend
// into; everything outside a tile is pure white (transparent when drawn).
constexpr Rgba kBoardUnderTiles = Hex(0x183E26);

}  // namespace

// Layers are painted back to front, so the order of the fills matters: shadow, dark rim, lighter
// face, highlight, then the letter.
Canvas DrawLetterTile(const Fonts& fonts, char letter) {
  Canvas c(kTileSize, kTileSize);
  const float s = static_cast<float>(kTileSize);
  c.FillRoundRect(0.5f, 1.0f, s - 0.5f, s, 3, Solid(WithAlpha(Hex(0x000000), 0.45f)));
  c.FillRoundRect(0.5f, 0, s - 0.5f, s - 1, 3, Solid(kWoodDark));
  c.FillRoundRect(1.5f, 1, s - 1.5f, s - 2, 2, VerticalGradient(1, kWoodLight, s - 2, kWood));
  c.FillRoundRect(2, 1, s - 2, 2, 0.5f, Solid(WithAlpha(kWhite, 0.55f)));
  // toupper is undefined for negative values, hence the unsigned char cast; '?' comes through
  // unchanged.
  const char text[2] = {static_cast<char>(std::toupper(static_cast<unsigned char>(letter))), 0};
  fonts.bold.DrawCentred(c, s / 2, (s - 1) / 2, text, 11, kInk);
  return c;
}

Picture DrawGlyphSheet(const Fonts& fonts) {
  // Whole division: a tile count that is no multiple of the column count would lose its last,
  // partial row.
  const int rows = kGlyphTiles / kGlyphColumns;
  Canvas sheet(kGlyphColumns * kTileSize, rows * kTileSize);
  for (int letter = 0; letter < 26; ++letter) {
    // The remainder picks the column and the quotient the row: with 8 columns, tile 10 would go to
    // column 2, row 1.
    const int tile = kLetterTile[letter];
    sheet.Draw(DrawLetterTile(fonts, static_cast<char>('a' + letter)), (tile % kGlyphColumns) * kTileSize,
               (tile / kGlyphColumns) * kTileSize);
  }
  sheet.Draw(DrawLetterTile(fonts, '?'), (kOtherCharacterTile % kGlyphColumns) * kTileSize,
             (kOtherCharacterTile / kGlyphColumns) * kTileSize);
  return {167, "glyph sheet: letter tiles a-z by the tile table, '?' in tile 55, the rest unused",
          sheet.ToTransparentWhiteBitmap(kBoardUnderTiles)};
}

Picture DrawMarker() {
  Canvas c(kMarkerSize.width, kMarkerSize.height);
  // A gold arrow pointing down at the tile or element about to be clicked.
  const PointF arrow[] = {{5.5f, 0.5f}, {10.5f, 0.5f}, {10.5f, 5}, {14.5f, 5}, {8, 11.5f}, {1.5f, 5}, {5.5f, 5}};
  c.FillPolygon(arrow, Solid(Hex(0x3A2008)));
  // Lies about one pixel inside the dark arrow, which stays visible as an outline; drawn first, it
  // would be covered.
  const PointF inner[] = {{6.7f, 1.6f}, {9.3f, 1.6f}, {9.3f, 6.1f}, {11.9f, 6.1f}, {8, 10}, {4.1f, 6.1f}, {6.7f, 6.1f}};
  c.FillPolygon(inner, VerticalGradient(1, Hex(0xFFE58A), 10, Hex(0xF0A818)));
  return {158, "hint marker, drawn 12 pixels above the place to click", c.ToTransparentWhiteBitmap(kBoardUnderTiles)};
}

}  // namespace vz::art
