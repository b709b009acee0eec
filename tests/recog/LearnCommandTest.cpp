/*
 * Runs the built zindy program's learn command as a separate process and compares its exit code
 * and its two output streams with exact text. Each test starts from a picture of three glyphs and
 * a table that knows only the 7, both written to a temporary folder. The tests follow the full
 * learning loop: read, get a line for an unknown glyph, paste it into the table with a code, read
 * again. Others compare the defaults stated by the help with real readings, read captures from
 * scaled desktops, and go through the refusals.
 */
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "image/DebugLog.h"
#include "image/PictureFile.h"
#include "tests/recog/GlyphFixtures.h"
#include "tests/support/RunZindy.h"
#include "tests/support/TempDir.h"

namespace vz::test {
namespace {

constexpr Colour kPaper = MakeColour(240, 236, 220);
constexpr Colour kInk = MakeColour(40, 40, 90);

// A digit table that knows only the 7, as a user's file would hold it.
std::string SevenTable() {
  // The digit section holds one record and the letter section is empty. The loop leaves a comma
  // before the line break, which the text form accepts.
  std::string text = "# digits\n2001,75,0\n";
  for (const int32_t v : RecordEntries(Seven(), -7)) text += std::to_string(v) + ",";
  return text + "\n2000\n2004,75,0,2000\n";
}

class LearnCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed assertion here also skips the test body, so a program that was not built gives one
    // clear message instead of a row of failed runs.
    ASSERT_TRUE(std::filesystem::exists(ZindyPath())) << "build the zindy target first";
    // An unknown blob, a 7, and the same blob again.
    Bitmap line = Canvas(50, 20, kPaper);
    // The blobs take columns 2 to 6 and 24 to 28, and the 7 is drawn from column 12, so empty
    // columns part all three glyphs.
    DrawRuns(line, FromArt({"#####", "#####", "#####"}), 2, 3, kInk);
    DrawRuns(line, Seven(), 12, 3, kInk);
    DrawRuns(line, FromArt({"#####", "#####", "#####"}), 24, 3, kInk);
    ASSERT_TRUE(WritePictureFile(dir_ / "line.png", line).Ok());
    WriteFile(dir_ / "table.txt", SevenTable());
  }

  RunResult Learn(std::vector<std::string> args) {
    args.insert(args.begin(), "learn");
    // A private HOME keeps the learning log out of the user's files.
    return RunZindy(args, dir_.Path(), {"HOME=" + dir_.Path().string()});
  }

  std::vector<std::string> Reading(std::vector<std::string> extra) {
    // The rectangle names its last column and row, so 0,0,49,19 covers the whole 50 x 20 picture.
    std::vector<std::string> args = {(dir_ / "line.png").string(),
                                     "--rect",
                                     "0,0,49,19",
                                     "--font",
                                     "2001",
                                     "--ink",
                                     "40,40,90",
                                     "--bg",
                                     "240,236,220"};
    // Extra options go last because a repeated option overrides the earlier one. The near-miss
    // test needs this: its picture is 20 x 20, and the rectangle above would reach beyond it.
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }

  TempDir dir_;
};

TEST_F(LearnCommand, PrintsEachUnknownGlyphOnceAsALineThatTeachesTheTable) {
  const RunResult first = Learn(Reading({"--table", (dir_ / "table.txt").string(), "--save", dir_.Path().string()}));
  ASSERT_EQ(first.exitCode, 0) << first.err;
  // The first group is the record text to paste, the second the path of the saved picture.
  const std::regex unknownLine(R"((,[0-9,]+,-1)  // new lett 1, signature 0x[0-9a-f]+, saved as (.*new_lett_1\.bmp); )"
                               R"(replace -1 with the character's code\n)");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(first.out, m, unknownLine)) << first.out;
  EXPECT_EQ(first.out.substr(0, m.position(0)), "text: .7.\n");
  // Nothing may follow the matched line, so a second report for the repeated blob would show up
  // here.
  EXPECT_EQ(m.suffix().str(), "") << "the second blob is the same glyph";
  // Each of the blob's three rows has 5 ink pixels and one blank column on either side, since the
  // cut keeps a margin.
  EXPECT_EQ(m[1].str(), ",1,5,1,0,1,5,1,0,1,5,1,0,-1");
  EXPECT_TRUE(std::filesystem::exists(m[2].str()));

  // Paste the line into the table with the blob's character, and read again.
  std::string line = m[1].str();
  // -120 is the negated character code of 'x', which the second reading has to show in place of
  // both dots.
  line.replace(line.size() - 2, 2, "-120");
  std::string table = SevenTable();
  // The first 2000 in the text closes the digit section, so the line lands inside that section,
  // after the record of the 7.
  table.insert(table.find("2000"), line + "\n");
  WriteFile(dir_ / "table.txt", table);
  const RunResult second = Learn(Reading({"--table", (dir_ / "table.txt").string()}));
  ASSERT_EQ(second.exitCode, 0) << second.err;
  // The whole output is compared: once both glyphs are known, no learning line may follow the
  // text.
  EXPECT_EQ(second.out, "text: x7x\n");
}

