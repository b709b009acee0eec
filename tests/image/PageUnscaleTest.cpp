#include "image/PageUnscale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "image/Capture.h"
#include "tests/image/ShowAtScale.h"

namespace vz {
namespace {

using test::ShowAtScale;

// A page with hard edges of full contrast, where a filter's mixing shows
// most: random blocks of 1 to 3 pixels in random colours.
Bitmap BlockPage(int width, int height, unsigned seed) {
  std::mt19937 random(seed);
  Bitmap page(width, height);
  for (int y = 0; y < height; y += 1 + static_cast<int>(random() % 3)) {
    for (int x = 0; x < width; x += 1 + static_cast<int>(random() % 3)) {
      page.FillRect(Rect{x, y, x + 3, y + 3}, static_cast<Colour>(random() & 0xFFFFFF));
    }
  }
  return page;
}

// Largest per-channel difference between `a` and the `area` of `page`.
int WorstDifference(const Bitmap& a, const Bitmap& page, const Rect& area) {
  int worst = 0;
  for (int y = 0; y < area.Height(); ++y)
    for (int x = 0; x < area.Width(); ++x)
      for (int ch = 0; ch < 3; ++ch) {
        const int d = a.Row(y)[x * 4 + ch] - page.Row(area.top + y)[(area.left + x) * 4 + ch];
        worst = std::max(worst, std::abs(d));
      }
  return worst;
}

// Every scale the finder knows, at grid origins that cover each phase the
// scale's grid can take against the picture's pixels.
TEST(PageUnscaleTest, UndoesTheBrowsersFilterWithinTwoLevelsAtEveryPhase) {
  const Bitmap page = BlockPage(60, 40, 7);
  for (const double scale : {1.25, 1.5, 1.75, 2.0}) {
    for (int phase = 0; phase < 7; ++phase) {
      const PageGrid grid{scale, {3 + phase, 5 + (phase * 3) % 7}};
      const Bitmap shown =
          ShowAtScale(page, grid, {static_cast<int>(70 * scale) + 12, static_cast<int>(50 * scale) + 12});
      // The whole page but the two pixels next to each edge, whose picture
      // pixels share the grey beyond it.
      const Rect inner{2, 2, page.Width() - 2, page.Height() - 2};
      const Bitmap back = UnscalePage(shown, grid, inner);
      ASSERT_EQ(back.Dimensions(), (Size{inner.Width(), inner.Height()}));
      EXPECT_LE(WorstDifference(back, page, inner), 2) << "scale " << scale << " phase " << phase;
      // An area deep inside the page, whose margin lies on page pixels too.
      const Rect part{20, 11, 33, 29};
      EXPECT_LE(WorstDifference(UnscalePage(shown, grid, part), page, part), 2) << "scale " << scale;
    }
  }
}

TEST(PageUnscaleTest, AtScaleOneCopiesTheRegionUnchangedWithBlackBeyondThePicture) {
  const Bitmap picture = BlockPage(30, 20, 3);
  const PageGrid grid{1.0, {4, 2}};
  for (const Rect area : {Rect{0, 0, 10, 10}, Rect{-8, -5, 40, 30}, Rect{20, 15, 27, 18}}) {
    Bitmap expected;
    CutFromBitmap(picture, Rect{area.left + 4, area.top + 2, area.right + 3, area.bottom + 1}, expected);
    EXPECT_EQ(UnscalePage(picture, grid, area), expected) << area.left << "," << area.top;
  }
}

TEST(PageUnscaleTest, PagePixelsNoPicturePixelShowsAreBlack) {
  const Bitmap page = BlockPage(20, 20, 5);
  const PageGrid grid{2.0, {0, 0}};
  const Bitmap shown = ShowAtScale(page, grid, {40, 40});
  // The picture's 40 columns show page columns 0 to 19 and, its last one,
  // a quarter of column 20; columns 21 and on are not shown at all.
  const Bitmap back = UnscalePage(shown, grid, Rect{5, 5, 40, 10});
  ASSERT_EQ(back.Width(), 35);
  for (int y = 0; y < back.Height(); ++y)
    for (int x = 21 - 5; x < back.Width(); ++x) EXPECT_EQ(back.GetPixel(x, y), 0u) << x << "," << y;
  EXPECT_LE(WorstDifference(UnscalePage(shown, grid, Rect{5, 5, 15, 10}), page, Rect{5, 5, 15, 10}), 2);
}

TEST(PageUnscaleTest, RefusesScalesItCannotUndoAndEmptyInput) {
  const Bitmap picture = BlockPage(20, 20, 1);
  const Rect area{0, 0, 5, 5};
  for (const double scale :
       {0.0, 0.5, 0.99, 4.5, -2.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    EXPECT_TRUE(UnscalePage(picture, PageGrid{scale, {0, 0}}, area).IsEmpty()) << scale;
  }
  EXPECT_TRUE(UnscalePage(Bitmap(), PageGrid{2.0, {0, 0}}, area).IsEmpty());
  EXPECT_TRUE(UnscalePage(picture, PageGrid{2.0, {0, 0}}, Rect{3, 3, 3, 9}).IsEmpty());
  EXPECT_TRUE(UnscalePage(picture, PageGrid{2.0, {0, 0}}, Rect{0, 0, 1 << 16, 1 << 16}).IsEmpty());
}

}  // namespace
}  // namespace vz
