/*
 * Lays the generated pictures out on one tall sheet to be judged by eye. DrawContactSheet renders
 * the dialog through DialogPreview in both states, then the letter tiles, then every picture but
 * the skin with its id and size, and last the icons. A running y carries the layout from one
 * section to the next, so the sections depend on their order. Find looks pictures up by id and
 * returns pointers into the caller's vector, which must stay unchanged meanwhile.
 */
#include <algorithm>
#include <string>

#include "tools/artgen/Artwork.h"
#include "tools/artgen/Theme.h"

namespace vz::art {
namespace {

using namespace theme;

// Null means the id is absent; with duplicate ids the first picture wins.
const Bitmap* Find(const std::vector<Picture>& pictures, int id) {
  for (const Picture& p : pictures) {
    if (p.id == id) return &p.bitmap;
  }
  return nullptr;
}

// As the program draws tiles and markers: pure white is left out.
void DrawWhiteTransparent(Canvas& c, const Bitmap& b, int x, int y, Rect source) {
  // The source is half-open and its top-left corner lands on (x, y). The match is exact, so a
  // near-white pixel such as 254, 254, 254 is still drawn.
  for (int sy = source.top; sy < source.bottom; ++sy) {
    for (int sx = source.left; sx < source.right; ++sx) {
      const Colour px = b.GetPixel(sx, sy);
      if (px == MakeColour(255, 255, 255)) continue;
      c.Blend(x + sx - source.left, y + sy - source.top,
              {RedOf(px) / 255.0f, GreenOf(px) / 255.0f, BlueOf(px) / 255.0f, 1}, 1);
    }
  }
}

Rect TileRect(int tile) {
  // Tiles run row by row, eight across: tile 9 is column 1, row 1, giving {16, 16, 32, 32}.
  const int x = (tile % kGlyphColumns) * kTileSize, y = (tile / kGlyphColumns) * kTileSize;
  return {x, y, x + kTileSize, y + kTileSize};
}

// Stand-ins for the toolkit's own controls, only to judge the skin around them.
void MockPushButton(Canvas& c, const Fonts& fonts, Rect r, const char* caption) {
  c.FillRoundRect(static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.right),
                  static_cast<float>(r.bottom), 2, Solid(Hex(0x9A9A9A)));
  c.FillRoundRect(
      r.left + 1.0f, r.top + 1.0f, r.right - 1.0f, r.bottom - 1.0f, 1.5f,
      VerticalGradient(static_cast<float>(r.top), Hex(0xFAFAFA), static_cast<float>(r.bottom), Hex(0xE2E2E2)));
  fonts.sans.DrawCentred(c, (r.left + r.right) / 2.0f, (r.top + r.bottom) / 2.0f, caption, 11, Hex(0x202020));
}

// Pane text is clipped to its rectangle, as the dialog draws it.
void PaneText(Canvas& c, const Fonts& fonts, Rect pane, const char* text, Rgba colour) {
  // The scratch canvas has the pane's own size, so ink beyond its edges is never copied. The
  // baseline stays at 12 for any height; a pane 13 high keeps one row for descenders.
  Canvas clip(pane.Width(), pane.Height());
  fonts.sans.Draw(clip, 0, 12, text, 13, colour);
  c.Draw(clip, pane.left, pane.top);
}

Canvas DialogPreview(const std::vector<Picture>& pictures, const Fonts& fonts, bool expanded) {
  const Bitmap& skin = *Find(pictures, 156);
  const int h = expanded ? kSkinHeight : kSkinHeight - kCollapseDistance;
  // The collapsed view is the bottom 321 - 232 = 89 rows of the skin, so a button at y 235 in the
  // full dialog moves up to 3.
  const int offset = expanded ? 0 : kCollapseDistance;
  Canvas c(kSkinWidth, h);
  Canvas full = Canvas::FromBitmap(skin);
  c.Draw(full.Crop(0, offset, kSkinWidth, h), 0, 0);
  const Rgba white = kWhite, black = Hex(0x000000);
  if (expanded) {
    // Letters "planet" with the marker over the first, as the display shows a board.
    const Bitmap& sheet = *Find(pictures, 167);
    // Only a to z may appear here, since each letter indexes the 26-entry table: 'p' is entry 15,
    // tile 18, drawn at (38, 35).
    const char* word = "planet";
    for (int i = 0; i < 6; ++i) {
      const Point p = LetterPlace(i);
      DrawWhiteTransparent(c, sheet, kDisplay.left + p.x, kDisplay.top + p.y, TileRect(kLetterTile[word[i] - 'a']));
    }
    const Bitmap& marker = *Find(pictures, 158);
    DrawWhiteTransparent(c, marker, kDisplay.left + LetterPlace(0).x, kDisplay.top + LetterPlace(0).y - 12,
                         {0, 0, marker.Width(), marker.Height()});
    // 211 / 3 truncates to 70; the last button runs to the strip's right edge and takes the spare
    // pixel.
    const int t = kWordList.Width() / 3;
    MockPushButton(c, fonts, {kOrderStrip.left, kOrderStrip.top, kOrderStrip.left + t, kOrderStrip.bottom},
                   "- Alpha -");
    MockPushButton(c, fonts, {kOrderStrip.left + t, kOrderStrip.top, kOrderStrip.left + 2 * t, kOrderStrip.bottom},
                   "Length");
    MockPushButton(c, fonts, {kOrderStrip.left + 2 * t, kOrderStrip.top, kOrderStrip.right, kOrderStrip.bottom},
                   "Random");
    const char* words[] = {"ant",  "ape",  "lane", "lap",  "late",  "leap",  "neat",  "pale", "pan",
                           "pane", "pant", "peat", "plan", "plane", "plant", "plate", "tan",  "tea"};
    for (int i = 0; i < 18; ++i) {
      // Words fill downwards, six to a column: word 7 is column 1, row 1, with its baseline at
      // (51, 125).
      const int col = i / 6, row = i % 6;
      const int x = kWordList.left + 3 + col * 40, y = kWordList.top + 11 + row * 12;
      if (i == 0) c.FillRoundRect(x - 2.0f, y - 10.0f, x + 38.0f, y + 2.0f, 0, Solid(Hex(0x3875D7)));
      fonts.sans.Draw(c, x, y, words[i], 11, i == 0 ? white : black);
    }
    const int w = kSkinWidth;
    PaneText(c, fonts, {w - 218, h - 138, w - 116, h - 125}, "Games: 3", black);
    PaneText(c, fonts, {w - 115, h - 138, w - 5, h - 125}, "Screen: 5:412,318", black);
  }
  auto button = [&](int id, Point at) {
    const int y = at.y - offset;
    c.Draw(Canvas::FromBitmap(*Find(pictures, id)), at.x, y);
  };
  button(expanded ? 147 : 163, kShowHintAt);
  button(144, kPlayHintAt);
  button(expanded ? 150 : 153, kAutoPlayAt);
  button(expanded ? 139 : 141, kCollapseAt);
  // Measuring from h puts the pane on the status bar in both states: 301 when expanded, 69 when
  // collapsed, which is skin row 301 again.
  PaneText(c, fonts, {9, h - 20, kSkinWidth - 75, h - 3}, expanded ? "Searching for game area" : "Playing", white);
  PaneText(c, fonts, {kSkinWidth - 59, h - 19, kSkinWidth, h - 4}, "00:12:31", white);
  return c;
}

void Label(Canvas& c, const Fonts& fonts, int x, int y, const std::string& text) {
  fonts.sans.Draw(c, x, y, text, 12, Hex(0xE8E8E8));
}

}  // namespace

