#include "recog/GlyphShape.h"

#include <gtest/gtest.h>

#include "tests/recog/GlyphFixtures.h"

namespace vz::test {
namespace {

// The tail adds three rows but only one ink pixel, in the sixth column. Rows without ink cost
// nothing in the score, so the match stays as high as 94.
Runs OneWithFaintTail() {
  Runs r = test::One();
  r.push_back({5, 1});
  r.push_back({6});
  r.push_back({6});
  return r;
}

struct ScoreCase {
  const char* name;
  Runs record;
  Runs glyph;
  int score;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ScoreCase& c, std::ostream* os) { *os << c.name; }

class ScoreTest : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreTest, MatchesExpectedPercentage) {
  const ScoreCase& c = GetParam();
  const GlyphShape record = test::Shape(c.record);
  const GlyphShape glyph = test::Shape(c.glyph);
  EXPECT_EQ(GlyphShape::Score(record, glyph), c.score);
  EXPECT_EQ(GlyphShape::Score(glyph, record), c.score) << "the score is symmetric";
}

// The score is the shared ink as a percentage of the larger ink total. In the last case the sides
// have 8 and 7 ink pixels and share columns 0, 1, 3, 5, 6 and 7, so 6 of 8 gives 75. Pixels are
// compared in place, with no attempt to align the shapes, and two sides without ink score 0, not
// 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScoreTest,
    ::testing::Values(
        ScoreCase{"IdenticalSeven", test::Seven(), test::Seven(), 100},
        ScoreCase{"SevenWithOneMoreInkPixel", test::Seven(), SevenWith(2, {6, 2, 1}), 96},
        ScoreCase{"SevenWithOneMoreRow", test::Seven(), SevenPlusRow(), 96},
        ScoreCase{"SevenWithoutLastRow", test::Seven(), SevenMinusLastRow(), 96},
        ScoreCase{"NinetyNineAndOneMorePixel", NinetyNine(), NinetyNinePlusOne(), 99},
        ScoreCase{"ExtraRowsWithLittleInk", test::One(), OneWithFaintTail(), 94},
        ScoreCase{"SevenAgainstOne", test::Seven(), test::One(), 26},
        ScoreCase{"ShiftedByOneColumnOverlapsNothing", FromArt({"#.#", "#.#"}), FromArt({".#.", ".#."}), 0},
        ScoreCase{"NoInkOnEitherSide", FromArt({"..."}), FromArt({"...."}), 0},
        ScoreCase{"RunsSplitDifferentlyStillOverlap", FromArt({"####.####"}), FromArt({"##.#####."}), 75}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GlyphShapeTest, PictureEncodingGivesLearningTextThatDecodesToTheSameShape) {
  const Colour bg = MakeColour(250, 250, 250);
  const Colour ink = MakeColour(20, 30, 40);
  Bitmap picture = test::Canvas(9, 13, bg);
  test::DrawRuns(picture, test::Seven(), 0, 0, ink);
  // Anything that is not exactly the background counts as ink.
  picture.SetPixel(3, 12, MakeColour(249, 250, 250));

  const GlyphShape shape = GlyphShape::FromPicture(picture, bg);
  EXPECT_EQ(shape.RowCount(), 13);
  EXPECT_EQ(shape.InkTotal(), 26);
  // A 0 closes each row: 1,7,1,0 is one blank, seven ink and one blank column. The ink runs add up
  // to 7+7+1+1+2 plus eight rows of one, which is 26.
  EXPECT_EQ(shape.RunText(),
            ",1,7,1,0,1,7,1,0,7,1,1,0,6,1,2,0,5,2,2,0,5,1,3,0,5,1,3,0,4,1,4,0,4,1,4,0,4,1,4,0,"
            "3,1,5,0,3,1,5,0,3,1,5,0,-1");

  // The text with -1 replaced by a code is a table record of the same shape.
  std::string text = shape.RunText();
  // The text starts with a comma, so it can follow a section header directly. Its last two
  // characters must be swapped, because a table takes -1 as the code of '1'.
  text.replace(text.size() - 2, 2, "-7,2000");
  const auto table = GlyphTable::FromText("2001,75,0" + text);
  ASSERT_TRUE(table.has_value());
  const GlyphTable::Record& record = table->FindSection(kDigitFont)->records.at(0);
  EXPECT_EQ(record.character, '7');
  EXPECT_EQ(GlyphShape::Score(record.shape, shape), 100);
}

TEST(GlyphShapeTest, InkReachingTheRightEdgeKeepsItsColumns) {
  // A row that ends in ink has no blank run after it; the 0 follows the ink run directly.
  const GlyphShape shape = test::Shape({{2, 3}, {1, 1, 1, 2}});
  EXPECT_EQ(shape.RunText(), ",2,3,0,1,1,1,2,0,-1");
  EXPECT_EQ(shape.InkTotal(), 6);
}

TEST(GlyphShapeTest, RunsThatAreMalformedAreRefused) {
  // clang-format off
  const std::vector<std::vector<int32_t>> bad = {
      {1, 2, 1},        // last row not closed
      {1, -2, 1, 0},    // negative run
      {1, 2, 0, 3},     // trailing row not closed
  };
  // clang-format on
  for (const auto& runs : bad) EXPECT_FALSE(GlyphShape::FromRuns(runs).has_value());
  // An empty list is a valid shape without rows, not a malformed one.
  EXPECT_EQ(GlyphShape::FromRuns(std::vector<int32_t>{})->RowCount(), 0);
}

}  // namespace
}  // namespace vz::test
