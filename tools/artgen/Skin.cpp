/*
 * Paints the main dialog's background as layers on one canvas. DrawSkin lays the felt first and
 * then calls the helpers, which draw straight onto the skin at places taken from the theme. Their
 * order matters: the mark needs the board under it, and the list frame, starting at row 78, covers
 * the board's lowest rim. Felt and Wood return paints that compute a colour per position, with
 * Grain keeping the result repeatable.
 */
#include <cmath>
#include <string>

#include "tools/artgen/Artwork.h"
#include "tools/artgen/Texture.h"
#include "tools/artgen/Theme.h"

namespace vz::art {
namespace {

using namespace theme;

// Felt: the body gradient with a faint per-pixel fleck.
Paint Felt(float y0, Rgba top, float y1, Rgba bottom, uint32_t seed, float strength) {
  const Paint base = VerticalGradient(y0, top, y1, bottom);
  // Capturing by value lets the paint outlive this call. Grain of -0.5 at strength 0.03 darkens by
  // 0.015; a positive value lightens.
  return [=](float x, float y) {
    const float n = Grain(static_cast<int>(x), static_cast<int>(y), seed) * strength;
    return n >= 0 ? Lighter(base(x, y), n) : Darker(base(x, y), -n);
  };
}

// Horizontal wood grain: slow waves of darker lines along the board.
Paint Wood(float y0, Rgba top, float y1, Rgba bottom, float strength) {
  const Paint base = VerticalGradient(y0, top, y1, bottom);
  return [=](float x, float y) {
    // The y term repeats about every 3.7 rows, giving the lines; the two slow x terms shift its
    // phase, so the lines bend along the board.
    const float wave = std::sin(y * 1.7f + std::sin(x * 0.045f) * 2.2f + std::sin(x * 0.013f + 1.3f) * 3.0f);
    const float fleck = Grain(static_cast<int>(x), static_cast<int>(y), 7) * 0.25f;
    // The wave is mapped from -1..1 to 0..1 before the fleck is added: at strength 0.12, wave 1
    // and fleck 0.1 darken by 0.132.
    return Darker(base(x, y), strength * (0.5f + 0.5f * wave + fleck));
  };
}

void DrawDisplayBoard(Canvas& skin) {
  // One pixel beyond kDisplay on each side, so the rim stays outside the area the tiles use.
  const float x0 = kDisplay.left - 1.0f, y0 = kDisplay.top - 1.0f;
  const float x1 = kDisplay.right + 1.0f, y1 = kDisplay.bottom + 1.0f;
  // A sunken board: a light lip below, a dark rim and an inner shadow.
  skin.FillRoundRect(x0, y0 + 1, x1, y1 + 1, 6, Solid(WithAlpha(kWhite, 0.12f)));
  skin.FillRoundRect(x0, y0, x1, y1, 6, Solid(Hex(0x0C2114)));
  skin.FillRoundRect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, 5, Felt(y0, kBoardTop, y1, kBoardBottom, 3, 0.025f));
  for (int i = 0; i < 3; ++i) {
    // Only the top edge moves down with i, so the shade fades below it in steps of 0.16, 0.11 and
    // 0.06.
    skin.StrokeRoundRect(x0 + 1, y0 + 1 + i, x1 - 1, y1 - 1, 5, 1, Solid(WithAlpha(Hex(0x000000), 0.16f - 0.05f * i)));
  }
  // Six faint slots where the letter tiles land.
  for (int i = 0; i < 6; ++i) {
    const Point p = LetterPlace(i);
    const float sx = static_cast<float>(kDisplay.left + p.x), sy = static_cast<float>(kDisplay.top + p.y);
    // The first tile lands at (38, 35); its slot reaches one pixel further all round, from (37,
    // 34) to (55, 52).
    skin.FillRoundRect(sx - 1, sy - 1, sx + kTileSize + 1, sy + kTileSize + 1, 3.5f,
                       Solid(WithAlpha(Hex(0x000000), 0.18f)));
    skin.FillRoundRect(sx - 1, sy + kTileSize, sx + kTileSize + 1, sy + kTileSize + 1.5f, 1,
                       Solid(WithAlpha(kWhite, 0.06f)));
  }
}

// The product name pressed faintly into the board below the letter row, so
// an empty display still looks finished.
void DrawBoardMark(Canvas& skin, const Fonts& fonts) {
  const char* mark = "VEXLE ZINDY";
  const int size = 9, tracking = 2;
  int width = 0;
  // Letters are measured one by one, as they are drawn below, so no kerning enters and the sum
  // matches the drawn width. The gap after the last letter is taken off again.
  for (const char* p = mark; *p; ++p) width += fonts.bold.Measure(std::string(1, *p), size).width + tracking;
  width -= tracking;
  int x = (kDisplay.left + kDisplay.right - width) / 2;
  const int baseline = kDisplay.bottom - 9;
  for (const char* p = mark; *p; ++p) {
    const std::string letter(1, *p);
    // The light copy one row lower goes first; the dark letter over it then looks pressed in.
    fonts.bold.Draw(skin, x, baseline + 1, letter, size, WithAlpha(kWhite, 0.09f));
    fonts.bold.Draw(skin, x, baseline, letter, size, WithAlpha(Hex(0x000000), 0.4f));
    x += fonts.bold.Measure(letter, size).width + tracking;
  }
}

void DrawListFrame(Canvas& skin) {
  // One wooden frame holds the order buttons and the word list beneath.
  const float x0 = kOrderStrip.left - 2.0f, y0 = kOrderStrip.top - 2.0f;
  const float x1 = kWordList.right + 2.0f, y1 = kWordList.bottom + 2.0f;
  skin.FillRoundRect(x0, y0 + 1, x1, y1 + 1.5f, 4, Solid(WithAlpha(Hex(0x000000), 0.35f)));
  skin.FillRoundRect(x0, y0, x1, y1, 4, Wood(y0, kWood, y1, kWoodDark, 0.12f));
  skin.StrokeRoundRect(x0, y0, x1, y1, 4, 1, Solid(kWoodEdge));
  // The strip's bottom and the list's top are both 102, so one rectangle serves as the opening for
  // both.
  skin.FillRoundRect(static_cast<float>(kOrderStrip.left), static_cast<float>(kOrderStrip.top),
                     static_cast<float>(kWordList.right), static_cast<float>(kWordList.bottom), 1,
                     Solid(Hex(0xFBF6EA)));
}

void DrawInfoBand(Canvas& skin) {
  const float y0 = static_cast<float>(kInfoBand.top), y1 = static_cast<float>(kInfoBand.bottom);
  const float w = static_cast<float>(kSkinWidth);
  // A shadow under the band, fading to nothing between y 223 and 226.
  skin.FillRoundRect(0, y1, w, y1 + 3, 0,
                     VerticalGradient(y1, WithAlpha(Hex(0x000000), 0.35f), y1 + 3, WithAlpha(Hex(0x000000), 0)));
  skin.FillRoundRect(0, y0, w, y1, 0, Wood(y0, kParchmentTop, y1, kParchmentBottom, 0.025f));
  skin.FillRoundRect(0, y0, w, y0 + 1, 0, Solid(kWoodDark));
  skin.FillRoundRect(0, y0 + 1, w, y0 + 2, 0, Solid(WithAlpha(kWhite, 0.6f)));
  skin.FillRoundRect(0, y1 - 1, w, y1, 0, Solid(kWoodDark));
  // A hairline between the games count (pane 2) and the free pane 4 below.
  skin.FillRoundRect(9, 200, w - 9, 201, 0, Solid(WithAlpha(kWoodDark, 0.35f)));
}

void DrawStatusBar(Canvas& skin) {
  const float y0 = static_cast<float>(kStatusBar.top), y1 = static_cast<float>(kStatusBar.bottom);
  const float w = static_cast<float>(kSkinWidth);
  skin.FillRoundRect(0, y0, w, y1, 0, Wood(y0, kBarTop, y1, kBarBottom, 0.18f));
  skin.FillRoundRect(0, y0, w, y0 + 1, 0, Solid(Hex(0x120B05)));
  skin.FillRoundRect(0, y0 + 1, w, y0 + 2, 0, Solid(WithAlpha(kGold, 0.35f)));
  const float sx = static_cast<float>(kStatusSeparatorX);
  // A dark column at 162 beside a light one at 163 looks like a groove.
  skin.FillRoundRect(sx, y0 + 4, sx + 1, y1 - 3, 0, Solid(Hex(0x140C05)));
  skin.FillRoundRect(sx + 1, y0 + 4, sx + 2, y1 - 3, 0, Solid(WithAlpha(kWhite, 0.12f)));
}

}  // namespace

Canvas DrawSkin(const Fonts& fonts) {
  Canvas skin(kSkinWidth, kSkinHeight);
  skin.Fill(Felt(0, kFeltTop, static_cast<float>(kSkinHeight), kFeltBottom, 1, 0.03f));
  skin.FillRoundRect(0, 0, static_cast<float>(kSkinWidth), 1, 0, Solid(WithAlpha(kWhite, 0.18f)));
  DrawDisplayBoard(skin);
  DrawBoardMark(skin, fonts);
  DrawListFrame(skin);
  DrawInfoBand(skin);
  DrawStatusBar(skin);
  return skin;
}

}  // namespace vz::art
