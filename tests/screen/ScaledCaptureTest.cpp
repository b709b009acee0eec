#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "facts/Anchors.h"
#include "facts/BoardLayout.h"
#include "image/AnchorSearch.h"
#include "image/Capture.h"
#include "image/PageUnscale.h"
#include "image/PictureFile.h"
#include "screen/ScaleFinder.h"
#include "screen/TileLetters.h"
#include "tests/screen/GameNoise.h"
#include "tests/screen/StretchedCaptures.h"

namespace vz {
namespace {

// Cut-outs of window pictures of the practice game shown at a device scale
// (tests/data/screens/scaled: NAME.png, the game's NAME.log and NAME.json,
// which says where the picture was cut from; cut-test-pictures.sh).
struct Shot {
  const char* name;
  double scale;
  Point page;  // where the page's top-left corner lies in the picture
  int mode;
  Point origin;  // the game's origin, page pixels
};

constexpr Point kBoardOrigin{740, 385};
constexpr Point kResultsOrigin{600, 180};
constexpr Point kStartOrigin{700, 150};
constexpr Point kPopupOrigin{640, 120};
constexpr Point kSiteOrigin{970, 100};

// clang-format off
// Whole windows: the page starts at (1, 20) in a Chromium app window and
// below the bars of a Firefox window.
constexpr Shot kBoards[] = {
    {"chromium-1.25-board", 1.25, {1, 20}, ModeBoard, kBoardOrigin},
    {"chromium-1.5-board",  1.5,  {1, 20}, ModeBoard, kBoardOrigin},
    {"chromium-1.75-board", 1.75, {1, 20}, ModeBoard, kBoardOrigin},
    {"chromium-2-board",    2.0,  {1, 20}, ModeBoard, kBoardOrigin},
    {"firefox-1.5-board",   1.5,  {1, 147}, ModeBoard, kBoardOrigin},
    {"firefox-2-board",     2.0,  {1, 189}, ModeBoard, kBoardOrigin},
};
// Cut to 80 x 80 page pixels around the anchor, the board at scale 1 and a
// whole site page.
constexpr Shot kOtherScreens[] = {
    {"../board",              1.0,  {1, 20},       ModeBoard,      kBoardOrigin},
    {"chromium-1.75-results", 1.75, {-980, -245},  ModeResults,    kResultsOrigin},
    {"chromium-1.25-start",   1.25, {-825, -137},  ModeWoodCorner, kStartOrigin},
    {"chromium-2-popup",      2.0,  {-1200, -160}, ModeCloseCross, kPopupOrigin},
    {"chromium-1.5-site",     1.5,  {1, 20},       ModePageHome,   kSiteOrigin},
    {"firefox-2-results",     2.0,  {-1120, -280}, ModeResults,    kResultsOrigin},
};
// clang-format on

Bitmap Load(const std::string& name) {
  PictureResult p = ReadPictureFile(std::filesystem::path(VZ_TEST_DATA_DIR) / "screens" / "scaled" / (name + ".png"));
  EXPECT_TRUE(p.Ok()) << name << ": " << p.Message();
  return std::move(p).Value();
}

// The board's page pixels the tests rebuild: the six tiles and both board
// anchors, 157 at the origin and 217 left of the tiles.
constexpr Rect kBoardArea{50, 280, 760, 410};

// What the finder should answer for a shot: the scale, the mode and the
// origin in picture pixels. (The grid it gives is not checked: a browser
// may place the page a fraction of a pixel off the picture's grid, and then
// two grids fit about as well.)
void ExpectFound(const Shot& shot, const std::optional<FoundScale>& found, int slack = 0) {
  ASSERT_TRUE(found.has_value()) << shot.name;
  EXPECT_EQ(found->grid.scale, shot.scale) << shot.name;
  EXPECT_EQ(found->mode, shot.mode) << shot.name;
  const Point origin{shot.page.x + static_cast<int>(std::floor((shot.origin.x + 0.5) * shot.scale)),
                     shot.page.y + static_cast<int>(std::floor((shot.origin.y + 0.5) * shot.scale))};
  EXPECT_LE(std::abs(found->origin.x - origin.x), slack) << shot.name << " x " << found->origin.x;
  EXPECT_LE(std::abs(found->origin.y - origin.y), slack) << shot.name << " y " << found->origin.y;
}

// Rebuilds the board on `grid`, where the game's origin is page pixel
// `pageOrigin`, and reads it with the scale-1 readers: the six letters and
// both board anchors, each with the locator's own limits.
void ExpectBoardReadOn(const Bitmap& picture, const PageGrid& grid, Point pageOrigin, const char* name) {
  // The board's area in the grid's page coordinates.
  const Point shift{pageOrigin.x - kBoardOrigin.x, pageOrigin.y - kBoardOrigin.y};
  const Rect area{kBoardArea.left + shift.x, kBoardArea.top + shift.y, kBoardArea.right + shift.x,
                  kBoardArea.bottom + shift.y};
  const Bitmap rebuilt = UnscalePage(picture, grid, area);
  ASSERT_FALSE(rebuilt.IsEmpty()) << name;
  const Point origin{pageOrigin.x - area.left, pageOrigin.y - area.top};
  EXPECT_EQ(ReadBoardLetters(rebuilt, origin), "stream") << name;
  // The part rebuilt alone for reading reads each tile the same, glyph for
  // glyph.
  TextRecog recog;
  recog.Setup(kNoWindow, kLetterFont);
  const Size size = PageSizeIn(grid, picture.Dimensions());
  for (int i = 0; i < kTileCount; ++i) {
    Bitmap tile;
    CutFromBitmap(rebuilt, TileTextRect(origin, i), tile);
    const Rect read = TileTextRect(pageOrigin, i);
    const Bitmap part = UnscalePagePart(picture, grid, Rect{0, 0, size.width, size.height},
                                        Rect{read.left, read.top, read.right + 1, read.bottom + 1}, PartUse::kReading);
    EXPECT_EQ(ReadTileText(recog, part), ReadTileText(recog, tile)) << name << " tile " << i;
  }
  EXPECT_EQ(FindAnchor(rebuilt, *AnchorOf(157)), origin) << name;
  const Anchor& leaves = *AnchorOf(217);
  EXPECT_EQ(FindAnchor(rebuilt, leaves), (Point{origin.x - leaves.originOffset.x, origin.y - leaves.originOffset.y}))
      << name;
}

// Finds the board's scale, rebuilds the board on the grid found and reads
// it.
void ExpectBoardRead(const Shot& shot) {
  const Bitmap picture = Load(shot.name);
  const std::optional<FoundScale> found = FindPageScale(picture);
  ExpectFound(shot, found);
  if (!found) return;
  ExpectBoardReadOn(picture, found->grid, found->pageOrigin, shot.name);
}

TEST(ScaledCaptureTest, BoardIsFoundAtItsScaleAndReadsItsLettersAndAnchors) {
  for (const Shot& shot : kBoards) {
    if (std::string(shot.name) != "firefox-1.5-board") ExpectBoardRead(shot);  // below
  }
}

// Firefox at 1.25, 1.5 and 175 % and a tabbed Chromium window at 1.5 fill
// a content area of whole device pixels with the page stretched, so its
// rows (and at 175 %, a pixel ratio of 30/17, its columns too) have a scale
// of their own: on one grid at the nominal scale the letters' edges drift
// off, and the reader takes E for F and misses S.
TEST(ScaledCaptureTest, StretchedBoardsReadOnTheGridSnappedToTheirContentArea) {
  for (const test::StretchedCapture& w : test::kStretchedBoards) {
    const PageGrid grid = SnappedPageGrid(w.scale, w.corner, w.device);
    EXPECT_NE(grid.ScaleY(), grid.scale) << w.name;
    ExpectBoardReadOn(Load(w.name), grid, kBoardOrigin, w.name);
  }
}

// The finder finds the same grid by itself: the scales of both axes, and
// the game's origin where the window shows it. (A bottom edge a few rows
// off gives nearly the same scale, 889/711 for 894/715: over the page's
// rows the two grids part by a fiftieth of a device pixel, which no picture
// tells apart.)
TEST(ScaledCaptureTest, FinderSnapsTheGridToAStretchedPage) {
  for (const test::StretchedCapture& w : test::kStretchedBoards) {
    const Bitmap picture = Load(w.name);
    const std::optional<FoundScale> found = FindPageScale(picture);
    ASSERT_TRUE(found.has_value()) << w.name;
    const PageGrid want = SnappedPageGrid(w.scale, w.corner, w.device);
    constexpr double kSameOverThePage = 2e-5;
    EXPECT_NEAR(found->grid.scale, want.scale, kSameOverThePage) << w.name;
    EXPECT_NEAR(found->grid.ScaleY(), want.ScaleY(), kSameOverThePage) << w.name;
    EXPECT_EQ(found->origin, PageToPicture(want, kBoardOrigin)) << w.name;
    ExpectBoardReadOn(picture, found->grid, found->pageOrigin, w.name);
  }
}

// The other boards are found in the test above.
TEST(ScaledCaptureTest, FinderTellsTheScaleAndOriginOfEachScreen) {
  ExpectFound(kBoards[4], FindPageScale(Load(kBoards[4].name)));
  for (const Shot& shot : kOtherScreens) ExpectFound(shot, FindPageScale(Load(shot.name)));
}

// The grid's phase in a picture depends on where the picture was cut; the
// finder must try each one the scale allows. Cut at some phases the page
// lies a fraction of a pixel off every grid, and the origin may come out a
// picture pixel away.
TEST(ScaledCaptureTest, FinderFindsTheGridAtEveryPhase) {
  for (const Shot& base : {kOtherScreens[2], kOtherScreens[3]}) {
    const Bitmap picture = Load(base.name);
    for (int dx = 0; dx < GridRepeat(base.scale); ++dx) {
      const int dy = (dx * 3) % GridRepeat(base.scale);
      Bitmap cut;
      CutFromBitmap(picture, Rect{dx, dy, picture.Width() - 1, picture.Height() - 1}, cut);
      Shot shot = base;
      shot.page = {base.page.x - dx, base.page.y - dy};
      ExpectFound(shot, FindPageScale(cut), 1);
    }
  }
}

// The first search at a scale is loose; only the confirmation on the
// scale's own grids may let a place through, so a board shown at one scale
// is found at no other.
TEST(ScaledCaptureTest, BoardIsFoundAtNoScaleButItsOwn) {
  for (const Shot& shot : kBoards) {
    std::vector<double> others;
    for (const double s : kDeviceScales) {
      if (s != 1.0 && s != shot.scale) others.push_back(s);
    }
    const std::optional<FoundScale> found = FindPageScale(Load(shot.name), others);
    EXPECT_FALSE(found.has_value()) << shot.name << " at " << (found ? found->grid.scale : 0);
  }
}

// A locator tries the desktop's scale first, then the scales a window holds
// the whole 848 x 600 page at, largest first, then the rest; every scale
// after 1 once.
TEST(ScaledCaptureTest, ScalesAreTriedTheDesktopsFirstThenTheLargestTheWindowHolds) {
  struct Case {
    Size window;
    double desktop;
    std::vector<double> order;
  };
  const Case cases[] = {
      {{1003, 746}, 0, {1.25, 1.5, 1.75, 2}},     // holds none
      {{1253, 926}, 0, {1.25, 1.5, 1.75, 2}},     // 1.25 only
      {{1503, 1106}, 0, {1.75, 1.5, 1.25, 2}},    // not 2 (1696 wide)
      {{2003, 1466}, 0, {2, 1.75, 1.5, 1.25}},    // all
      {{2003, 1466}, 1.5, {1.5, 2, 1.75, 1.25}},  // the desktop's first
      {{1003, 746}, 2, {2, 1.25, 1.5, 1.75}},     // even where it holds no page
      {{1696, 1200}, 0, {2, 1.75, 1.5, 1.25}},    // exactly the page at 2
      {{1695, 1200}, 0, {1.75, 1.5, 1.25, 2}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScalesToTry(c.window, {848, 600}, c.desktop), c.order)
        << c.window.width << " x " << c.window.height << ", desktop " << c.desktop;
  }
}

TEST(ScaledCaptureTest, PictureWithoutTheGameIsNotFoundAtAnyScale) {
  // The top of the board down to its tiles, no anchor in it.
  const Bitmap board = Load("chromium-2-board");
  Bitmap tiles;
  CutFromBitmap(board, Rect{0, 0, 1460, 700}, tiles);
  EXPECT_FALSE(FindPageScale(tiles).has_value());
  // Noise in the game's greens and browns.
  Bitmap noise = test::GameNoise(400, 300, 11);
  EXPECT_FALSE(FindPageScale(noise).has_value());
  EXPECT_FALSE(FindPageScale(Bitmap()).has_value());
}

}  // namespace
}  // namespace vz
