#include "image/LazyPage.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "facts/BoardLayout.h"
#include "image/PageUnscale.h"
#include "image/PictureFile.h"
#include "image/Toolkit.h"

namespace vz {
namespace {

// Window captures of the practice game at a device scale: Chromium app
// windows, the page at (1, 20), and Firefox, whose rows have a scale of
// their own.
struct Shown {
  const char* file;
  double scale;
  Point origin = {1, 20};
  double scaleY = 0;
};
const Shown kCaptures[] = {
    {"chromium-1.25-board.png", 1.25},
    {"chromium-1.5-board.png", 1.5},
    {"chromium-2-board.png", 2.0},
    {"firefox-1.5-board.png", 1.5, {1, 147}, 1073.0 / 715},
};

Bitmap Load(const char* name) {
  PictureResult p = ReadPictureFile(std::filesystem::path(VZ_TEST_DATA_DIR) / "screens/scaled" / name);
  EXPECT_TRUE(p.Ok()) << name << ": " << p.Message();
  return std::move(p).Value();
}

Size PageSize(const Bitmap& picture, double scale) {
  return {static_cast<int>(picture.Width() / scale), static_cast<int>(picture.Height() / scale)};
}

// The places of `area` where `a` and `b` differ, as "x,y" (at most a few).
std::string Differences(const Bitmap& a, const Bitmap& b, const Rect& area) {
  std::string out;
  int count = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      if (a.GetPixel(x, y) == b.GetPixel(x, y)) continue;
      if (++count <= 5) out += " " + std::to_string(x) + "," + std::to_string(y);
    }
  }
  return count == 0 ? "" : std::to_string(count) + " differ:" + out;
}

class LazyPageTest : public ::testing::Test {
 protected:
  ~LazyPageTest() override { SetWindowSnapshot(Bitmap()); }
};

// The regions a located pass reads, the page's edges and corners, and parts
// that share blocks with parts read before them.
TEST_F(LazyPageTest, PartsRebuiltAsReadAreTheWholeRebuildsPixels) {
  for (const Shown& c : kCaptures) {
    SCOPED_TRACE(c.file);
    auto picture = std::make_shared<const Bitmap>(Load(c.file));
    const PageGrid grid{c.scale, c.origin, c.scaleY};
    const Size size = PageSizeIn(grid, picture->Dimensions());
    const Bitmap whole = UnscalePage(*picture, grid, Rect{0, 0, size.width, size.height});
    const std::vector<Rect> reads = {
        TileTextRect(Point{740, 385}, 2),                                     // a tile's letter
        {715, 360, 765, 410},                                                 // the located square
        {size.width - 60, 70, size.width, 375},                               // the home-icon strip
        {0, 0, 40, 30},                                                       // top-left corner
        {size.width - 17, size.height - 9, size.width + 5, size.height + 5},  // past the bottom-right
        {700, 270, 900, 290},                                                 // across parts read before
    };
    SetRebuiltWindowSnapshot(picture, grid, size);
    for (const Rect& r : reads) {
      const Rect inside{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, size.width),
                        std::min(r.bottom, size.height)};
      EXPECT_EQ(Differences(WindowSnapshotPart(r), whole, inside), "") << r.left << "," << r.top;
      const Bitmap part = UnscalePagePart(*picture, grid, Rect{0, 0, size.width, size.height}, r);
      ASSERT_EQ(part.Dimensions(), (Size{inside.Width(), inside.Height()}));
      Bitmap placed(size.width, size.height);
      for (int y = 0; y < part.Height(); ++y)
        for (int x = 0; x < part.Width(); ++x) placed.SetPixel(inside.left + x, inside.top + y, part.GetPixel(x, y));
      EXPECT_EQ(Differences(placed, whole, inside), "") << "alone, " << r.left << "," << r.top;
    }
    // Only the blocks read were rebuilt, far less than the page.
    EXPECT_LT(WindowSnapshotRebuiltPixels(), int64_t{size.width} * size.height / 4);
    EXPECT_EQ(Differences(WindowSnapshot(), whole, Rect{0, 0, size.width, size.height}), "");
  }
}

