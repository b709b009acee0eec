// The program's own pictures as the built program loads them: sizes the
// dialog layout depends on, buttons that sit seamlessly on the skin, glyph
// tiles where the display looks for each letter, readable status panes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/ResourceBitmap.h"
#include "platform/Bitmap.h"

namespace vz {
namespace {

constexpr Colour kWhite = MakeColour(255, 255, 255);
constexpr int kSkinWidth = 227;
constexpr int kSkinHeight = 321;
constexpr int kCollapseDistance = 232;

struct Dimensions {
  int id;
  int width;
  int height;
};

TEST(Artwork, EveryPictureHasTheSizeItsUserExpects) {
  // clang-format off
  std::vector<Dimensions> cases = {
      {128, 32, 32}, {133, 16, 16}, {134, 16, 16},
      {156, kSkinWidth, kSkinHeight},  // the whole client area, expanded
      {158, 16, 12},                   // marker, drawn 12 above a place
      {167, 128, 112},                 // 56 cells of 16 x 16, eight per row
      {175, 23, 63}, {176, 59, 39}, {177, 23, 63},  // three frames each
  };
  // clang-format on
  for (int id : {138, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148, 149,
                 150, 151, 152, 153, 154, 155, 159, 160, 161, 162, 163, 164}) {
    cases.push_back({id, 101, 31});
  }
  for (const Dimensions& c : cases) {
    const Bitmap b = LoadResourceBitmap(c.id);
    EXPECT_EQ(b.Width(), c.width) << "picture " << c.id;
    EXPECT_EQ(b.Height(), c.height) << "picture " << c.id;
  }
}

struct ButtonRow {
  const char* name;
  int left;
  int top;
  int ids[4];  // normal, hover, pressed, disabled
};

TEST(Artwork, ButtonStatesDifferAndTheirCornersMatchTheSkinBeneath) {
  // clang-format off
  const ButtonRow rows[] = {
      {"AutoPlay", 118, 235, {150, 151, 152, 164}},  {"AutoPlay playing", 118, 235, {153, 154, 155, 159}},
      {"Play Hint", 8, 268, {144, 145, 146, 162}},   {"Show Hint", 8, 235, {147, 148, 149, 163}},
      {"Collapse", 118, 268, {138, 139, 140, 160}},  {"Expand", 118, 268, {141, 142, 143, 161}},
  };
  // clang-format on
  const Bitmap skin = LoadResourceBitmap(156);
  ASSERT_FALSE(skin.IsEmpty());
  for (const ButtonRow& row : rows) {
    std::vector<Bitmap> states;
    for (int id : row.ids) states.push_back(LoadResourceBitmap(id));
    for (size_t i = 0; i < states.size(); ++i) {
      ASSERT_FALSE(states[i].IsEmpty()) << row.name;
      for (size_t j = i + 1; j < states.size(); ++j) {
        EXPECT_FALSE(states[i] == states[j]) << row.name << ": states " << i << " and " << j << " look the same";
      }
      // Buttons are copied unscaled over the skin: outside the rounded face
      // they must show exactly the skin, or a box appears around them.
      const Bitmap& b = states[i];
      const int right = b.Width() - 1;
      EXPECT_EQ(b.GetPixel(0, 0), skin.GetPixel(row.left, row.top)) << row.name << " state " << i;
      EXPECT_EQ(b.GetPixel(right, 0), skin.GetPixel(row.left + right, row.top)) << row.name << " state " << i;
    }
  }
}

// Tile i of the glyph sheet is the 16 x 16 cell at column i mod 8, row i / 8.
Bitmap Tile(const Bitmap& sheet, int tile) {
  Bitmap out(16, 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) out.SetPixel(x, y, sheet.GetPixel((tile % 8) * 16 + x, (tile / 8) * 16 + y));
  }
  return out;
}

bool AllWhite(const Bitmap& b) {
  for (int y = 0; y < b.Height(); ++y) {
    for (int x = 0; x < b.Width(); ++x) {
      if (b.GetPixel(x, y) != kWhite) return false;
    }
  }
  return true;
}

TEST(Artwork, GlyphSheetHoldsOneDistinctTileForEachLetterAndTheFallback) {
  const int letterTile[26] = {9,  13, 6,  21, 1, 19, 15, 11, 5,  23, 7,  10, 3,
                              14, 4,  18, 24, 8, 0,  2,  22, 20, 17, 16, 12, 25};
  const Bitmap sheet = LoadResourceBitmap(167);
  ASSERT_FALSE(sheet.IsEmpty());
  std::vector<Bitmap> used;
  for (int tile : letterTile) used.push_back(Tile(sheet, tile));
  used.push_back(Tile(sheet, 55));  // any character that is not a letter
  for (size_t i = 0; i < used.size(); ++i) {
    const char shown = i < 26 ? static_cast<char>('a' + i) : '?';
    EXPECT_FALSE(AllWhite(used[i])) << "tile for '" << shown << "' is empty";
    EXPECT_EQ(used[i].GetPixel(0, 0), kWhite) << "tile for '" << shown << "' has no transparent corner";
    for (size_t j = 0; j < i; ++j) EXPECT_FALSE(used[i] == used[j]) << "'" << shown << "' repeats tile " << j;
  }
  for (int tile = 26; tile < 55; ++tile) EXPECT_TRUE(AllWhite(Tile(sheet, tile))) << "unused tile " << tile;
}

TEST(Artwork, PicturesDrawnWithWhiteAsTransparentHaveAWhiteSurround) {
  for (int id : {128, 133, 134, 158}) {
    const Bitmap b = LoadResourceBitmap(id);
    ASSERT_FALSE(b.IsEmpty()) << id;
    EXPECT_EQ(b.GetPixel(0, 0), kWhite) << id;
    EXPECT_EQ(b.GetPixel(b.Width() - 1, 0), kWhite) << id;
    EXPECT_FALSE(AllWhite(b)) << id;
  }
}

double MeanLuminance(const Bitmap& b, Rect r) {
  double sum = 0;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      const Colour c = b.GetPixel(x, y);
      sum += 0.299 * RedOf(c) + 0.587 * GreenOf(c) + 0.114 * BlueOf(c);
    }
  }
  return sum / (static_cast<double>(r.Width()) * r.Height());
}

