#include "recog/TextRecog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>

#include "image/Capture.h"
#include "image/DebugLog.h"
#include "image/ImageSignature.h"
#include "image/PictureFile.h"
#include "image/Toolkit.h"
#include "platform/FakeDesktop.h"
#include "tests/recog/GlyphFixtures.h"
#include "tests/support/FakeDesktopFixture.h"
#include "tests/support/TempDir.h"

namespace vz::test {
namespace {

constexpr Colour kPaper = MakeColour(240, 236, 220);
constexpr Colour kInk = MakeColour(40, 40, 90);

Runs Blob() { return FromArt({"#######", "#######", "#######"}); }

// The dot is a real record here, while '.' is also the answer for an unknown glyph, so a dot in a
// result does not tell the two apart.
GlyphTable DigitTable() {
  return test::MakeTable(kDigitFont, {{test::Seven(), '7'}, {test::One(), '1'}, {FromArt({"##", "##"}), '.'}});
}

// A line of glyphs drawn left to right at the given columns.
struct Placed {
  Runs glyph;
  // This is the left end of the glyph's blank margin, not of its ink, and it may be negative to
  // push that margin off the picture.
  int x;
  int y = 2;
};

Bitmap Line(int width, int height, const std::vector<Placed>& glyphs) {
  Bitmap b = test::Canvas(width, height, kPaper);
  for (const Placed& p : glyphs) test::DrawRuns(b, p.glyph, p.x, p.y, kInk);
  return b;
}

std::string ReadDigits(const Bitmap& picture, int step = 1, bool learn = false) {
  static const GlyphTable table = DigitTable();
  TextRecog reader(table);
  // No window is needed, because the picture is handed over directly.
  reader.Setup(kNoWindow, kDigitFont);
  return reader.ReadPicture(picture, kInk, kPaper, learn, 2, step, true, false);
}

// ---- Classifying one glyph ---------------------------------------------------

struct ClassifyCase {
  const char* name;
  Runs glyph;
  bool learn;
  char expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ClassifyCase& c, std::ostream* os) { *os << c.name; }

class ClassifyTest : public ::testing::TestWithParam<ClassifyCase> {};

TEST_P(ClassifyTest, GivesTheBestRecordAboveThreshold) {
  const GlyphTable table = DigitTable();
  TextRecog reader(table);
  reader.Setup(kNoWindow, kDigitFont);
  // In learning mode the section's threshold of 75 gives way to a perfect match: the 7 with an
  // extra row scores 96, so it reads as '7' normally and as unknown while learning.
  EXPECT_EQ(reader.ClassifyGlyph(test::Shape(GetParam().glyph), GetParam().learn), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClassifyTest,
                         ::testing::Values(ClassifyCase{"ExactSeven", test::Seven(), false, '7'},
                                           ClassifyCase{"SevenWithOneMorePixel", SevenWith(2, {6, 2, 1}), false, '7'},
                                           ClassifyCase{"SevenWithOneMoreRow", SevenPlusRow(), false, '7'},
                                           ClassifyCase{"SevenWithoutLastRow", SevenMinusLastRow(), false, '7'},
                                           ClassifyCase{"ExactOne", test::One(), false, '1'},
                                           ClassifyCase{"ShapeLikeNoRecord", Blob(), false, '.'},
                                           ClassifyCase{"LearningAcceptsExactSeven", test::Seven(), true, '7'},
                                           ClassifyCase{"LearningRefusesANinetySixMatch", SevenPlusRow(), true, '.'}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClassifyGlyphTest, EqualScoresKeepTheEarlierRecord) {
  const Runs bar = FromArt({"###"});
  // Both orders are tried, so the result can only come from the position in the table and not from
  // the character.
  for (const auto& [first, second] : {std::pair{'a', 'b'}, std::pair{'b', 'a'}}) {
    const GlyphTable table = test::MakeTable(kLetterFont, {{bar, first}, {bar, second}});
    // Without a call to Setup the reader uses the letter font, the only section this table has.
    TextRecog reader(table);
    EXPECT_EQ(reader.ClassifyGlyph(test::Shape(bar), false), first);
  }
}

TEST(ClassifyGlyphTest, ALaterRecordWinsOnlyWithAHigherScore) {
  // The first record already passes the threshold with 96, so the search must not stop there. The
  // last one scores 96 again and must not replace the 100 in between.
  const GlyphTable table =
      test::MakeTable(kDigitFont, {{SevenWith(2, {6, 2, 1}), '4'}, {test::Seven(), '7'}, {SevenPlusRow(), '9'}});
  TextRecog reader(table);
  reader.Setup(kNoWindow, kDigitFont);
  EXPECT_EQ(reader.ClassifyGlyph(test::Shape(test::Seven()), false), '7');
}

TEST(ClassifyGlyphTest, ThresholdIsInclusiveAndComesFromTheSection) {
  // Three of four ink pixels shared scores exactly 75; two of four, 50.
  const Runs record = FromArt({"####"});
  const GlyphTable table = test::MakeTable(kLetterFont, {{record, 'i'}});
  TextRecog reader(table);
  EXPECT_EQ(reader.ClassifyGlyph(test::Shape(FromArt({"###."})), false), 'i');
  // The extra row is blank and adds no ink to either total, so the score stays at 3 of 4.
  EXPECT_EQ(reader.ClassifyGlyph(test::Shape(FromArt({"###", "..."})), false), 'i');
  EXPECT_EQ(reader.ClassifyGlyph(test::Shape(FromArt({"##.."})), false), '.');

  // The extra row still scores 96, which passes the usual threshold of 75 but falls short of this
  // section's 97.
  const GlyphTable strict = test::MakeTable(kDigitFont, {{test::Seven(), '7'}}, 97);
  TextRecog strictReader(strict);
  strictReader.Setup(kNoWindow, kDigitFont);
  EXPECT_EQ(strictReader.ClassifyGlyph(test::Shape(SevenPlusRow()), false), '.');
}

TEST(ClassifyGlyphTest, FontWithoutSectionReadsNothing) {
  const GlyphTable table = DigitTable();
  TextRecog reader(table);
  // The table has no section for this font, and the reader then treats even an exact 7 as unknown.
  reader.Setup(kNoWindow, 2002);
  EXPECT_EQ(reader.ClassifyGlyph(test::Shape(test::Seven()), false), '.');
}

// ---- Splitting a picture into glyphs --------------------------------------

// One row per column pattern: '#' columns hold ink.
Bitmap Columns(const std::string& pattern) {
  Bitmap b = test::Canvas(static_cast<int>(pattern.size()), 3, kPaper);
  for (size_t x = 0; x < pattern.size(); ++x) {
    // The ink sits in the middle one of three rows, so the search has to look down the whole
    // column and not only at its top.
    if (pattern[x] == '#') b.SetPixel(static_cast<int>(x), 1, kInk);
  }
  return b;
}

struct ColumnCase {
  const char* pattern;
  int from;
  // This is the empty column just before the ink and not the first ink column: "..##.." has ink
  // from column 2 and starts at 1.
  std::optional<int> start;
  // This is the first empty column after the ink, so a cut from start to end keeps one blank
  // column on both sides. For "..##.." that is columns 1 to 4.
  std::optional<int> end;  // FindGlyphEnd from start + 1
};

TEST(GlyphColumnsTest, StartNeedsAnEmptyColumnBeforeTheGlyphAndEndAnEmptyColumnAfter) {
  // clang-format off
  const ColumnCase cases[] = {
      {"..##..", 0, 1, 4},
      {"##..#.", 0, 3, 5},          // glyph on the left edge passed over
      {"..##..", 3, std::nullopt, std::nullopt},  // starting inside the glyph
      {".#.#..", 2, 2, 4},
      {"..####", 0, 1, std::nullopt},  // runs into the right edge
      {"......", 0, std::nullopt, std::nullopt},
      {"######", 0, std::nullopt, std::nullopt},
      {"..##..", 9, std::nullopt, std::nullopt},
  };
  // clang-format on
  for (const ColumnCase& c : cases) {
    const Bitmap picture = Columns(c.pattern);
    // A start needs an empty column followed by ink, both at or after the given column. Starting
    // at 3 in "..##.." therefore finds nothing, and a start of 9 lies beyond the picture.
    const std::optional<int> s = TextRecog::FindGlyphStart(picture, c.from, kInk);
    EXPECT_EQ(s, c.start) << c.pattern << " from " << c.from;
    if (s) {
      // The start is itself an empty column, so the search for the end begins one further on, at
      // the first ink column.
      EXPECT_EQ(TextRecog::FindGlyphEnd(picture, *s + 1, kInk), c.end) << c.pattern;
    }
  }
}

// ---- Reading lines --------------------------------------------------------

struct LineCase {
  const char* name;
  int width;
  std::vector<Placed> glyphs;
  std::string expected;
  // How far the reading moves on after a glyph; a value below 1 must still move it forward.
  int step = 1;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class ReadLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ReadLineTest, ReadsGlyphsLeftToRight) {
  const LineCase& c = GetParam();
  EXPECT_EQ(ReadDigits(Line(c.width, 17, c.glyphs), c.step), c.expected);
}

// The 7 has its ink in columns 1 to 7 of its 9. Drawn at -1 it touches column 0 and has no empty
// column before it; drawn at 12 in a width of 20 it reaches column 19 and has none after it. Drawn
// at 2 it ends at column 9, so column 10 must serve both as its right margin and as the left
// margin of the 1. A step of 2 jumps past that shared column and loses the 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadLineTest,
    ::testing::Values(
        LineCase{"ThreeDigits", 40, {{test::Seven(), 2}, {test::One(), 14, 3}, {test::Seven(), 24, 1}}, "717"},
        LineCase{"OneEmptyColumnBetweenGlyphsIsEnough", 30, {{test::Seven(), 2}, {test::One(), 10}}, "71"},
        LineCase{"GlyphOnTheLeftEdgeIsSkipped", 30, {{test::Seven(), -1}, {test::One(), 12}}, "1"},
        LineCase{"GlyphOnTheRightEdgeEndsTheReading", 20, {{test::One(), 2}, {test::Seven(), 12}}, "1"},
        LineCase{"UnknownGlyphGivesDotAndReadingGoesOn", 40, {{Blob(), 2}, {test::Seven(), 14}}, ".7"},
        LineCase{"InkOnTheLastRowIsLeftOutOfTheCrop", 20, {{test::Seven(), 4, 4}}, "7"},
        LineCase{"BlankPicture", 20, {}, ""},
        LineCase{"LargerStepSkipsAGlyphRightAfterTheGap", 30, {{test::Seven(), 2}, {test::One(), 10}}, "7", 2},
        LineCase{"StepBelowZeroStillMovesOn", 40, {{test::Seven(), 2}, {test::One(), 14}}, "71", -5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadPictureTest, PictureWithoutEmptyColumnsOrPixelsReadsNothing) {
  // A picture full of ink has no empty column for a glyph to start from.
  EXPECT_EQ(ReadDigits(test::Canvas(10, 10, kInk)), "");
  EXPECT_EQ(ReadDigits(Bitmap()), "");
}

TEST(ReadPictureTest, RowsAreCroppedOnlyWhenAsked) {
  const GlyphTable table = DigitTable();
  TextRecog reader(table);
  reader.Setup(kNoWindow, kDigitFont);
  const Bitmap picture = Line(20, 30, {{test::Seven(), 5, 9}});
  EXPECT_EQ(reader.ReadPicture(picture, kInk, kPaper, false, 2, 1, true, false), "7");
  // Without cropping, the 9 blank rows above the 7 stay in the shape. Rows are compared by
  // position, so the ink no longer falls on the record's ink.
  EXPECT_EQ(reader.ReadPicture(picture, kInk, kPaper, false, 2, 1, false, false), ".");
}

// ---- Reading tiles of the game window -------------------------------------

class TileTest : public ::testing::Test {
 protected:
  static constexpr int kTileW = 52;
  static constexpr int kTileH = 48;

  TileTest() : desktop_(Size{400, 300}) {
    // Two tiles side by side, each a letter in slightly uneven ink.
    Bitmap window = test::Canvas(200, 100, MakeColour(30, 120, 30));
    DrawTile(window, 10, 20, test::LetterArt('o'));
    DrawTile(window, 70, 20, test::LetterArt('t'));
    FakeWindow game;
    game.rect = {50, 40, 250, 140};
    game.content = std::move(window);
    game_ = desktop_.AddWindow(std::move(game));
    SnapshotWindow(game_, WindowSnapshot());
  }

  static void DrawTile(Bitmap& window, int left, int top, const std::vector<std::string>& art) {
    window.FillRect({left, top, left + kTileW, top + kTileH}, kPaper);
    const Runs rows = FromArt(art);
    // The letter is first drawn in plain ink on a canvas of its own, which serves as a mask for
    // the uneven colours written to the window.
    Bitmap letter = test::Canvas(kTileW, kTileH, kPaper);
    test::DrawRuns(letter, rows, 14, 9, kInk);
    for (int y = 0; y < kTileH; ++y) {
      for (int x = 0; x < kTileW; ++x) {
        if (letter.GetPixel(x, y) != kInk) continue;
        // Anti-aliasing leaves the ink a few levels off its nominal colour.
        const int jitter = (x * 7 + y * 3) % 9 - 4;
        // The offset runs from -4 to 4, and green moves against red and blue. At x 14 and y 9 it
        // is 125 % 9 - 4 = 4, which gives 44, 36, 94. That is well within the tolerance of 10 used
        // for a good reading.
        window.SetPixel(left + x, top + y,
                        MakeColour(static_cast<uint8_t>(40 + jitter), static_cast<uint8_t>(40 - jitter),
                                   static_cast<uint8_t>(90 + jitter)));
      }
    }
  }

  std::string ReadTile(int left, int tolerance) {
    TextRecog reader(table_);
    reader.Setup(game_, kLetterFont);
    // ReadText takes the last column and row as part of the rectangle, hence the -1: the tile at
    // 10 covers columns 10 to 61.
    return reader.ReadText(Rect{left, 20, left + kTileW - 1, 20 + kTileH - 1}, kInk, kPaper, false, tolerance, 1, true,
                           false);
  }

  test::ActiveFakeDesktop desktop_;
  WindowId game_ = kNoWindow;
  GlyphTable table_ = LetterTable();
};

TEST_F(TileTest, ReadsEachTileFromTheWindowSnapshot) {
  EXPECT_EQ(ReadTile(10, 10), "o");
  EXPECT_EQ(ReadTile(70, 10), "t");
}

TEST_F(TileTest, InkBeyondTheToleranceIsBackground) {
  // Only the pixels within 1 of the nominal ink survive; the letter breaks up.
  EXPECT_NE(ReadTile(10, 1), "o");
  // Broken-up ink can split into several pieces, so the test only demands that no 'o' appears, not
  // one fixed text.
  EXPECT_EQ(ReadTile(10, 0).find('o'), std::string::npos);
}

TEST_F(TileTest, RectangleOutsideTheSnapshotReadsNothing) {
  TextRecog reader(table_);
  reader.Setup(game_, kLetterFont);
  // The snapshot is 200 x 100, so this rectangle misses it entirely.
  EXPECT_EQ(reader.ReadText(Rect{500, 500, 551, 547}, kInk, kPaper, false, 10, 1, true, false), "");
  // The right edge lies left of the left edge, which reads as empty rather than as an error.
  EXPECT_EQ(reader.ReadText(Rect{20, 20, 10, 40}, kInk, kPaper, false, 10, 1, true, false), "");
}

// ---- Learning mode ----------------------------------------------------------

TEST(LearningTest, UnknownGlyphIsDumpedOnceAndItsLineTeachesTheReader) {
  test::TempDir dir;
  // The reader is given only a pointer to the log, so the log is declared first and outlives it.
  DebugLogFile log(dir / "DebugLog.txt");
  const GlyphTable table = test::MakeTable(kDigitFont, {{NinetyNine(), '9'}});
  TextRecog reader(table);
  reader.Setup(kNoWindow, kDigitFont);
  reader.SetLearningOutput(dir.Path(), &log);

  const Bitmap picture = Line(40, 17, {{NinetyNinePlusOne(), 3}});
  // A score of 99 passes the section's threshold, so outside learning mode the glyph is a plain 9
  // and nothing is reported.
  EXPECT_EQ(reader.ReadPicture(picture, kInk, kPaper, false, 2, 1, true, false), "9");
  EXPECT_TRUE(reader.NewUnknownGlyphs().empty());

  // Learning accepts only perfect matches: 99 is not enough.
  EXPECT_EQ(reader.ReadPicture(picture, kInk, kPaper, true, 2, 1, true, false), ".");
  ASSERT_EQ(reader.NewUnknownGlyphs().size(), 1u);
  // This is a copy because the list covers only the latest reading and is empty after the next
  // one.
  const UnknownGlyph dumped = reader.NewUnknownGlyphs()[0];
  // The test does not rely on a fixed number; the file name and the logged line are checked
  // against whichever number was reported.
  EXPECT_GE(dumped.number, 1);
  EXPECT_EQ(dumped.file, dir / ("new_lett_" + std::to_string(dumped.number) + ".bmp"));
  EXPECT_TRUE(dumped.saved);

  // The saved picture is the glyph as cut: margins included, signature as logged.
  const PictureResult saved = ReadPictureFile(dumped.file);
  ASSERT_TRUE(saved.Ok()) << saved.Message();
  // The widest row has 10 ink pixels, and one blank column on either side makes 12. The 11 rows
  // show that the blank rows of the 17 high picture were cropped.
  EXPECT_EQ(saved.Value().Width(), 12);
  EXPECT_EQ(saved.Value().Height(), 11);
  uint32_t signature = 0;
  ASSERT_TRUE(ImageSignature(saved.Value(), signature));
  EXPECT_EQ(signature, dumped.signature);

  // The run text takes 92 characters here, so the line fits in the buffer. A much larger glyph
  // would be cut off by snprintf and fail the comparison below.
  char expectedLine[256];
  std::snprintf(expectedLine, sizeof expectedLine, "case 0x%x: return 'new lett %d' ; %s", signature, dumped.number,
                dumped.runText.c_str());
  // Comparing the whole file also shows that the earlier reading without learning logged nothing.
  EXPECT_EQ(test::ReadFile(log.Path()), std::string(expectedLine) + "\n");
  // Ten rows of 9 ink pixels and one of 10 make 100, one more than the record has, which is where
  // the score of 99 comes from.
  EXPECT_TRUE(std::regex_match(dumped.runText, std::regex(",(1,9,2,0,){5}1,10,1,0,(1,9,2,0,){4}1,9,2,0,-1")))
      << dumped.runText;

  // Seen again in the same run: not dumped a second time.
  EXPECT_EQ(reader.ReadPicture(picture, kInk, kPaper, true, 2, 1, true, false), ".");
  // The glyph still reads as a dot, but the reader remembers it across readings, so neither the
  // list nor the log grows.
  EXPECT_TRUE(reader.NewUnknownGlyphs().empty());
  EXPECT_EQ(test::ReadFile(log.Path()), std::string(expectedLine) + "\n");

  // The logged text, its -1 replaced by a code, is a record the reader knows.
  std::string record = dumped.runText;
  // -56 is the negated character code of '8'. A digit can thus be given either this way or by its
  // own value, as in -8.
  record.replace(record.size() - 2, 2, "-56");
  const auto taught = GlyphTable::FromText("2001,75,0" + record + ",2000");
  ASSERT_TRUE(taught.has_value());
  TextRecog pupil(*taught);
  pupil.Setup(kNoWindow, kDigitFont);
  // Reading in learning mode makes this strict: the taught record has to match perfectly, not just
  // pass the threshold.
  EXPECT_EQ(pupil.ReadPicture(picture, kInk, kPaper, true, 2, 1, true, false), "8");
}

TEST(LearningTest, GlyphMatchingARecordOfTheDotIsKnownAndNotDumped) {
  test::TempDir dir;
  DebugLogFile log(dir / "DebugLog.txt");
  const Runs dot = FromArt({"###", "###", "###"});
  const Runs unknown = FromArt({"#...#", ".#.#.", "..#..", ".#.#.", "#...#"});
  // The table knows a dot, so this line yields '.' once for a known glyph and once for an unknown
  // one.
  const GlyphTable table = test::MakeTable(kDigitFont, {{test::Seven(), '7'}, {dot, '.'}});
  TextRecog reader(table);
  reader.Setup(kNoWindow, kDigitFont);
  reader.SetLearningOutput(dir.Path(), &log);

  EXPECT_EQ(reader.ReadPicture(Line(40, 18, {{dot, 3}, {unknown, 10}, {test::Seven(), 20}}), kInk, kPaper, true, 2, 1,
                               true, false),
            "..7");
  // Whether a glyph is unknown has to follow from the lack of a matching record, not from the
  // returned '.', or the real dot would be dumped as well.
  ASSERT_EQ(reader.NewUnknownGlyphs().size(), 1u) << "only the glyph no record matches perfectly";
  // The first row reads as one blank margin column, ink, three blanks, ink and the other margin
  // column, closed by 0.
  EXPECT_EQ(reader.NewUnknownGlyphs()[0].runText, ",1,1,3,1,1,0,2,1,1,1,2,0,3,1,3,0,2,1,1,1,2,0,1,1,3,1,1,0,-1");
}

TEST(LearningTest, MissingFolderStillReportsTheGlyphWithoutAFile) {
  test::TempDir dir;
  // The log lies in the missing folder too, so neither the picture nor the log line can be
  // written.
  DebugLogFile log(dir / "absent" / "DebugLog.txt");
  const GlyphTable table = DigitTable();
  TextRecog reader(table);
  reader.Setup(kNoWindow, kDigitFont);
  reader.SetLearningOutput(dir / "absent", &log);
  EXPECT_EQ(reader.ReadPicture(Line(30, 20, {{Blob(), 3}, {test::Seven(), 14}}), kInk, kPaper, true, 2, 1, true, false),
            ".7");
  ASSERT_EQ(reader.NewUnknownGlyphs().size(), 1u);
  // The reading goes on and the glyph is still listed; this flag alone tells the caller that no
  // picture exists.
  EXPECT_FALSE(reader.NewUnknownGlyphs()[0].saved);
  // Learning must not create the folder on its own, neither for the picture nor for the log.
  EXPECT_FALSE(std::filesystem::exists(dir / "absent"));
}

// ---- Numbers ----------------------------------------------------------------

TEST(ParseNumberTest, TakesDigitsAndSkipsEverythingElse) {
  // clang-format off
  const std::pair<const char*, int32_t> cases[] = {
      {"1.234", 1234}, {"...", 0},    {"", 0},          {"-12", -12},   {"12-3", 123},
      {"-", 0},        {"007", 7},    {"a1b2", 12},     {"-.5", -5},    {"4294967297", 1},
  };
  // clang-format on
  for (const auto& [text, value] : cases) EXPECT_EQ(TextRecog::ParseNumber(text), value) << text;
}

}  // namespace
}  // namespace vz::test
