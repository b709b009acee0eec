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

// Grids as Firefox and a tabbed window show the page: each axis at its own
// scale (Firefox stretches the page to whole device pixels) and the corner
// within a device pixel. Rebuilt whole and in a part deep inside, and
// mapped both ways, on the grid the page was shown at.
TEST(PageUnscaleTest, UndoesAScalePerAxisAndAFractionalCorner) {
  struct Case {
    double sx, sy;
    Point origin;
    double fx, fy;
  };
  const Case cases[] = {
      {1.5, 1073.0 / 715, {1, 147}, 0, 0},        // Firefox at 1.5
      {1.25, 894.0 / 715, {1, 126}, 0, 0},        // Firefox at 1.25
      {1.765, 1264.0 / 716, {1, 169}, 0, 0},      // Firefox at 175 %
      {1.5, 1.5, {6, 131}, 0.25, 0.5},            // a corner within a pixel
      {1.5, 1073.0 / 715, {3, 4}, 0.7, 1.0 / 3},  // both at once
      {2.0, 1.75, {0, 5}, 0.5, 0.9},
  };
  const Bitmap page = BlockPage(60, 40, 11);
  const Rect inner{2, 2, page.Width() - 2, page.Height() - 2};
  const Rect part{20, 11, 33, 29};
  for (const Case& c : cases) {
    PageGrid grid{c.sx, c.origin, c.sy, c.fx, c.fy};
    SCOPED_TRACE(testing::Message() << c.sx << " x " << c.sy << " at " << grid.CornerX() << "," << grid.CornerY());
    const Bitmap shown = ShowAtScale(page, grid,
                                     {static_cast<int>(grid.CornerX() + page.Width() * c.sx) + 12,
                                      static_cast<int>(grid.CornerY() + page.Height() * c.sy) + 12});
    const Bitmap back = UnscalePage(shown, grid, inner);
    ASSERT_EQ(back.Dimensions(), (Size{inner.Width(), inner.Height()}));
    EXPECT_LE(WorstDifference(back, page, inner), 2);
    EXPECT_LE(WorstDifference(UnscalePage(shown, grid, part), page, part), 2);
    // The same part rebuilt alone, as a lazily rebuilt page asks for it, is
    // the whole rebuild's.
    const Bitmap alone = UnscalePagePart(shown, grid, inner, part);
    Bitmap expected;
    CutFromBitmap(
        back,
        Rect{part.left - inner.left, part.top - inner.top, part.right - inner.left - 1, part.bottom - inner.top - 1},
        expected);
    EXPECT_EQ(alone, expected);

    // A page pixel's middle lands in the picture pixel whose span holds it,
    // and the picture rectangle of a page rectangle maps back to it.
    for (const Point p : {Point{0, 0}, Point{17, 23}, Point{59, 39}}) {
      const Point at = PageToPicture(grid, p);
      EXPECT_LE(at.x, grid.CornerX() + (p.x + 0.5) * c.sx);
      EXPECT_GT(at.x + 1, grid.CornerX() + (p.x + 0.5) * c.sx);
      EXPECT_LE(at.y, grid.CornerY() + (p.y + 0.5) * c.sy);
      EXPECT_GT(at.y + 1, grid.CornerY() + (p.y + 0.5) * c.sy);
    }
    EXPECT_EQ(PictureToPage(grid, PageToPicture(grid, part)), part);
  }
}

