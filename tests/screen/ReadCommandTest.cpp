/*
 * Runs the zindy program's read command on pictures saved in a temporary folder and checks its
 * exit code, output and error text. SetUp writes the synthetic glyph table there, Save turns a
 * Page into a file path and Read passes the arguments on, so the whole path from file to printed
 * reading is covered.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "image/PictureFile.h"
#include "tests/screen/SyntheticScreen.h"
#include "tests/support/RunZindy.h"
#include "tests/support/TempDir.h"

namespace vz {
namespace {

using test::Page;

// Pictures as `zindy capture` saves them: one column and row beyond a
// 1000 x 800 window. The synthetic pictures reach the program through the
// override folder the fixture installs in the environment.
class ReadCommandTest : public test::SyntheticScreenTest {
 protected:
  // Entries are written with a comma and a newline after each; the two pop_back calls take the
  // last pair off again, which needs at least one entry. The fatal assertion keeps the test bodies
  // from running without the program.
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(test::ZindyPath())) << "build the zindy target first";
    std::string table;
    for (const int32_t v : test::SyntheticTable().Entries()) table += std::to_string(v) + ",\n";
    table.pop_back();
    table.pop_back();
    std::ofstream(dir_ / "table.txt") << table;
  }

  std::string Save(const std::string& name, const Page& page) {
    const std::filesystem::path p = dir_ / name;
    EXPECT_TRUE(WritePictureFile(p, page.picture).Ok());
    return p.string();
  }

  test::RunResult Read(std::vector<std::string> args) {
    args.insert(args.begin(), "read");
    return test::RunZindy(args, dir_.Path());
  }

  std::string Table() const { return (dir_ / "table.txt").string(); }

  test::TempDir dir_;
};

constexpr Size kCapture{1001, 801};

TEST_F(ReadCommandTest, PrintsModeOriginStateAndCounts) {
  Page board(kCapture);
  board.Put(157, {700, 400}).Tile({700, 400}, 0, "t").Tile({700, 400}, 1, "o").Put(209, {100, 50}).Put(209, {300, 80});
  Page results(kCapture);
  results.Put(202, {700, 200}).Put(215, {500, 540});
  // The fields are offsets from the origin worked out by hand: 700 - 184 = 516 and 200 - 169 = 31
  // for the score. Drawing 7 and then 1 must read as 71, not 17.
  results.Number({516, 31, 593, 49}, {test::Seven(), test::One()}).Number({519, 53, 592, 76}, {test::One()});
  // clang-format off
  const struct {
    const char* name;
    Page* page;
    std::string expected;
  } cases[] = {
      {"board", &board, "mode: 5\norigin: 700,400\nstate: to...................\ngold: 2\n"},
      {"results", &results,
       "mode: 7\norigin: 700,200\nstate: ..............X......\nscore: 71\ntokens: 1\ngold: 0\n"},
  };
  // clang-format on
  for (const auto& c : cases) {
    const test::RunResult r = Read({Save(std::string(c.name) + ".png", *c.page), "--table", Table()});
    EXPECT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
    EXPECT_EQ(r.out, c.expected) << c.name;
  }
}

// Exit code 1 stands for input that cannot be used, 2 for a command line that cannot be followed.
// Messages are matched in part, so the wording around them may change.
TEST_F(ReadCommandTest, FailuresAreReportedWithTheirReason) {
  const std::string blank = Save("blank.png", Page(kCapture));
  const std::string small = Save("small.png", Page({451, 401}));
  std::ofstream(dir_ / "junk.png") << "not a picture";
  std::ofstream(dir_ / "bad-table.txt") << "2004,75";
  const struct {
    std::vector<std::string> args;
    int exitCode;
    const char* message;
  } cases[] = {
      {{blank}, 1, "no game found"},
      {{small}, 1, "smaller than any game window"},
      {{(dir_ / "junk.png").string()}, 1, "junk.png"},
      {{(dir_ / "missing.png").string()}, 1, "missing.png"},
      {{blank, "--table", (dir_ / "bad-table.txt").string()}, 1, "not a glyph table"},
      {{}, 2, "name the picture"},
      {{blank, "--frobnicate"}, 2, "unknown option"},
  };
  for (const auto& c : cases) {
    const test::RunResult r = Read(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // A picture without a game still prints its blank reading on standard output, although the run
  // exits with 1.
  EXPECT_EQ(Read({blank}).out, "mode: 0\norigin: 0,0\nstate: .....................\ngold: 0\n");
}

}  // namespace
}  // namespace vz