TEST_F(LearnCommand, BuiltInTableWithoutRecordsReportsEveryDistinctGlyph) {
  const RunResult r = Learn(Reading({}));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Ten characters of text line plus the comma that opens the first learning line make 11.
  EXPECT_EQ(r.out.substr(0, 11), "text: ...\n,");
  // One line break belongs to the text, one to the blob and one to the 7; the repeated blob adds
  // none.
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 3) << r.out;
}

TEST_F(LearnCommand, NearMissesReadOnlyWithoutLearning) {
  // A 7 with one pixel more scores 96: unknown while learning, a 7 otherwise.
  Bitmap line = Canvas(20, 20, kPaper);
  DrawRuns(line, Seven(), 4, 3, kInk);
  // The offsets are glyph coordinates on top of the drawing position: row 2 of the 7 has its ink
  // in column 7, and this adds column 6.
  line.SetPixel(4 + 6, 3 + 2, kInk);
  ASSERT_TRUE(WritePictureFile(dir_ / "line.png", line).Ok());
  const std::string table = (dir_ / "table.txt").string();
  // Only the text line is compared, because a learning line for the near miss follows it.
  EXPECT_EQ(Learn(Reading({"--rect", "0,0,19,19", "--table", table})).out.substr(0, 8), "text: .\n");
  EXPECT_EQ(Learn(Reading({"--rect", "0,0,19,19", "--table", table, "--no-learn"})).out, "text: 7\n");
}

// What --help states of each font's colours and tolerance is what a reading
// without those options uses, and it names where the output goes.
TEST_F(LearnCommand, HelpStatesEachFontsDefaultsAndWhereTheOutputGoes) {
  const RunResult help = Learn({"--help"});
  ASSERT_EQ(help.exitCode, 0) << help.err;
  for (const std::string place : {"new_lett_N.bmp", "--save", "unknown/", kDebugLogPlace}) {
    EXPECT_NE(help.out.find(place), std::string::npos) << place << "\n" << help.out;
  }
  for (const int font : {2001, 2004}) {
    SCOPED_TRACE(font);
    std::smatch m;
    const std::string out = help.out;
    // Groups 1 to 3 are the ink channels, 4 to 6 the background and 7 the tolerance. The match
    // points into the copied string, which therefore has to outlive the lambdas below.
    ASSERT_TRUE(std::regex_search(out, m,
                                  std::regex(std::to_string(font) + R"( \([a-z ,]+\): --ink (\d+),(\d+),(\d+) )"
                                                                    R"(--bg (\d+),(\d+),(\d+) --tol (\d+))")))
        << help.out;
    const auto value = [&](int i) { return std::stoi(m[i].str()); };
    const int tolerance = value(7);
    const Colour background =
        MakeColour(static_cast<uint8_t>(value(4)), static_cast<uint8_t>(value(5)), static_cast<uint8_t>(value(6)));
    // Ink as far off the stated colour as the stated tolerance allows.
    const auto shifted = [&](int i) {
      // Moving down when moving up would pass 255 keeps the distance equal to the tolerance: with
      // a tolerance of 10, a channel of 250 becomes 240, not a value wrapped round by the cast.
      const int c = value(i);
      return static_cast<uint8_t>(c + tolerance <= 255 ? c + tolerance : c - tolerance);
    };
    Bitmap line = Canvas(20, 20, background);
    DrawRuns(line, Seven(), 4, 3, MakeColour(shifted(1), shifted(2), shifted(3)));
    ASSERT_TRUE(WritePictureFile(dir_ / "seven.png", line).Ok());
    std::string table = std::to_string(font) + ",75,0,";
    for (const int32_t v : RecordEntries(Seven(), -7)) table += std::to_string(v) + ",";
    WriteFile(dir_ / "font.txt", table + "2000\n");
    // No --ink, --bg or --tol is passed, so the reading has to fall back on its own defaults.
    const RunResult r = Learn({(dir_ / "seven.png").string(), "--rect", "0,0,19,19", "--font", std::to_string(font),
                               "--table", (dir_ / "font.txt").string()});
    // Learning is on and accepts only a perfect match, so a single ink pixel lost to a narrower
    // tolerance would add a line and fail the comparison.
    EXPECT_EQ(r.out, "text: 7\n") << r.err;
  }
}

