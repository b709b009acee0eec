#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "facts/Anchors.h"
#include "facts/BoardLayout.h"
#include "facts/GameColours.h"
#include "image/AnchorSearch.h"
#include "image/Capture.h"
#include "image/PageUnscale.h"
#include "image/PictureFile.h"
#include "recog/TextRecog.h"
#include "screen/ScaleFinder.h"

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

// Finds the board's scale, rebuilds the board on the grid found and reads
// it with the scale-1 readers: the six letters and both board anchors, each
// with the locator's own limits.
void ExpectBoardRead(const Shot& shot) {
  const Bitmap picture = Load(shot.name);
  const std::optional<FoundScale> found = FindPageScale(picture);
  ExpectFound(shot, found);
  if (!found) return;
  // The board's area in the grid's page coordinates.
  const Point shift{found->pageOrigin.x - shot.origin.x, found->pageOrigin.y - shot.origin.y};
  const Rect area{kBoardArea.left + shift.x, kBoardArea.top + shift.y, kBoardArea.right + shift.x,
                  kBoardArea.bottom + shift.y};
  const Bitmap rebuilt = UnscalePage(picture, found->grid, area);
  ASSERT_FALSE(rebuilt.IsEmpty()) << shot.name;
  const Point origin{found->pageOrigin.x - area.left, found->pageOrigin.y - area.top};
  TextRecog recog;
  recog.Setup(kNoWindow, kLetterFont);
  std::string letters;
  for (int i = 0; i < kTileCount; ++i) {
    Bitmap tile;
    CutFromBitmap(rebuilt, TileTextRect(origin, i), tile);
    const std::string text = recog.ReadPicture(tile, kTileInk, MakeColour(255, 255, 255), false, 10, 1, true, false);
    const size_t letter = text.find_first_not_of('.');
    letters += letter == std::string::npos ? '.' : text[letter];
  }
  EXPECT_EQ(letters, "stream") << shot.name;
  EXPECT_EQ(FindAnchor(rebuilt, *AnchorOf(157)), origin) << shot.name;
  const Anchor& leaves = *AnchorOf(217);
  EXPECT_EQ(FindAnchor(rebuilt, leaves), (Point{origin.x - leaves.originOffset.x, origin.y - leaves.originOffset.y}))
      << shot.name;
}

TEST(ScaledCaptureTest, BoardIsFoundAtItsScaleAndReadsItsLettersAndAnchors) {
  for (const Shot& shot : kBoards) {
    if (std::string(shot.name) != "firefox-1.5-board") ExpectBoardRead(shot);  // below
  }
}

// Firefox at 1.5 shows the canvas in parts on different grids (the page is
// 1072.5 device pixels high), and the tiles lie where they change: on any
// one grid the rebuilt letters' edges are off, the reader takes E for F and
// misses S, and anchor 157 is not found with its exact search.
TEST(ScaledCaptureTest, DISABLED_BoardReadsWhereNoGridFitsThePage) { ExpectBoardRead(kBoards[4]); }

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

TEST(ScaledCaptureTest, PictureWithoutTheGameIsNotFoundAtAnyScale) {
  // The top of the board down to its tiles, no anchor in it.
  const Bitmap board = Load("chromium-2-board");
  Bitmap tiles;
  CutFromBitmap(board, Rect{0, 0, 1460, 700}, tiles);
  EXPECT_FALSE(FindPageScale(tiles).has_value());
  // Noise in the game's greens and browns.
  std::mt19937 random(11);
  Bitmap noise(400, 300);
  for (int y = 0; y < noise.Height(); ++y)
    for (int x = 0; x < noise.Width(); ++x)
      noise.SetPixel(x, y,
                     MakeColour(static_cast<uint8_t>(40 + random() % 120), static_cast<uint8_t>(60 + random() % 120),
                                static_cast<uint8_t>(random() % 80)));
  EXPECT_FALSE(FindPageScale(noise).has_value());
  EXPECT_FALSE(FindPageScale(Bitmap()).has_value());
}

}  // namespace
}  // namespace vz
