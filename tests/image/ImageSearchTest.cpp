#include "image/ImageSearch.h"

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "image/Capture.h"
#include "image/Toolkit.h"
#include "platform/FakeDesktop.h"
#include "tests/image/ResourceOverride.h"
#include "tests/support/FakeDesktopFixture.h"

namespace vz {
namespace {

constexpr Colour kGreen = 0x0000FF00;

// Pictures drawn as text: one character a pixel, looked up in a legend.
Bitmap Picture(const std::vector<std::string>& rows) {
  // The width comes from the first row, so there must be at least one row and no later row may be
  // shorter, or the lookup below would index past its end.
  Bitmap b(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      // A character that is not in the legend stays 0, which is black.
      Colour c = 0;
      switch (rows[y][x]) {
        case '.': c = MakeColour(10, 10, 10); break;
        case 'r': c = MakeColour(200, 0, 0); break;
        case 'b': c = MakeColour(0, 0, 200); break;
        case 'w': c = 0x00FFFFFF; break;
      }
      b.SetPixel(x, y, c);
    }
  return b;
}

Bitmap Filled(int w, int h, Colour c) {
  Bitmap b(w, h);
  b.Fill(c);
  return b;
}

// Each test starts and ends with the resting tolerance.
class ImageSearchTest : public ::testing::Test {
 protected:
  // A destructor also runs when an ASSERT leaves the test body early, so a changed tolerance
  // cannot leak into the next test.
  ~ImageSearchTest() override { SetMatchTolerance(kRestingMatchTolerance); }
};

TEST_F(ImageSearchTest, NeedleEqualToHaystackIsFoundAtItsCentre) {
  const Bitmap hay = Picture({"r.b.r.b", "..r..b.", "bbrr..w", "w.w.w.w", "r.r.r.."});
  Point p;
  ASSERT_TRUE(FindImage(hay, hay, p));
  // Half of each side, rounded down: 7 / 2 = 3 and 5 / 2 = 2.
  EXPECT_EQ(p, (Point{3, 2}));
}

TEST_F(ImageSearchTest, FirstOccurrenceInRasterOrderWins) {
  // For a 2 x 2 needle the centre is the lower right of its four pixels: a match with its corner
  // at (3, 1) is reported as (4, 2).
  const Bitmap needle = Picture({"rb", "br"});
  // clang-format off
  struct Case {
    const char* name;
    std::vector<std::string> hay;
    Point centre;
  } cases[] = {
      {"two in one row: left one", {"..........", "...rb..rb.", "...br..br."}, {4, 2}},
      {"upper one even when the lower lies further left",
       {"......rb..", "......br..", "rb........", "br........"}, {7, 1}},
      // Positions past the last full group of four candidates in a row.
      {"at the right edge", {"........rb", "........br"}, {9, 1}},
      {"at the bottom-right corner", {"..........", "..........", "........rb", "........br"}, {9, 3}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Point p{-7, -7};
    ASSERT_TRUE(FindImage(Picture(c.hay), needle, p));
    EXPECT_EQ(p, c.centre);
  }
}

TEST_F(ImageSearchTest, ChannelsMatchWithinTheToleranceInclusive) {
  // A needle of one pixel has its centre on that pixel, so the reported point is the position of
  // the matching pixel itself. A tolerance of -1 rejects even an equal colour, since a difference
  // of 0 is already greater.
  const Bitmap needle = Filled(1, 1, MakeColour(100, 100, 100));
  // clang-format off
  struct Case {
    int tolerance;
    Colour pixel;
    bool found;
  } cases[] = {
      {2, MakeColour(98, 102, 100), true},
      {2, MakeColour(97, 100, 100), false},
      {2, MakeColour(100, 103, 100), false},
      {2, MakeColour(100, 100, 97), false},
      {0, MakeColour(100, 100, 100), true},
      {0, MakeColour(100, 100, 101), false},
      {-1, MakeColour(100, 100, 100), false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "tolerance " << c.tolerance << " pixel " << std::hex << c.pixel);
    SetMatchTolerance(c.tolerance);
    // The pixel sits in the first group of candidates and in the tail.
    for (int x : {1, 8}) {
      // Nine candidates a row make two groups of four, 0 to 3 and 4 to 7, and leave x = 8 for the
      // tail.
      Bitmap hay = Filled(9, 2, MakeColour(0, 0, 0));
      hay.SetPixel(x, 1, c.pixel);
      Point p{-7, -7};
      EXPECT_EQ(FindImage(hay, needle, p), c.found);
      // A miss must leave the point as the caller set it, which the odd start value makes visible.
      EXPECT_EQ(p, c.found ? (Point{x, 1}) : (Point{-7, -7}));
    }
  }
  // Beyond the channel range every pixel matches: the first candidate wins.
  SetMatchTolerance(300);
  Point p;
  // Green differs from the needle by 155 and the other channels by 100, all below 300.
  ASSERT_TRUE(FindImage(Filled(9, 2, MakeColour(0, 255, 0)), needle, p));
  EXPECT_EQ(p, (Point{0, 0}));
}

TEST_F(ImageSearchTest, UnusedByteOfPixelsIsIgnored) {
  Bitmap hay = Filled(8, 1, MakeColour(5, 6, 7));
  Bitmap needle = Filled(1, 1, MakeColour(5, 6, 7));
  // Byte 3 of each four-byte pixel lies outside the three colour channels. It is written in the
  // haystack alone, so the colours stay equal whatever that byte holds.
  for (int x = 0; x < 8; ++x) hay.Row(0)[x * 4 + 3] = 0xAB;
  Point p;
  EXPECT_TRUE(FindImage(hay, needle, p));
  EXPECT_TRUE(FindImageFuzzy(hay, needle, p, 0));
}

TEST_F(ImageSearchTest, NeedleThatCannotFitIsNotFoundAndPointUntouched) {
  const Bitmap hay = Filled(5, 5, 0);
  // Too wide, too tall and empty. Even an allowance of 100 % must not make these match, because
  // the size is a condition of its own.
  for (const Bitmap& needle : {Filled(6, 1, 0), Filled(1, 6, 0), Bitmap()}) {
    Point p{-3, -4};
    EXPECT_FALSE(FindImage(hay, needle, p));
    EXPECT_FALSE(FindImageFuzzy(hay, needle, p, 100));
    EXPECT_EQ(p, (Point{-3, -4}));
  }
}

// Of 20 pixels, 14 % is 2.8 and allows 2, while 15 % allows 3. Truncation goes towards zero, so -4
// % (-0.8) still allows 0 and accepts a perfect match, but -5 % gives -1 and refuses even that.
TEST_F(ImageSearchTest, FuzzyAllowanceIsTruncatedShareOfNeedlePixels) {
  // 5 x 4 needle: 10 % allows 2 differing pixels, 0 % none.
  const Bitmap needle = Filled(5, 4, MakeColour(200, 0, 0));
  // clang-format off
  struct Case {
    int percentage;
    int differing;
    bool found;
  } cases[] = {
      {10, 2, true}, {10, 3, false}, {0, 0, true}, {0, 1, false},
      {14, 2, true}, {14, 3, false}, {15, 3, true}, {-4, 0, true}, {-4, 1, false}, {-5, 0, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.percentage << " % with " << c.differing << " differing");
    for (int x : {0, 7}) {  // grouped and tail candidates
      Bitmap hay = Filled(12, 6, MakeColour(0, 0, 200));
      // The right and bottom edges are exclusive, so this paints 5 x 4 pixels, exactly the
      // needle's size. A needle placed anywhere else covers at least four blue pixels, more than
      // the largest allowance of 3, so only this position can match.
      hay.FillRect({x, 1, x + 5, 5}, MakeColour(200, 0, 0));
      for (int i = 0; i < c.differing; ++i) hay.SetPixel(x + i % 5, 1 + i / 5, MakeColour(0, 200, 0));
      Point p{-1, -1};
      EXPECT_EQ(FindImageFuzzy(hay, needle, p, c.percentage), c.found);
      if (c.found) {
        // The corner is (x, 1), and half of 5 x 4 adds (2, 2).
        EXPECT_EQ(p, (Point{x + 2, 3}));
      }
    }
  }
  // 100 % accepts any position: the first one.
  Point p;
  ASSERT_TRUE(FindImageFuzzy(Filled(12, 6, MakeColour(0, 0, 200)), needle, p, 100));
  EXPECT_EQ(p, (Point{2, 2}));
}

// A plain transcription of the search rules, to check the fast search on
// many pictures.
bool ReferenceSearch(const Bitmap& hay, const Bitmap& needle, int tolerance, int allowance, Point& out) {
  const int W = hay.Width(), H = hay.Height(), w = needle.Width(), h = needle.Height();
  if (w == 0 || w > W || h > H) return false;
  for (int y = 0; y <= H - h; ++y)
    for (int x = 0; x <= W - w; ++x) {
      int differing = 0;
      // Both loops stop as soon as the allowance is exceeded. With a negative allowance they never
      // start, and the check after them rejects the position.
      for (int r = 0; r < h && differing <= allowance; ++r)
        for (int c = 0; c < w && differing <= allowance; ++c) {
          const Colour a = needle.GetPixel(c, r), b = hay.GetPixel(x + c, y + r);
          if (std::abs(RedOf(a) - RedOf(b)) > tolerance || std::abs(GreenOf(a) - GreenOf(b)) > tolerance ||
              std::abs(BlueOf(a) - BlueOf(b)) > tolerance)
            ++differing;
        }
      // Positions are tried row by row from the top left, so the first one accepted is the answer.
      // The point is written only here, and a miss leaves it alone.
      if (differing <= allowance) {
        out = {x + w / 2, y + h / 2};
        return true;
      }
    }
  return false;
}

TEST_F(ImageSearchTest, AgreesWithPlainSearchOnRandomPictures) {
  // The fixed seed yields the same sequence of numbers on each run, so a failing round can be
  // repeated with the same build.
  std::mt19937 rng(12345);
  // Gives 0 to n - 1; n must be above zero because it is the divisor.
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  // Few, close shades so that matches within tolerance happen often.
  auto shade = [&] { return MakeColour(static_cast<uint8_t>(100 + pick(4)), 50, static_cast<uint8_t>(20 + pick(3))); };
  // Red spans 100 to 103 and blue 20 to 22. A tolerance of 3 therefore matches every pair of
  // pixels, 2 fails only for red 100 against 103, and 0 asks for equal shades.
  for (int round = 0; round < 600; ++round) {
    Bitmap hay(1 + pick(23), 1 + pick(9));
    for (int y = 0; y < hay.Height(); ++y)
      for (int x = 0; x < hay.Width(); ++x) hay.SetPixel(x, y, shade());
    Bitmap needle(1 + pick(5), 1 + pick(4));
    // Usually a cut of the haystack, so that some searches succeed.
    for (int y = 0; y < needle.Height(); ++y)
      for (int x = 0; x < needle.Width(); ++x) needle.SetPixel(x, y, shade());
    // The size checks come first because the offsets below need a needle that fits; otherwise pick
    // would get zero or less. About two in three fitting needles become cuts, and the rest keep
    // their random pixels.
    if (needle.Width() <= hay.Width() && needle.Height() <= hay.Height() && pick(3) != 0) {
      const int ox = pick(hay.Width() - needle.Width() + 1), oy = pick(hay.Height() - needle.Height() + 1);
      // The cut rectangle includes its right and bottom edges, hence the - 1: a needle 3 wide at
      // ox = 4 takes columns 4 to 6.
      CutFromBitmap(hay, {ox, oy, ox + needle.Width() - 1, oy + needle.Height() - 1}, needle);
      // Redrawing one pixel in about half of the cuts gives near misses, which tell the exact
      // search from the fuzzy one.
      if (pick(2)) needle.SetPixel(pick(needle.Width()), pick(needle.Height()), shade());
    }
    const int tolerance = pick(4);
    const int percentage = pick(3) == 0 ? 0 : pick(60);
    SetMatchTolerance(tolerance);
    // The share is truncated, not rounded: 59 % of a 5 x 4 needle is 11.8 and allows 11 differing
    // pixels.
    const int allowance = static_cast<int>(static_cast<float>(percentage) / 100.0f *
                                           static_cast<float>(needle.Width() * needle.Height()));
    SCOPED_TRACE(testing::Message() << "round " << round << " tolerance " << tolerance << " percentage " << percentage);
    Point expected{-9, -9}, exact{-9, -9}, fuzzy{-9, -9};
    const bool expectedFound = ReferenceSearch(hay, needle, tolerance, allowance, expected);
    ASSERT_EQ(FindImageFuzzy(hay, needle, fuzzy, percentage), expectedFound);
    // Compared on a miss too: both points must then still hold (-9, -9).
    ASSERT_EQ(fuzzy, expected);
    Point exactExpected{-9, -9};
    // The exact search is the same rule with an allowance of 0; the tolerance for each channel
    // still applies.
    const bool exactFound = ReferenceSearch(hay, needle, tolerance, 0, exactExpected);
    ASSERT_EQ(FindImage(hay, needle, exact), exactFound);
    ASSERT_EQ(exact, exactExpected);
  }
}

TEST_F(ImageSearchTest, CountColourCountsEachMatchingPixelOnce) {
  // Of the 12 pixels, nine keep this colour and the other three are off by 1, 3 and 100.
  // Tolerances of 0, 1 and 3 therefore count 9, 10 and 11.
  Bitmap b = Filled(4, 3, MakeColour(100, 100, 100));
  b.SetPixel(0, 0, MakeColour(101, 100, 100));
  b.SetPixel(1, 0, MakeColour(103, 100, 100));
  b.SetPixel(2, 0, MakeColour(0, 0, 0));
  SetMatchTolerance(50);  // not used by counting
  EXPECT_EQ(CountColour(b, MakeColour(100, 100, 100), 0), 9);
  EXPECT_EQ(CountColour(b, MakeColour(100, 100, 100), 1), 10);
  EXPECT_EQ(CountColour(b, MakeColour(100, 100, 100), 3), 11);
  // With a tolerance of 255 any pixel would match, so 0 here comes from the picture having none.
  EXPECT_EQ(CountColour(Bitmap(), 0, 255), 0);
}

TEST_F(ImageSearchTest, FindColourRangesAndInclusiveFlag) {
  const Colour target = MakeColour(200, 0, 0);
  struct Case {
    const char* name;
    Point pixel;
    Rect rect;
    bool inclusive;
    bool found;
  } cases[] = {
      {"last column of an exclusive range", {9, 9}, {0, 0, 10, 10}, false, true},
      {"right edge excluded", {10, 3}, {0, 0, 10, 10}, false, false},
      {"bottom edge excluded", {3, 10}, {0, 0, 10, 10}, false, false},
      {"right edge included", {10, 3}, {0, 0, 10, 10}, true, true},
      {"bottom edge included", {3, 10}, {0, 0, 10, 10}, true, true},
      {"left edge included", {2, 4}, {2, 4, 3, 5}, false, true},
      {"before left", {1, 4}, {2, 0, 12, 12}, true, false},
      {"range cut to the picture", {11, 11}, {0, 0, 500, 500}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap b = Filled(12, 12, 0);
    b.SetPixel(c.pixel.x, c.pixel.y, target);
    Point p{-7, -7};
    EXPECT_EQ(FindColour(b, target, p, c.rect, kSearchDown, c.inclusive), c.found);
    // Unlike the picture searches, a colour search that looked through a range in vain sets the
    // point to (-1, -1).
    EXPECT_EQ(p, c.found ? c.pixel : (Point{-1, -1}));
  }
}

TEST_F(ImageSearchTest, FindColourDirections) {
  Bitmap b = Filled(10, 10, 0);
  b.SetPixel(5, 2, MakeColour(100, 100, 100));
  b.SetPixel(1, 7, MakeColour(102, 98, 100));  // within the tolerance of 2
  b.SetPixel(9, 7, MakeColour(100, 100, 100));
  const Rect all{0, 0, 10, 10};
  Point p;
  EXPECT_TRUE(FindColour(b, MakeColour(100, 100, 100), p, all, kSearchDown, false));
  EXPECT_EQ(p, (Point{5, 2}));
  EXPECT_TRUE(FindColour(b, MakeColour(100, 100, 100), p, all, kSearchUp, false));
  // Searching up reverses the order of the rows only. Within row 7 the scan still runs from the
  // left, so x = 1 comes before x = 9 although its colour is merely close.
  EXPECT_EQ(p, (Point{1, 7}));
  // Upwards starts from the range's last row, not the picture's.
  EXPECT_TRUE(FindColour(b, MakeColour(100, 100, 100), p, {0, 0, 10, 7}, kSearchUp, false));
  EXPECT_EQ(p, (Point{5, 2}));
  p = {3, 3};
  // A direction of 2 finds nothing, even with matching pixels in the range, and resets the point
  // like an ordinary miss.
  EXPECT_FALSE(FindColour(b, MakeColour(100, 100, 100), p, all, 2, false));
  EXPECT_EQ(p, (Point{-1, -1}));
}

TEST_F(ImageSearchTest, FindColourOutsideThePictureLeavesPointUnchanged) {
  const Bitmap b = Filled(10, 10, MakeColour(1, 2, 3));
  // Each range starts at or beyond column or row 10, the first one outside the picture. With
  // nothing to scan the point keeps its value, in contrast to the (-1, -1) of a scanned range, and
  // the inclusive flag makes no difference.
  for (const Rect& r : {Rect{10, 0, 20, 5}, Rect{0, 10, 5, 20}, Rect{400, 400, 500, 500}}) {
    Point p{4, 4};
    EXPECT_FALSE(FindColour(b, MakeColour(1, 2, 3), p, r, kSearchDown, true));
    EXPECT_EQ(p, (Point{4, 4}));
  }
  Point p{4, 4};
  EXPECT_FALSE(FindColour(Bitmap(), 0, p, {0, 0, 1, 1}, kSearchDown, true));
  EXPECT_EQ(p, (Point{4, 4}));
}

TEST_F(ImageSearchTest, IsolateColourReducesToTwoExactColours) {
  Bitmap b = Filled(3, 2, MakeColour(10, 10, 10));
  // Off by one in two channels, so it is kept at a tolerance of 1 but must come out as the exact
  // ink colour.
  b.SetPixel(0, 0, MakeColour(200, 201, 199));
  b.SetPixel(2, 1, MakeColour(200, 200, 200));
  const Colour ink = MakeColour(200, 200, 200), paper = MakeColour(0, 0, 255);
  Bitmap out;
  SetMatchTolerance(255);  // not used here
  ASSERT_TRUE(IsolateColour(b, ink, paper, out, 1));
  Bitmap expected = Filled(3, 2, paper);
  expected.SetPixel(0, 0, ink);
  expected.SetPixel(2, 1, ink);
  EXPECT_EQ(out, expected);

  // Nothing kept: false, yet a picture wholly of the other colour.
  EXPECT_FALSE(IsolateColour(b, MakeColour(0, 255, 0), paper, out, 1));
  // The bitmap still held two ink pixels from the call before, so this also shows that each pixel
  // is written anew.
  EXPECT_EQ(out, Filled(3, 2, paper));

  // The source itself may receive the result.
  ASSERT_TRUE(IsolateColour(b, ink, paper, b, 1));
  EXPECT_EQ(b, expected);
}

TEST_F(ImageSearchTest, MarkRectInBitmapOutlinesTheBorderOnly) {
  Bitmap b = Filled(5, 5, MakeColour(1, 1, 1));
  MarkRectInBitmap(b, {1, 1, 3, 3});
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) {
      // The marked rectangle includes its right and bottom edges: columns and rows 1 to 3 make
      // nine points, and only the middle one stays.
      const bool border = x >= 1 && x <= 3 && y >= 1 && y <= 3 && !(x == 2 && y == 2);
      EXPECT_EQ(b.GetPixel(x, y), border ? kGreen : MakeColour(1, 1, 1)) << x << "," << y;
    }
}

TEST_F(ImageSearchTest, DrawRectOutlineEdgeCases) {
  const Pen pen{MakeColour(9, 9, 9)};
  // A one-point rectangle: every segment is empty.
  Bitmap b = Filled(4, 4, 0);
  DrawRectOutline(b, {2, 2, 2, 2}, pen);
  EXPECT_EQ(b, Filled(4, 4, 0));
  // A one-column rectangle is still fully drawn.
  DrawRectOutline(b, {1, 0, 1, 3}, pen);
  // Column 1, rows 0 to 3, with both ends drawn.
  EXPECT_EQ(CountColour(b, pen.colour, 0), 4);
  // Reaching far outside the picture draws only what is inside.
  b = Filled(4, 4, 0);
  DrawRectOutline(b, {-1000000, 1, 2000000000, 2}, pen);
  // Only rows 1 and 2 cross the picture, four pixels each; both vertical sides lie outside it.
  EXPECT_EQ(CountColour(b, pen.colour, 0), 8);
}

TEST_F(ImageSearchTest, MarkingFoundSpotsCountsRepeatedPictures) {
  // The game-screen reader's counting loop: find, mark, search again.
  const Bitmap marker = Picture({"rrr", "rbr", "rrr"});
  Bitmap hay = Picture({
      "..........",
      ".rrr..rrr.",
      ".rbr..rbr.",
      ".rrr..rrr.",
      "..........",
      "...rrr....",
      "...rbr....",
      "...rrr....",
  });
  int count = 0;
  Point p;
  // The cap ends the loop should marking ever fail to spoil a match, as the same spot would then
  // be found for ever.
  while (FindImage(hay, marker, p) && count < 10) {
    ++count;
    // The point is the centre of a 3 x 3 marker, so one pixel each way gives its outline. Turning
    // the red border green keeps this copy from matching again.
    MarkRectInBitmap(hay, {p.x - 1, p.y - 1, p.x + 1, p.y + 1});
  }
  EXPECT_EQ(count, 3);
}

class RegionSearchTest : public ImageSearchTest {
 protected:
  RegionSearchTest() : desktop_(Size{300, 200}) {
    FakeWindow game;
    game.rect = {40, 30, 140, 110};
    game.fill = MakeColour(10, 10, 10);
    game_ = desktop_.AddWindow(std::move(game));
  }
  test::ActiveFakeDesktop desktop_;
  WindowId game_ = kNoWindow;
};

TEST_F(RegionSearchTest, CountColourInRegionReadsTheInclusiveRectangleOfTheSnapshot) {
  Bitmap content = Filled(100, 80, MakeColour(10, 10, 10));
  // Exclusive edges give 10 x 5 = 50 pixels, columns 20 to 29 and rows 10 to 14. On the screen,
  // with the window at (40, 30), they are columns 60 to 69 and rows 40 to 44.
  content.FillRect({20, 10, 30, 15}, MakeColour(200, 0, 0));
  desktop_.SetContent(game_, std::move(content));
  ASSERT_TRUE(SnapshotWindow(game_, WindowSnapshot()));
  EXPECT_EQ(CountColourInRegion(game_, MakeColour(200, 0, 0), {0, 0, 99, 79}, 0), 50);
  EXPECT_EQ(CountColourInRegion(game_, MakeColour(200, 0, 0), {29, 14, 29, 14}, 0), 1);
  EXPECT_EQ(CountColourInRegion(game_, MakeColour(201, 0, 0), {0, 0, 99, 79}, 0), 0);
  EXPECT_EQ(CountColourInRegion(game_, MakeColour(201, 0, 0), {0, 0, 99, 79}, 1), 50);
  // The desktop is read from the screen, in screen coordinates.
  EXPECT_EQ(CountColourInRegion(desktop_.DesktopWindow(), MakeColour(200, 0, 0), {60, 40, 69, 44}, 0), 50);
}

TEST_F(RegionSearchTest, ResourcePicturesAreFoundInRegionsOfTheSnapshot) {
  const Bitmap needle = Picture({"rbr", "bwb"});  // centre (1, 1)
  Bitmap nearly = needle.Clone();
  // One pixel in six differs: 20 % of 6 is 1.2 and allows it, 10 % is 0.6 and allows none.
  nearly.SetPixel(0, 0, MakeColour(0, 255, 0));
  Bitmap content = Filled(100, 80, MakeColour(10, 10, 10));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      content.SetPixel(50 + x, 20 + y, needle.GetPixel(x, y));
      content.SetPixel(10 + x, 60 + y, nearly.GetPixel(x, y));
    }
  desktop_.SetContent(game_, std::move(content));
  ASSERT_TRUE(SnapshotWindow(game_, WindowSnapshot()));
  test::ResourceOverride resources;
  resources.Add(9201, needle);

  struct Case {
    const char* name;
    // Both edges count, so {50, 20, 52, 21} holds exactly 3 x 2 pixels. A region may also reach
    // past the window, as {0, 0, 100, 80} does by one pixel.
    Rect rect;
    int percentage;  // -1: exact search
    bool found;
    Point at;
  } cases[] = {
      {"whole window, window coordinates", {0, 0, 100, 80}, -1, true, {51, 21}},
      {"region just holding it", {50, 20, 52, 21}, -1, true, {51, 21}},
      {"region one pixel short", {50, 20, 51, 21}, -1, false, {-5, -5}},
      {"region holding only the near copy", {0, 40, 40, 79}, -1, false, {-5, -5}},
      {"near copy within 20 %", {0, 40, 40, 79}, 20, true, {11, 61}},
      {"near copy beyond 10 %", {0, 40, 40, 79}, 10, false, {-5, -5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Point p{-5, -5};
    const bool found = c.percentage < 0 ? FindImageInRegion(game_, 9201, p, c.rect)
                                        : FindImageInRegionFuzzy(game_, 9201, p, c.rect, c.percentage);
    EXPECT_EQ(found, c.found);
    // The point is relative to the window and not to the region: the copy at (50, 20) gives (51,
    // 21) in both successful exact searches.
    EXPECT_EQ(p, c.at);
  }

  // In a picture the centre stays in its own coordinates.
  Bitmap cut;
  // The cut starts at (40, 10), so the copy at (50, 20) lies at (10, 10) in it and its centre at
  // (11, 11).
  CutFromBitmap(WindowSnapshot(), {40, 10, 70, 30}, cut);
  Point p;
  ASSERT_TRUE(FindResourceImage(cut, 9201, p));
  EXPECT_EQ(p, (Point{11, 11}));
  // A missing picture is never found.
  p = {-5, -5};
  EXPECT_FALSE(FindResourceImage(cut, 987654, p));
  EXPECT_FALSE(FindImageInRegion(game_, 987654, p, {0, 0, 99, 79}));
  EXPECT_EQ(p, (Point{-5, -5}));
}

}  // namespace
}  // namespace vz
