// Both programs' command lines as a user meets them: help, version, option
// syntax, usage errors and their exit codes, and messages that name the file
// once with the reason once.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProgramVersion.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace vz::test {
namespace {

namespace fs = std::filesystem;

// Runs `program args...` with stdout and stderr kept apart, without a display.
RunResult Launch(const fs::path& program, const std::vector<std::string>& args, const fs::path& scratch) {
  // The program's own path goes first because it becomes argv[0]; the row's arguments follow it
  // unchanged.
  std::vector<std::string> argv = {program.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  // The empty values stand in for whatever the test run inherited. Without them, a run started
  // from a desktop session would lend its display to vexle-zindy, and the "no display" row would
  // open a real window instead of failing.
  return RunKeepingOutput(argv, scratch, {"DISPLAY=", "QT_QPA_PLATFORM="});
}

// GoogleTest builds a new fixture for each test, so the input files in dir_ are written afresh and
// no test sees another's changes. scratch_ is handed to Launch and kept apart from those inputs.
class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    // Of these six words the letters "aelpps" spell four: apple, apples, sap and ale. "papers"
    // lacks an r and "teal" lacks a t. The words are stored out of order, so a sorted listing
    // cannot come from the file's own order, and the CRLF ends must not reach the output, which is
    // compared with plain newlines.
    WriteFile(dir_ / "small.dat", "papers\r\napple\r\nteal\r\napples\r\nsap\r\nale\r\n");
    // It can be opened and read, so the failure must come from its content, unlike that of a path
    // that does not exist.
    WriteFile(dir_ / "empty.txt", "");
    fs::create_directory(dir_ / "folder");
  }
  // Returns text because the same path is used twice in a row: as an argument and inside the exact
  // message expected back.
  std::string Path(const char* name) const { return (dir_ / name).string(); }

  TempDir dir_;
  TempDir scratch_;
};

// Rows wrap this in std::string before adding it, since two C strings cannot be joined with +.
constexpr const char* kWordsUsage =
    "usage: zindy words LETTERS [--dict FILE] [--order alpha|length|random] [--reverse]\n"
    "Try 'zindy words --help'\n";