// Reading parts against the whole rebuild: each tile's letter, parts across
// the whole page and its corners, within the levels PartUse::kReading
// allows, and never seen by an exact read of the same pixels, before or
// after.
TEST_F(LazyPageTest, ReadingPartsStayWithinAFewLevelsAndApartFromTheExactPage) {
  struct Case {
    Shown shown;
    int levels;  // the most a channel may be off
  };
  const Case cases[] = {
      {kCaptures[0], 1},
      {kCaptures[1], 1},
      {kCaptures[2], 5},
      {kCaptures[3], 1},
      {{"firefox-2-board.png", 2.0, {1, 189}}, 5},
  };
  for (const Case& k : cases) {
    const Shown& c = k.shown;
    SCOPED_TRACE(c.file);
    auto picture = std::make_shared<const Bitmap>(Load(c.file));
    // Snapped to the window's content area, as the locator has it.
    const PageGrid grid =
        SnappedPageGrid(c.scale, c.origin, Size{picture->Width() - c.origin.x, picture->Height() - c.origin.y});
    const Size size = PageSizeIn(grid, picture->Dimensions());
    const Rect all{0, 0, size.width, size.height};
    const Bitmap whole = UnscalePage(*picture, grid, all);
    // The most any channel of `part`, shown at `r`, is off the whole's.
    const auto worst = [&whole](const Bitmap& part, const Rect& r) {
      int most = 0;
      for (int y = 0; y < part.Height(); ++y) {
        for (int x = 0; x < part.Width(); ++x) {
          const uint8_t* got = part.Row(y) + static_cast<size_t>(x) * Bitmap::kBytesPerPixel;
          const uint8_t* want = whole.Row(r.top + y) + static_cast<size_t>(r.left + x) * Bitmap::kBytesPerPixel;
          for (int ch = 0; ch < Bitmap::kBytesPerPixel; ++ch) most = std::max(most, std::abs(got[ch] - want[ch]));
        }
      }
      return most;
    };
    std::vector<Rect> reads = {{0, 0, 40, 30}, {size.width - 53, size.height - 49, size.width, size.height}};
    for (int i = 0; i < kTileCount; ++i) {
      const Rect t = TileTextRect(Point{740, 385}, i);
      reads.push_back(Rect{t.left, t.top, t.right + 1, t.bottom + 1});
    }
    for (int y = 3; y + 49 <= size.height; y += 37) {
      for (int x = 5; x + 53 <= size.width; x += 41) reads.push_back(Rect{x, y, x + 53, y + 49});
    }
    SetRebuiltWindowSnapshot(picture, grid, size);
    for (const Rect& r : reads) {
      const Bitmap* held = WindowSnapshotReadingPart(r);
      ASSERT_NE(held, nullptr);
      ASSERT_EQ(held->Dimensions(), (Size{r.Width(), r.Height()}));
      EXPECT_LE(worst(*held, r), k.levels) << r.left << "," << r.top;
      EXPECT_EQ(Differences(WindowSnapshotPart(r), whole, r), "") << "exact, " << r.left << "," << r.top;
      // Once the blocks are rebuilt, a reading part is theirs.
      held = WindowSnapshotReadingPart(r);
      ASSERT_NE(held, nullptr);
      EXPECT_EQ(worst(*held, r), 0) << "after the blocks, " << r.left << "," << r.top;
    }
    // Past the page's edge a reading part is not given.
    EXPECT_EQ(WindowSnapshotReadingPart(Rect{size.width - 10, 0, size.width + 1, 10}), nullptr);
  }
}

