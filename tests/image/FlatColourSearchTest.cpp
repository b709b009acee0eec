// Fuzzy searches for needles drawn in a few flat colours (the program's
// anchors and buttons) skip candidates by counting colours instead of
// comparing pixels; these tests hold them to the pixel-by-pixel answer.
#include <cstdlib>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "image/ImageSearch.h"
#include "image/Toolkit.h"

namespace vz {
namespace {

// First candidate in raster order with at most `allowance` differing pixels.
bool Reference(const Bitmap& hay, const Bitmap& needle, int tolerance, int allowance, Point& out) {
  auto channelsMatch = [tolerance](Colour a, Colour b) {
    return std::abs(BlueOf(a) - BlueOf(b)) <= tolerance && std::abs(GreenOf(a) - GreenOf(b)) <= tolerance &&
           std::abs(RedOf(a) - RedOf(b)) <= tolerance;
  };
  for (int y = 0; y + needle.Height() <= hay.Height(); ++y)
    for (int x = 0; x + needle.Width() <= hay.Width(); ++x) {
      int differing = 0;
      for (int r = 0; r < needle.Height() && differing <= allowance; ++r)
        for (int c = 0; c < needle.Width(); ++c)
          if (!channelsMatch(needle.GetPixel(c, r), hay.GetPixel(x + c, y + r))) ++differing;
      if (differing <= allowance) {
        out = {x + needle.Width() / 2, y + needle.Height() / 2};
        return true;
      }
    }
  return false;
}

int Allowance(const Bitmap& needle, int percentage) {
  return static_cast<int>(static_cast<float>(percentage) / 100.0f *
                          static_cast<float>(needle.Width() * needle.Height()));
}

class FlatColourSearchTest : public ::testing::Test {
 protected:
  ~FlatColourSearchTest() override { SetMatchTolerance(kRestingMatchTolerance); }
};

TEST_F(FlatColourSearchTest, AgreesWithPixelByPixelSearch) {
  std::mt19937 rng(2718);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  // Neighbouring shades, so that tolerances decide which colours match.
  const std::vector<Colour> shades = {MakeColour(50, 50, 50),    MakeColour(60, 55, 50), MakeColour(110, 110, 110),
                                      MakeColour(255, 255, 255), MakeColour(41, 58, 29), MakeColour(245, 241, 238),
                                      MakeColour(0, 0, 0),       MakeColour(58, 58, 58)};
  const int tolerances[] = {0, 2, 10, 25, 45, 300, -1};
  const int percentages[] = {1, 5, 10, 15, 20, 50, 100};
  for (int round = 0; round < 250; ++round) {
    // One to five colours: five is past what the counting handles.
    const int colours = 1 + pick(5);
    std::vector<Colour> palette;
    for (int k = 0; k < colours; ++k) palette.push_back(shades[static_cast<size_t>(pick(8))]);
    Bitmap needle(1 + pick(24), 1 + pick(24));
    for (int y = 0; y < needle.Height(); ++y)
      for (int x = 0; x < needle.Width(); ++x) needle.SetPixel(x, y, palette[static_cast<size_t>(pick(colours))]);

    Bitmap hay(needle.Width() + pick(48), needle.Height() + pick(24));
    const Colour ground = shades[static_cast<size_t>(pick(8))];
    for (int y = 0; y < hay.Height(); ++y)
      for (int x = 0; x < hay.Width(); ++x)
        hay.SetPixel(x, y, pick(4) == 0 ? shades[static_cast<size_t>(pick(8))] : ground);
    // Usually plant the needle, spoiled in a few pixels.
    if (pick(4) != 0) {
      const int ox = pick(hay.Width() - needle.Width() + 1), oy = pick(hay.Height() - needle.Height() + 1);
      for (int y = 0; y < needle.Height(); ++y)
        for (int x = 0; x < needle.Width(); ++x) hay.SetPixel(ox + x, oy + y, needle.GetPixel(x, y));
      for (int spoil = pick(needle.Width() * needle.Height() / 4 + 1); spoil > 0; --spoil)
        hay.SetPixel(ox + pick(needle.Width()), oy + pick(needle.Height()), shades[static_cast<size_t>(pick(8))]);
    }

    const int tolerance = tolerances[pick(7)];
    const int percentage = percentages[pick(7)];
    SetMatchTolerance(tolerance);
    SCOPED_TRACE(testing::Message() << "round " << round << ", " << colours << " colours, needle " << needle.Width()
                                    << "x" << needle.Height() << " in " << hay.Width() << "x" << hay.Height()
                                    << ", tolerance " << tolerance << ", " << percentage << " %");
    Point expected{-9, -9}, got{-9, -9};
    const bool found = Reference(hay, needle, tolerance, Allowance(needle, percentage), expected);
    ASSERT_EQ(FindImageFuzzy(hay, needle, got, percentage), found);
    ASSERT_EQ(got, expected);
  }
}

// The needle sits at the very last candidate (bottom-right corner) with a
// set number of its pixels spoiled: found up to the allowance, not beyond.
TEST_F(FlatColourSearchTest, LastCandidateFoundExactlyUpToTheAllowance) {
  const Colour ground = MakeColour(41, 58, 29), dark = MakeColour(50, 50, 50), white = MakeColour(255, 255, 255);
  // Speckled, so that no shifted copy of it comes close to matching.
  std::mt19937 rng(5);
  Bitmap needle(23, 23);
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 23; ++x) needle.SetPixel(x, y, rng() % 5 < 2 ? white : dark);
  const int allowance = Allowance(needle, 15);  // 79 of 529
  SetMatchTolerance(2);
  for (const int spoiled : {0, allowance, allowance + 1}) {
    SCOPED_TRACE(spoiled);
    Bitmap hay(61, 306);
    hay.Fill(ground);
    const int ox = hay.Width() - 23, oy = hay.Height() - 23;
    for (int i = 0; i < 529; ++i)
      hay.SetPixel(ox + i % 23, oy + i / 23, i < spoiled ? ground : needle.GetPixel(i % 23, i / 23));
    // The ground only passes for the dark grey at a wide tolerance; at 2 a
    // spoiled pixel always differs.
    Point at{-9, -9};
    const bool found = FindImageFuzzy(hay, needle, at, 15);
    EXPECT_EQ(found, spoiled <= allowance);
    if (found) {
      EXPECT_EQ(at, (Point{ox + 11, oy + 11}));
    }
  }
}

}  // namespace
}  // namespace vz