TEST_F(CommandLine, EachCaseGivesItsExitCodeAndItsLines) {
  const fs::path zindy = fs::path(VZ_BIN_DIR) / "zindy";
  const fs::path vexle = fs::path(VZ_BIN_DIR) / "vexle-zindy";
  const std::string small = Path("small.dat");
  // clang-format off
  const struct Case {
    const char* name;
    fs::path program;
    std::vector<std::string> args;
    int code;
    std::string out;  // exact unless `outHolds`
    std::string err;  // exact unless `errHolds`
    bool outHolds = false;
    bool errHolds = false;
  } cases[] = {
      {"version", zindy, {"--version"}, 0, std::string("zindy ") + kProgramVersion + "\n", ""},
      {"help lists every command", zindy, {"--help"}, 0, "  zindy windows [--all]\n", "", true},
      {"help names the exit codes", zindy, {"help"}, 0, "  2  usage error\n", "", true},
      {"help for one command", zindy, {"help", "read"}, 0, "Usage: zindy read IMAGE [--table FILE]\n", "", true},
      {"--help after a command", zindy, {"windows", "--help"}, 0, "Usage: zindy windows [--all]\n", "", true},
      {"no command", zindy, {}, 2, "", "Usage: zindy COMMAND [ARGS...]\nTry 'zindy --help'\n"},
      {"unknown command", zindy, {"frobnicate"}, 2, "", "zindy: unknown command 'frobnicate'\nTry 'zindy --help'\n"},
      {"help for an unknown command", zindy, {"help", "nosuch"}, 2, "",
       "zindy: unknown command 'nosuch'\nTry 'zindy --help'\n"},
      {"option then value", zindy, {"words", "aelpps", "--dict", small, "--order", "length"}, 0,
       "ale\nsap\napple\napples\n", ""},
      {"option=value", zindy, {"words", "aelpps", "--dict=" + small, "--order=length"}, 0, "ale\nsap\napple\napples\n",
       ""},
      {"-- ends the options", zindy, {"words", "--dict", small, "--", "aelpps"}, 0, "ale\napple\napples\nsap\n", ""},
      {"--help after -- is an operand", zindy, {"words", "--dict", small, "--", "--help"}, 2, "",
       "zindy words: LETTERS must be exactly 6 lower-case letters a-z, got '--help'\n" + std::string(kWordsUsage)},
      {"missing operand", zindy, {"words"}, 2, "", "zindy words: LETTERS is missing\n" + std::string(kWordsUsage)},
      {"flag given a value", zindy, {"words", "aelpps", "--reverse=yes"}, 2, "",
       "zindy words: --reverse takes no value\n" + std::string(kWordsUsage)},
      {"empty value", zindy, {"words", "aelpps", "--dict="}, 2, "",
       "zindy words: --dict needs a value\n" + std::string(kWordsUsage)},
      {"windows: unknown option", zindy, {"windows", "--bogus"}, 2, "",
       "zindy windows: unknown option '--bogus'\nusage: zindy windows [--all]\nTry 'zindy windows --help'\n"},
      {"capture: no file", zindy, {"capture"}, 2, "",
       "zindy capture: name the picture file to write\nusage: zindy capture [--window HANDLE] FILE\n"
       "Try 'zindy capture --help'\n"},
      {"capture: bad handle", zindy, {"capture", "--window=zz", "x.png"}, 2,
       "", "Try 'zindy capture --help'\n", false, true},
      {"watch: bad count", zindy, {"watch", "--count=0"}, 2, "", "Try 'zindy watch --help'\n", false, true},
      {"read: two pictures", zindy, {"read", "a.png", "b.png"}, 2, "", "Try 'zindy read --help'\n", false, true},
      {"learn: value missing", zindy, {"learn", "x.png", "--rect"}, 2, "", "Try 'zindy learn --help'\n", false, true},
      {"read: missing picture", zindy, {"read", Path("none.png")}, 1, "",
       "zindy read: " + Path("none.png") + ": No such file or directory\n"},
      {"read: table is a folder", zindy, {"read", Path("none.png"), "--table", Path("folder")}, 1, "",
       "zindy read: cannot read the table '" + Path("folder") + "': Is a directory\n"},
      {"read: empty table", zindy, {"read", Path("none.png"), "--table", Path("empty.txt")}, 1, "",
       "zindy read: '" + Path("empty.txt") + "' is not a glyph table: it has no section 2004\n"},
      {"words: missing dictionary", zindy, {"words", "aelpps", "--dict", Path("none.dat")}, 1, "",
       "zindy words: cannot read dictionary '" + Path("none.dat") + "': No such file or directory\n"},
      {"program: version without a display", vexle, {"--version"}, 0, std::string("vexle-zindy ") + kProgramVersion + "\n", ""},
      {"program: help without a display", vexle, {"--help"}, 0, "  1  no X display, or the connection to it was lost\n",
       "", true},
      {"program: no display", vexle, {}, 1, "", "vexle-zindy: cannot open the X display", false, true},
      {"program: unknown option", vexle, {"--bogus"}, 2, "",
       "\nusage: vexle-zindy [--autoplay] [--games N] [--minutes M]\nTry 'vexle-zindy --help'\n", false, true},
  };
  // clang-format on
  for (const Case& c : cases) {
    const RunResult o = Launch(c.program, c.args, scratch_.Path());
    EXPECT_EQ(o.exitCode, c.code) << c.name << "\n" << o.err;
    if (c.outHolds) {
      EXPECT_NE(o.out.find(c.out), std::string::npos) << c.name << "\n" << o.out;
    } else {
      EXPECT_EQ(o.out, c.out) << c.name;
    }
    if (c.errHolds) {
      EXPECT_NE(o.err.find(c.err), std::string::npos) << c.name << "\n" << o.err;
      // A usage error or a failure is a short message, never the whole help.
      EXPECT_LE(std::count(o.err.begin(), o.err.end(), '\n'), 3) << c.name << "\n" << o.err;
    } else {
      EXPECT_EQ(o.err, c.err) << c.name;
    }
  }
}

// zindy words lists with the assistant's own dictionary and order from the
// Karvo.ini next to it, unless the command line says otherwise.
TEST_F(CommandLine, WordsFollowsTheSettingsUnlessToldOtherwise) {
  // The settings are looked up next to the program, so it is copied into a folder of its own; a
  // Karvo.ini in the build folder then has no say.
  TempDir program;
  fs::copy_file(fs::path(VZ_BIN_DIR) / "zindy", program / "zindy");
  // With L_Ascend at 1 the length order puts the longest word first, as the first row below
  // expects.
  WriteFile(program / "Karvo.ini",
            "[AUTO-PLAY]\nAlphaList:=0\nLenList:=1\nL_Ascend:=1\n[GENERAL]\nDictionary:=" + Path("small.dat") + "\n");
  // No row passes --dict, so the words must come from the Dictionary setting. In the last row
  // --reverse flips the lengths but leaves ties alphabetical: "ale" still precedes "sap", where a
  // listing simply turned round would end in "sap", "ale". It also starts from the command line's
  // own order, not from the longest-first setting, which it would otherwise turn back to shortest
  // first.
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"words", "aelpps"}, "apples\napple\nale\nsap\n"},
      {{"words", "aelpps", "--order", "alpha"}, "ale\napple\napples\nsap\n"},
      {{"words", "aelpps", "--order", "length", "--reverse"}, "apples\napple\nale\nsap\n"},
  };
  for (const auto& c : cases) {
    const RunResult o = Launch(program / "zindy", c.args, scratch_.Path());
    EXPECT_EQ(o.exitCode, 0) << o.err;
    // These rows have no name, so the arguments identify the one that failed.
    EXPECT_EQ(o.out, c.out) << testing::PrintToString(c.args);
  }
}

}  // namespace
}  // namespace vz::test