// Each axis's scale is the device size over the page pixels nearest to it:
// Chromium's whole sizes keep the nominal scale, Firefox's rounded ones
// stretch it.
TEST(PageUnscaleTest, SnappedGridStretchesEachAxisToItsDeviceSize) {
  const PageGrid chromium = SnappedPageGrid(1.5, {1, 20}, {1500, 1080});
  EXPECT_EQ(chromium, (PageGrid{1.5, {1, 20}}));
  const PageGrid firefox = SnappedPageGrid(1.5, {1, 147}, {1500, 1073});
  EXPECT_EQ(firefox.scale, 1.5);
  EXPECT_DOUBLE_EQ(firefox.ScaleY(), 1073.0 / 715);
  EXPECT_EQ(firefox.origin, (Point{1, 147}));
  // Firefox's 175 % is a pixel ratio of 30/17: 1000 x 716 page pixels.
  const PageGrid at175 = SnappedPageGrid(30.0 / 17, {1, 169}, {1765, 1264});
  EXPECT_DOUBLE_EQ(at175.scale, 1.765);
  EXPECT_DOUBLE_EQ(at175.ScaleY(), 1264.0 / 716);
  // 845 page columns take 1268 device columns, of which an area 1267 wide
  // (Firefox's, after the page fit) shows all but the last.
  EXPECT_DOUBLE_EQ(SnappedPageGrid(1.5, {1, 147}, {1267, 900}).scale, 1268.0 / 845);
  EXPECT_DOUBLE_EQ(SnappedPageGrid(1.5, {1, 147}, {1268, 900}).scale, 1268.0 / 845);
}

// Chromium sizes an app window's page from the client area's screen
// rectangle, left and top rounded down and right and bottom up at the
// scale, and stretches it to whole device pixels; the grid starts at the
// area's corner in the picture.
TEST(PageUnscaleTest, EnclosedGridTakesThePagePixelsTheClientAreaTouches) {
  struct Case {
    const char* name;
    double scale;
    Rect screen;
    double columns, rows;  // the scales
  };
  const Case cases[] = {
      // 846 x 601 page pixels, measured live after the page fit.
      {"1267 x 900 at (40, 40) at 1.5", 1.5, {40, 40, 1307, 940}, 1.5, 902.0 / 601},
      {"on whole page pixels at 1.5", 1.5, {42, 60, 1542, 1140}, 1.5, 1.5},
      {"845 x 600 at (42, 60) at 1.5", 1.5, {42, 60, 1309, 960}, 1268.0 / 845, 1.5},
      {"any rectangle at 2", 2.0, {41, 61, 1728, 1262}, 2.0, 2.0},
      {"1054 x 750 at (41, 61) at 1.25", 1.25, {41, 61, 1095, 811}, 1055.0 / 844, 751.0 / 601},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PageGrid grid = EnclosedPageGrid(c.scale, c.screen, {1, 20});
    EXPECT_DOUBLE_EQ(grid.scale, c.columns);
    EXPECT_DOUBLE_EQ(grid.ScaleY(), c.rows);
    EXPECT_EQ(grid.origin, (Point{1, 20}));
    if (c.columns == c.rows) EXPECT_EQ(grid, (PageGrid{c.scale, {1, 20}}));
  }
}

