/*
 * Runs the built zindy program's words command and checks its exit code, output and error text.
 * The fixture writes a small dictionary into a temporary folder and puts the command name in front
 * of the arguments a test passes. The tests compare the printed lists with expected words, then
 * walk through calls that must be refused.
 */
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/RunZindy.h"
#include "tests/support/TempDir.h"

namespace vz::test {
namespace {

class WordsCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(ZindyPath())) << "build the zindy target first";
    // From the letters aelpps only ale, apple, apples and sap can be spelled: papers lacks an r
    // and teal a t. The expected lists end their lines in a bare newline, so the carriage returns
    // here must not reach the output.
    WriteFile(dir_ / "small.dat", "papers\r\napple\r\nteal\r\napples\r\nsap\r\nale\r\nZoo\r\n");
  }

  RunResult Zindy(std::vector<std::string> args) {
    args.insert(args.begin(), "words");
    return RunZindy(args, dir_.Path());
  }

  std::string Small() const { return (dir_ / "small.dat").string(); }

  TempDir dir_;
};

// Reversing by length leaves ties alphabetical: ale still precedes sap, so that list is not the
// forward one read backwards.
TEST_F(WordsCommand, PrintsTheEnginesListInEachOrder) {
  struct Case {
    std::vector<std::string> options;
    std::string expected;
  } cases[] = {
      {{}, "ale\napple\napples\nsap\n"},
      {{"--order", "alpha", "--reverse"}, "sap\napples\napple\nale\n"},
      {{"--order", "length"}, "ale\nsap\napple\napples\n"},
      {{"--order", "length", "--reverse"}, "apples\napple\nale\nsap\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"aelpps", "--dict", Small()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const RunResult r = Zindy(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, c.expected) << testing::PrintToString(c.options);
  }
}

TEST_F(WordsCommand, RandomOrderListsTheSameWords) {
  const RunResult r = Zindy({"--order", "random", "aelpps", "--dict", Small()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> words;
  std::istringstream in(r.out);
  for (std::string w; std::getline(in, w);) words.push_back(w);
  // Sorting removes the order from the comparison, while a missing or doubled word still fails it.
  std::sort(words.begin(), words.end());
  EXPECT_EQ(words, (std::vector<std::string>{"ale", "apple", "apples", "sap"}));
}

TEST_F(WordsCommand, DefaultsToTheShippedDictionary) {
  const RunResult r = Zindy({"aelpst"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The newlines on both sides demand a whole line, with another one before it.
  EXPECT_NE(r.out.find("\npastel\n"), std::string::npos);
  EXPECT_NE(r.out.find("\nstaple\n"), std::string::npos);
}

// Bad arguments exit with 2, an unreadable dictionary with 1. The count alone is not enough:
// AELPPS and aelp5s have six characters and are refused.
TEST_F(WordsCommand, RejectsBadArgumentsAndMissingDictionary) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string message;
  } cases[] = {
      {{}, 2, "LETTERS is missing"},
      {{"aelpp"}, 2, "exactly 6"},
      {{"aelppss"}, 2, "exactly 6"},
      {{"AELPPS"}, 2, "exactly 6"},
      {{"aelp5s"}, 2, "exactly 6"},
      {{"aelpps", "extra"}, 2, "unexpected argument"},
      {{"aelpps", "--order", "size"}, 2, "unknown order"},
      {{"aelpps", "--order"}, 2, "--order needs a value"},
      {{"aelpps", "--dict"}, 2, "--dict needs a value"},
      {{"aelpps", "--fast"}, 2, "unknown option"},
      {{"aelpps", "--dict", "/nonexistent/words.dat"}, 1, "cannot read dictionary"},
  };
  for (const Case& c : cases) {
    const RunResult r = Zindy(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << testing::PrintToString(c.args);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
}  // namespace vz::test