// A reading part is taken over by the next page where its picture is
// unchanged, and solved again where it changed.
TEST_F(LazyPageTest, ANewPageKeepsAReadingPartOnlyWhereItsPictureIsUnchanged) {
  const Shown& c = kCaptures[2];
  const Bitmap first = Load(c.file);
  const PageGrid grid{c.scale, c.origin};
  const Size size = PageSizeIn(grid, first.Dimensions());
  const Rect t = TileTextRect(Point{740, 385}, 3);
  const Rect tile{t.left, t.top, t.right + 1, t.bottom + 1};
  const Point shownAt = PageToPicture(grid, Point{tile.left, tile.top});
  const struct {
    const char* name;
    Rect painted;
    bool resolved;
  } cases[] = {
      {"unchanged", Rect{}, false},
      {"the tile painted over", Rect{shownAt.x + 20, shownAt.y + 20, shownAt.x + 40, shownAt.y + 40}, true},
      {"far from the tile", Rect{10, 30, 200, 200}, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Bitmap second = first.Clone();
    if (!k.painted.IsEmpty()) second.FillRect(k.painted, MakeColour(10, 200, 30));
    const Bitmap want = UnscalePagePart(second, grid, Rect{0, 0, size.width, size.height}, tile, PartUse::kReading);
    SetRebuiltWindowSnapshot(std::make_shared<const Bitmap>(first.Clone()), grid, size);
    ASSERT_NE(WindowSnapshotReadingPart(tile), nullptr);
    SetRebuiltWindowSnapshot(std::make_shared<const Bitmap>(second.Clone()), grid, size);
    const Bitmap* read = WindowSnapshotReadingPart(tile);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(*read == want);
    EXPECT_EQ(WindowSnapshotRebuiltPixels() > 0, k.resolved);
  }
}

// A new page takes over the last one's blocks, in the same bitmap, only
// where the picture their rebuild reads is unchanged: what a read gets is
// the new page's whatever changed, up to the far edge of the margin the
// rebuild solves beyond it.
TEST_F(LazyPageTest, ANewPageKeepsOnlyWhatItsPictureLeftUnchanged) {
  const Shown& c = kCaptures[2];
  const Bitmap first = Load(c.file);
  const PageGrid grid{c.scale, {1, 20}};
  const Size size = PageSize(first, c.scale);
  const Rect all{0, 0, size.width, size.height};
  const Rect tile = TileTextRect(Point{740, 385}, 1);
  const Point shownAt = PageToPicture(grid, Point{tile.left, tile.top});
  struct Case {
    const char* name;
    Rect painted;   // picture pixels painted over in the second picture
    bool resolved;  // the tile's blocks are solved again
  };
  const Case cases[] = {
      {"unchanged", Rect{}, false},
      {"the tile painted over", Rect{shownAt.x, shownAt.y, shownAt.x + 60, shownAt.y + 60}, true},
      // 19 page pixels left of the tile: inside the margin, no block of it.
      {"a pixel in the margin", Rect{shownAt.x - 38, shownAt.y + 10, shownAt.x - 37, shownAt.y + 11}, true},
      {"far from the tile", Rect{10, 30, 200, 200}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Bitmap second = first.Clone();
    if (!k.painted.IsEmpty()) second.FillRect(k.painted, MakeColour(10, 200, 30));
    const Bitmap want = UnscalePage(second, grid, all);
    SetRebuiltWindowSnapshot(std::make_shared<const Bitmap>(first.Clone()), grid, size);
    WindowSnapshotPart(tile);
    SetWindowSnapshot(Bitmap());  // the next pass's capture comes in between
    SetRebuiltWindowSnapshot(std::make_shared<const Bitmap>(second.Clone()), grid, size);
    EXPECT_EQ(Differences(WindowSnapshotPart(tile), want, tile), "");
    EXPECT_EQ(WindowSnapshotRebuiltPixels() > 0, k.resolved);
    // Taking it whole rebuilds the rest.
    EXPECT_EQ(Differences(WindowSnapshot(), want, all), "");
  }
}

// Taking the snapshot whole, or a plain snapshot in between, leaves no
// page behind to take over from.
TEST_F(LazyPageTest, APageTakenWholeIsNotTakenOverFrom) {
  const Shown& c = kCaptures[0];
  auto picture = std::make_shared<const Bitmap>(Load(c.file));
  const PageGrid grid{c.scale, {1, 20}};
  const Size size = PageSize(*picture, c.scale);
  SetRebuiltWindowSnapshot(picture, grid, size);
  const Bitmap whole = WindowSnapshot().Clone();
  WindowSnapshot() = Bitmap();
  SetRebuiltWindowSnapshot(picture, grid, size);
  const Rect tile = TileTextRect(Point{740, 385}, 0);
  EXPECT_EQ(Differences(WindowSnapshotPart(tile), whole, tile), "");
  EXPECT_GT(WindowSnapshotRebuiltPixels(), 0);
}

}  // namespace
}  // namespace vz