// The window resized, the content area keeps its corner and the page is
// stretched anew to its new size: the page pixel at the corner keeps its
// page coordinates (a snapped grid's are moved by whole page pixels), and
// the last page pixel ends in the area's last device pixel.
TEST(PageUnscaleTest, ResnappedGridFollowsTheResizedContentArea) {
  struct Case {
    const char* name;
    double scale;
    Rect area;       // before the resize, picture pixels
    Size device;     // after it
    Point atCorner;  // page coordinates of the area's corner
  };
  const Case cases[] = {
      {"tabbed Chromium at 1.5", 1.5, {6, 131, 1497, 1198}, {1271, 902}, {-4, -87}},
      {"Firefox at 1.25", 1.25, {1, 126, 1251, 1020}, {1060, 751}, {0, -100}},
      {"whole page pixels after", 1.5, {6, 131, 1497, 1198}, {1272, 900}, {-4, -87}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageGrid before = SnappedPageGrid(c.scale, {c.area.left, c.area.top}, {c.area.Width(), c.area.Height()});
    const double cornerX = c.area.left - c.atCorner.x * before.scale;
    const double cornerY = c.area.top - c.atCorner.y * before.ScaleY();
    before.origin = {static_cast<int>(std::floor(cornerX)), static_cast<int>(std::floor(cornerY))};
    before.fractionX = cornerX - before.origin.x;
    before.fractionY = cornerY - before.origin.y;
    ASSERT_EQ(PageToPicture(before, c.atCorner), (Point{c.area.left, c.area.top}));

    const Rect after{c.area.left, c.area.top, c.area.left + c.device.width, c.area.top + c.device.height};
    const PageGrid grid = ResnappedPageGrid(before, c.scale, {after.left, after.top}, c.device);
    const PageGrid fresh = SnappedPageGrid(c.scale, {after.left, after.top}, c.device);
    EXPECT_DOUBLE_EQ(grid.scale, fresh.scale);
    EXPECT_DOUBLE_EQ(grid.ScaleY(), fresh.ScaleY());
    EXPECT_EQ(PageToPicture(grid, c.atCorner), (Point{after.left, after.top}));
    const Point pages{static_cast<int>(std::lround(c.device.width / fresh.scale)),
                      static_cast<int>(std::lround(c.device.height / fresh.ScaleY()))};
    const Point last{c.atCorner.x + pages.x - 1, c.atCorner.y + pages.y - 1};
    EXPECT_EQ(PageToPicture(grid, last), (Point{after.right - 1, after.bottom - 1}));
  }
}

// A browser hits the page pixel under a press's corner, not its middle:
// Chromium rounds the page point down, Firefox to the nearest. Every pixel
// of the press area hits the element under both, and the area loses at most
// a pixel a side against the pixels that show the element. The results'
// play-again button at 1.25 is the case a live game pressed a page row
// above, when presses were chosen among the pixels showing it.
TEST(PageUnscaleTest, EveryPixelOfThePressAreaHitsTheElementWhicheverWayTheBrowserRounds) {
  struct Case {
    const char* name;
    PageGrid grid;
    Rect element;  // page pixels
  };
  PageGrid stretched = SnappedPageGrid(1.5, {6, 131}, {1268, 900});
  stretched.fractionX = 0.37;
  const Case cases[] = {
      {"play again at 1.25", {1.25, {0, 0}}, {325, 497, 494, 544}},
      {"start's play at 1.25", {1.25, {3, 41}}, {363, 322, 505, 368}},
      {"a tile at 1.5", {1.5, {1, 20}}, {141, 283, 201, 341}},
      {"edges on whole pixels at 2", {2.0, {1, 30}}, {100, 200, 160, 247}},
      {"a stretched page at 1.5", stretched, {450, 420, 640, 456}},
      {"Firefox's 175 %", SnappedPageGrid(30.0 / 17, {1, 169}, {1765, 1264}), {355, 4, 491, 51}},
  };
  // The page pixel a press on picture coordinate x hits along one axis.
  const auto hit = [](int x, int origin, double fraction, double scale, bool nearest) {
    const double u = (x - origin - fraction) / scale;
    return static_cast<int>(nearest ? std::floor(u + 0.5) : std::floor(u));
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PageGrid& g = c.grid;
    const Rect press = PageToPress(g, c.element);
    const Rect shown = PageToPicture(g, c.element);
    EXPECT_LE(press.left - shown.left, 1);
    EXPECT_LE(press.top - shown.top, 1);
    EXPECT_LE(shown.right - press.right, 1);
    EXPECT_LE(shown.bottom - press.bottom, 1);
    for (const bool nearest : {false, true}) {
      for (int x = press.left; x < press.right; ++x) {
        const int u = hit(x, g.origin.x, g.fractionX, g.scale, nearest);
        EXPECT_TRUE(u >= c.element.left && u < c.element.right) << "column " << x << " hits " << u;
      }
      for (int y = press.top; y < press.bottom; ++y) {
        const int v = hit(y, g.origin.y, g.fractionY, g.ScaleY(), nearest);
        EXPECT_TRUE(v >= c.element.top && v < c.element.bottom) << "row " << y << " hits " << v;
      }
    }
  }
  // At scale 1 a press hits the pixel it lands on: the element moved.
  EXPECT_EQ(PageToPress(PageGrid{1.0, {4, 9}}, Rect{10, 20, 30, 40}), (Rect{14, 29, 34, 49}));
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