Bitmap DrawContactSheet(const std::vector<Picture>& pictures, const std::vector<IconFile>& icons, const Fonts& fonts) {
  // DialogPreview relies on these three being present, so an absent one ends the work here with a
  // default Bitmap.
  if (!Find(pictures, 156) || !Find(pictures, 167) || !Find(pictures, 158)) return {};
  const int width = 1180, margin = 20, scale = 2;
  Canvas sheet(width, 2600, Hex(0x34383A));
  fonts.bold.Draw(sheet, margin, 34, "Vexle Zindy artwork", 20, kWhite);

  // The dialog put together: expanded with a board, collapsed while playing.
  int y = 60;
  const Canvas expanded = DialogPreview(pictures, fonts, true).Scaled(scale);
  const Canvas collapsed = DialogPreview(pictures, fonts, false).Scaled(scale);
  Label(sheet, fonts, margin, y + 12, "main dialog, expanded (mock list and order buttons)");
  Label(sheet, fonts, margin + expanded.Width() + 40, y + 12, "collapsed, AutoPlay running");
  sheet.Draw(expanded, margin, y + 20);
  sheet.Draw(collapsed, margin + expanded.Width() + 40, y + 20);
  // The letters through the tile table, a to z, beside the collapsed view.
  const Bitmap& glyphs = *Find(pictures, 167);
  // The grid starts 40 below the collapsed view, at (514, 298). Its 32-pixel tiles step by 38,
  // leaving gaps of 6.
  const int lx = margin + expanded.Width() + 40, ly = y + 20 + collapsed.Height() + 40;
  Label(sheet, fonts, lx, ly - 8, "letters a-z and '?' through the tile table (2x)");
  for (int i = 0; i < 27; ++i) {
    Canvas tile(kTileSize, kTileSize, Hex(0x183E26));
    DrawWhiteTransparent(tile, glyphs, 0, 0, TileRect(i < 26 ? kLetterTile[i] : kOtherCharacterTile));
    sheet.Draw(tile.Scaled(2), lx + (i % 9) * 38, ly + (i / 9) * 38);
  }
  // The expanded view reaches lower than the collapsed view and the grid beside it, so its height
  // alone sets the next y: 752.
  y += 20 + expanded.Height() + 30;

  // Every numbered picture, enlarged, flowing left to right.
  int x = margin, rowHeight = 0;
  for (const Picture& p : pictures) {
    if (p.id == 156) continue;  // shown whole above
    const Canvas big = Canvas::FromBitmap(p.bitmap).Scaled(scale);
    const int cellWidth = std::max(big.Width(), 110);
    // At the minimum width of 110 a cell steps 128, so nine fit; a tenth would end past 1160 and
    // starts a new row.
    if (x + cellWidth > width - margin) {
      x = margin;
      y += rowHeight + 26;
      rowHeight = 0;
    }
    Label(sheet, fonts, x, y + 12,
          std::to_string(p.id) + "  " + std::to_string(p.bitmap.Width()) + "x" + std::to_string(p.bitmap.Height()));
    sheet.Draw(big, x, y + 18);
    x += cellWidth + 18;
    rowHeight = std::max(rowHeight, big.Height() + 18);
  }
  y += rowHeight + 30;

  // The PNG icons over a checkerboard, to see their transparency.
  Label(sheet, fonts, margin, y, "res/icons (PNG with transparency)");
  x = margin;
  y += 10;
  for (const IconFile& icon : icons) {
    const int s = icon.canvas.Width();
    Canvas back(s, s);
    for (int yy = 0; yy < s; ++yy) {
      for (int xx = 0; xx < s; ++xx) back.Set(xx, yy, ((xx / 8 + yy / 8) % 2) ? Hex(0x909090) : Hex(0xC8C8C8));
    }
    back.Draw(icon.canvas, 0, 0);
    sheet.Draw(back, x, y);
    x += s + 16;
  }
  y += 256 + margin;
  // The working canvas has a fixed height; this trims it to the rows used, and min keeps the crop
  // within it.
  return sheet.Crop(0, 0, width, std::min(y, sheet.Height())).ToBitmap();
}

}  // namespace vz::art