// A user on a scaled desktop marks the tiles in their own capture: the
// rectangle is in the picture's pixels, and the letters read with the
// table made at the game's own size.
TEST_F(LearnCommand, ReadsAScaledDesktopsPictureAtThePagesOwnSize) {
  struct Case {
    const char* picture;
    // When this is empty, the program has to work out the scale from the picture.
    std::vector<std::string> scale;  // the option, when given
    // The full rectangles measure the same once scaled back: 729 / 1.25, 1021 / 1.75 and 1166 / 2
    // are all about 583 pixels. The last case takes only the first 105 columns, hence one dot.
    std::string rect;                // the six tiles' letters, in picture pixels
    std::string out;
  };
  // clang-format off
  const Case cases[] = {
      {"chromium-1.25-board.png", {}, "147,378,875,439", "scale: 1.25\ntext: stream\n"},
      {"chromium-1.75-board.png", {}, "205,522,1225,607", "scale: 1.75\ntext: stream\n"},
      {"chromium-2-board.png", {"--scale", "2"}, "235,594,1400,691", "scale: 2\ntext: stream\n"},
      {"firefox-2-board.png", {}, "235,763,1400,860", "scale: 2\ntext: stream\n"},
      // Taken as it is, the enlarged letters are glyphs the table lacks.
      {"chromium-2-board.png", {"--scale", "1"}, "235,594,339,691", "text: .\n"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    std::vector<std::string> args = {(std::filesystem::path(VZ_SOURCE_DIR) / "tests/data/screens/scaled" / c.picture),
                                     "--rect", c.rect, "--no-learn"};
    args.insert(args.end(), c.scale.begin(), c.scale.end());
    const RunResult r = Learn(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, c.out);
  }
}

// Exit code 2 stands for arguments that cannot be used and 1 for a file, folder or page that
// fails. A rectangle beyond the picture counts as a bad argument, although the picture must be
// read to notice it.
TEST_F(LearnCommand, BadInputIsRefusedWithItsExitCode) {
  WriteFile(dir_ / "junk.png", "not a picture");
  // The numbers are well formed, but the row is never closed and neither a code nor an end mark
  // follows.
  WriteFile(dir_ / "bad-table.txt", "2001,75,0,1,2,3");
  const std::string image = (dir_ / "line.png").string();
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    const char* message;
  } cases[] = {
      {{}, 2, "IMAGE is missing"},
      {{image}, 2, "--rect is missing"},
      {{image, "--rect", "1,2,3"}, 2, "--rect wants"},
      {{image, "--rect", "5,0,4,10"}, 2, "--rect wants"},
      {{image, "--rect", "0,0,50,19"}, 2, "beyond the picture (50 x 20)"},
      {{image, "--rect", "0,0,9,9", "--font", "2002"}, 2, "--font is"},
      {{image, "--rect", "0,0,9,9", "--ink", "1,2,300"}, 2, "--ink wants"},
      {{image, "--rect", "0,0,9,9", "--tol", "-1"}, 2, "--tol wants"},
      {{image, "--rect", "0,0,9,9", "--bogus"}, 2, "unknown option"},
      {{image, "--rect"}, 2, "--rect needs a value"},
      {{(dir_ / "missing.png").string(), "--rect", "0,0,9,9"}, 1, "cannot read"},
      {{(dir_ / "junk.png").string(), "--rect", "0,0,9,9"}, 1, "cannot read"},
      {{image, "--rect", "0,0,9,9", "--table", (dir_ / "bad-table.txt").string()}, 1, "is not a glyph table"},
      {{image, "--rect", "0,0,9,9", "--table", (dir_ / "none.txt").string()}, 1, "cannot read the table"},
      {{image, "--rect", "0,0,9,9", "--save", (dir_ / "none").string()}, 1, "is not a folder"},
      {{image, "--rect", "0,0,9,9", "--scale", "3"}, 2, "--scale wants a device scale from 1 to 2"},
      {{image, "--rect", "0,0,9,9", "--scale", "1.5x"}, 2, "--scale wants"},
      {{image, "--rect", "0,0,9,9", "--scale", "1.5"}, 1, "no game page at scale 1.5 in"},
  };
  for (const Case& c : cases) {
    const RunResult r = Learn(c.args);
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    EXPECT_EQ(r.exitCode, c.exitCode) << shown;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << shown << "\n" << r.err;
    // A refusal writes its message to the error stream only, so a script that collects the output
    // gets nothing from a failed run.
    EXPECT_EQ(r.out, "") << shown;
  }
}

}  // namespace
}  // namespace vz::test