struct Pane {
  const char* name;
  Rect (*rect)(int w, int h);
  bool whiteText;
};

TEST(Artwork, StatusPanesSitOnAGroundTheirTextColourCanBeReadOn) {
  // clang-format off
  const Pane panes[] = {
      {"status line", [](int w, int h) { return Rect{9, h - 20, w - 75, h - 3}; }, true},
      {"elapsed time", [](int w, int h) { return Rect{w - 59, h - 19, w, h - 4}; }, true},
      {"games count", [](int w, int h) { return Rect{w - 218, h - 138, w - 116, h - 125}; }, false},
      {"screen information", [](int w, int h) { return Rect{w - 115, h - 138, w - 5, h - 125}; }, false},
      {"pane 4", [](int w, int h) { return Rect{w - 218, h - 118, w - 5, h - 103}; }, false},
  };
  // clang-format on
  const Bitmap skin = LoadResourceBitmap(156);
  ASSERT_FALSE(skin.IsEmpty());
  struct View {
    const char* name;
    int height;
    int sourceTop;
  };
  // clang-format off
  const View views[] = {{"expanded", kSkinHeight, 0}, {"collapsed", kSkinHeight - kCollapseDistance, kCollapseDistance}};
  for (const View& view : views) {
    for (const Pane& pane : panes) {
      Rect r = pane.rect(kSkinWidth, view.height);
      if (r.top < 0) continue;  // off the collapsed dialog
      r.top += view.sourceTop;
      r.bottom += view.sourceTop;
      const double y = MeanLuminance(skin, r);
      if (pane.whiteText) {
        EXPECT_LT(y, 80) << view.name << " " << pane.name;
      } else {
        EXPECT_GT(y, 180) << view.name << " " << pane.name;
      }
    }
  }
  // clang-format on
}

}  // namespace
}  // namespace vz
