/*
 * Pins down how INI text is read and edited, both in memory through ProfileFile and on disk
 * through ReadProfileInt, ReadProfileString and WriteProfileString. The reading tests feed in
 * small texts and compare single values. The writing tests compare the whole resulting text, since
 * an edit must leave all other bytes alone, and often read the value back as well. The last tests
 * cover refused names, failed writes, and the links and permissions of the target.
 */
#include "platform/ProfileFile.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/TempDir.h"

namespace vz {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// The number is read from the front of the value and stops at the first character that does not
// fit: "7x" gives 7 and "0x10" gives 0. Numbers out of range are clamped to the limits of int. The
// default 42 is for a missing key only, so a value that is present but empty or not a number gives
// 0.
TEST(ProfileFile, ReadsIntegersLikeTheProfileIntRead) {
  struct Case {
    std::string value;
    int expected;
  };
  // clang-format off
  const Case cases[] = {
      {"7", 7},           {"7x", 7},          {"x", 0},
      {"", 0},            {"  12  ", 12},     {"-3", -3},
      {"+4", 4},          {"- 4", 0},         {"0x10", 0},
      {"99999999999", INT_MAX},               {"-99999999999", INT_MIN},
  };
  // clang-format on
  TempDir dir;
  for (const Case& c : cases) {
    WriteFile(dir / "a.ini", "[S]\r\nk=" + c.value + "\r\n");
    EXPECT_EQ(ReadProfileInt(dir / "a.ini", "S", "k", 42), c.expected) << "value '" << c.value << "'";
  }
}

TEST(ProfileFile, FindsKeysByTheRulesOfTheFormat) {
  struct Case {
    const char* name;
    std::string text;
    const char* section;
    const char* key;
    const char* expected;
  };
  const Case cases[] = {
      {"names ignore case", "[speed]\nplayspeed:=5\n", "SPEED", "PlaySpeed:", "5"},
      {"blanks around names and value", "  [ SPEED ]  \n\t PlaySpeed: =  5 \t\n", "SPEED", "PlaySpeed:", "5"},
      {"key of another section", "[A]\nk=1\n[B]\n", "B", "k", nullptr},
      {"key without its colon is another key", "[SPEED]\nPlaySpeed=5\n", "SPEED", "PlaySpeed:", nullptr},
      {"first key wins", "[S]\nk=1\nk=2\n", "S", "k", "1"},
      {"repeated section is searched too", "[S]\na=1\n[T]\n[S]\nk=3\n", "S", "k", "3"},
      {"line without equals is not a key", "[S]\nk\n", "S", "k", nullptr},
      {"comment is not a key", "[S]\n;k=1\n", "S", ";k", nullptr},
      {"keys before any section belong to none", "k=1\n[S]\n", "S", "k", nullptr},
      {"lone CR ends lines", "[S]\rk=4\r", "S", "k", "4"},
      {"missing ] takes the rest of the line", "[SPEED\nPlaySpeed:=7\n", "SPEED", "PlaySpeed:", "7"},
      {"text after ] is ignored", "[S] trailing\nk=8\n", "S", "k", "8"},
      {"byte order mark before the first section", "\xEF\xBB\xBF[S]\nk=1\n", "S", "k", "1"},
      {"value keeps inner equals signs", "[S]\nk=a=b\n", "S", "k", "a=b"},
  };
  for (const Case& c : cases) {
    const auto got = ProfileFile(c.text).Get(c.section, c.key);
    // A null expectation means the key must not be found at all, which differs from a key found
    // with an empty value.
    if (c.expected == nullptr) {
      EXPECT_FALSE(got.has_value()) << c.name;
    } else {
      EXPECT_EQ(got.value_or("<none>"), c.expected) << c.name;
    }
  }
}

TEST(ProfileFile, MatchingQuotesAroundAValueAreNotPartOfIt) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Blanks outside the quotes go first, then one matching pair and no more: "'both'" in double
  // quotes keeps its single quotes. Blanks inside the pair stay. A lone quote character cannot be
  // both ends of a pair, so it is kept.
  const Case cases[] = {
      {"\"my sound.wav\"", "my sound.wav"},
      {"'my sound.wav'", "my sound.wav"},
      {"  \" padded \"  ", " padded "},
      {"\"\"", ""},
      {"\"'both'\"", "'both'"},
      {"\"unmatched'", "\"unmatched'"},
      {"\"open", "\"open"},
      {"\"", "\""},
      {"in \"the\" middle", "in \"the\" middle"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    // A second section follows the value, so the integer read after the loop also shows that the
    // unpaired quote of the last row does not run on past its line.
    WriteFile(dir / "a.ini", std::string("[SOUND]\r\nSoundFile:=") + c.text + "\r\n[S]\r\nn=\"12\"\r\n");
    EXPECT_EQ(ReadProfileString(dir / "a.ini", "SOUND", "SoundFile:", "dflt"), c.expected) << c.text;
  }
  EXPECT_EQ(ReadProfileInt(dir / "a.ini", "S", "n", 0), 12);
}

TEST(ProfileFile, WrittenValuesReadBackAsGiven) {
  struct Case {
    const char* value;
    const char* line;
  };
  // A pair of double quotes is added only where reading would otherwise strip something. The value
  // "quoted" with its own quotes is stored with two on each side, and reading takes off the outer
  // ones. A value with a single leading quote has no matching end, so it is stored as it is, and
  // so are blanks in the middle.
  const Case cases[] = {
      {"plain.wav", "k=plain.wav"},
      {"my sound.wav", "k=my sound.wav"},
      {"\"quoted\"", "k=\"\"quoted\"\""},
      {"'single'", "k=\"'single'\""},
      {" padded ", "k=\" padded \""},
      {"\"half", "k=\"half"},
      {"", "k="},
  };
  for (const Case& c : cases) {
    ProfileFile doc("[S]\nk=old\n");
    ASSERT_TRUE(doc.Set("S", "k", c.value)) << c.value;
    EXPECT_EQ(doc.Text(), std::string("[S]\n") + c.line + "\n") << c.value;
    EXPECT_EQ(doc.Get("S", "k").value_or("<none>"), c.value);
  }
}

TEST(ProfileFile, MissingFileOrKeyGivesTheDefault) {
  TempDir dir;
  EXPECT_EQ(ReadProfileInt(dir / "none.ini", "S", "k", 9), 9);
  EXPECT_EQ(ReadProfileString(dir / "none.ini", "S", "k", "dflt"), "dflt");
  EXPECT_EQ(ReadProfileInt(dir.Path(), "S", "k", 9), 9) << "a folder in the file's place";
  WriteFile(dir / "a.ini", "[S]\nother=1\n");
  EXPECT_EQ(ReadProfileInt(dir / "a.ini", "S", "k", 9), 9);
  EXPECT_EQ(ReadProfileString(dir / "a.ini", "T", "other", "dflt"), "dflt");
}

TEST(ProfileFile, StringsStopAtZeroAndAreCutToTheBufferSize) {
  TempDir dir;
  // The length 12 has to be given: built from the bare literal, the string would end at the
  // embedded zero and the file would hold only the first 8 bytes.
  WriteFile(dir / "a.ini", std::string("[S]\nk=ab\0cd\n", 12));
  EXPECT_EQ(ReadProfileString(dir / "a.ini", "S", "k", ""), "ab");

  const std::string longValue(40000, 'v');
  WriteFile(dir / "a.ini", "[S]\nk=" + longValue + "\nnext=1\n");
  EXPECT_EQ(ReadProfileString(dir / "a.ini", "S", "k", ""), longValue.substr(0, kMaxProfileString));
  // The cut applies to the value returned, not to the parsing, so the key after the
  // 40000-character line is still found.
  EXPECT_EQ(ReadProfileInt(dir / "a.ini", "S", "next", 0), 1);
}

TEST(ProfileFile, ArbitraryBytesGiveDefinedResults) {
  std::string garbage;
  // A fixed seed gives the same bytes on every run. The unsigned 32-bit product wraps by
  // definition, and the top byte is taken because the low bits of such a generator repeat after
  // short periods.
  uint32_t x = 12345;
  for (int i = 0; i < 200000; ++i) {
    x = x * 1103515245u + 12345u;
    garbage.push_back(static_cast<char>(x >> 24));
  }
  const std::string longLine(100 * 1024, '[');
  TempDir dir;
  for (const std::string& text : {garbage, longLine}) {
    WriteFile(dir / "a.ini", text);
    EXPECT_EQ(ReadProfileInt(dir / "a.ini", "S", "k", 5), 5);
    // Neither text holds the section, so the write has to add it at the end, and the new key must
    // then be found behind all the odd bytes.
    ASSERT_TRUE(WriteProfileString(dir / "a.ini", "S", "k", "6"));
    EXPECT_EQ(ReadProfileInt(dir / "a.ini", "S", "k", 5), 6);
    const std::string after = ReadFile(dir / "a.ini");
    EXPECT_EQ(after.substr(0, text.size()), text) << "the old bytes stay in front";
  }
}

TEST(ProfileFile, WriteChangesOnlyTheValueOfAnExistingKey) {
  // The text mixes LF and CR LF, has blanks around an equals sign and ends without a line end, so
  // an edit that rewrote the whole file in one style would show up.
  const std::string before =
      "; user's notes\n"
      "[SPEED]\n"
      "PlaySpeed: = 3   \n"
      "Unknown=keep me\n"
      "\n"
      "[GENERAL]\r\n"
      "AlwaysHint:=1";
  TempDir dir;
  WriteFile(dir / "a.ini", before);
  // The key is matched without regard to case, but its spelling in the file stays. Everything
  // after the equals sign is replaced, blanks included, so "PlaySpeed: = 3   " becomes "PlaySpeed:
  // =7".
  ASSERT_TRUE(WriteProfileString(dir / "a.ini", "speed", "PLAYSPEED:", "7"));
  EXPECT_EQ(ReadFile(dir / "a.ini"),
            "; user's notes\n[SPEED]\nPlaySpeed: =7\nUnknown=keep me\n\n[GENERAL]\r\nAlwaysHint:=1");
  // An empty value keeps the key and its equals sign, and the last line does not gain a line end.
  ASSERT_TRUE(WriteProfileString(dir / "a.ini", "GENERAL", "AlwaysHint:", ""));
  EXPECT_EQ(ReadFile(dir / "a.ini"),
            "; user's notes\n[SPEED]\nPlaySpeed: =7\nUnknown=keep me\n\n[GENERAL]\r\nAlwaysHint:=");
}

TEST(ProfileFile, WriteAddsMissingKeysAndSections) {
  struct Case {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    std::string after;
  };
  // clang-format off
  const Case cases[] = {
      {"new file uses CR LF", "", "S", "k", "[S]\r\nk=v\r\n"},
      {"key goes at the end of its section, before the blank line",
       "[A]\na=1\n\n[B]\nb=1\n", "A", "k", "[A]\na=1\nk=v\n\n[B]\nb=1\n"},
      {"key into an empty section", "[A]\n[B]\n", "A", "k", "[A]\nk=v\n[B]\n"},
      {"key after a last line without line end", "[A]\na=1", "A", "k", "[A]\na=1\nk=v\n"},
      {"file without any line end gets CR LF", "[A]", "A", "k", "[A]\r\nk=v\r\n"},
      {"section at the end, using the file's line ends", "[A]\r\na=1\r\n", "B", "k",
       "[A]\r\na=1\r\n[B]\r\nk=v\r\n"},
      {"section after a last line without line end", "[A]\na=1", "B", "k", "[A]\na=1\n[B]\nk=v\n"},
      {"header without ] still takes keys", "[A\n[B]\n", "A", "k", "[A\nk=v\n[B]\n"},
      {"key into the first of repeated sections", "[A]\n[B]\n[A]\n", "a", "k", "[A]\nk=v\n[B]\n[A]\n"},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Each row sets the value "v", so only the place of the new line and its line end vary. The
    // text is compared first, then the key is looked up again to show that it landed in a section
    // where reading finds it.
    ProfileFile doc(c.before);
    ASSERT_TRUE(doc.Set(c.section, c.key, "v")) << c.name;
    EXPECT_EQ(doc.Text(), c.after) << c.name;
    EXPECT_EQ(doc.Get(c.section, c.key).value_or("<none>"), "v") << c.name;
  }
}

TEST(ProfileFile, RefusesNamesAndValuesThatCouldNotBeReadBack) {
  struct Case {
    const char* name;
    std::string section, key, value;
  };
  // Each of these would read back as something else. The key "a=b" with value "v" would give the
  // line "a=b=v", which reads as key "a" with value "b=v".
  const Case cases[] = {
      {"line break in value", "S", "k", "a\nb"},
      {"zero in value", "S", "k", std::string("a\0b", 3)},
      {"equals in key", "S", "a=b", "v"},
      {"empty key", "S", "", "v"},
      {"padded key", "S", " k", "v"},
      {"key that reads as a section", "S", "[k", "v"},
      {"key that reads as a comment", "S", ";k", "v"},
      {"bracket in section", "S]", "k", "v"},
      {"empty section", "", "k", "v"},
      {"line break in section", "S\r", "k", "v"},
  };
  TempDir dir;
  WriteFile(dir / "a.ini", "[S]\nk=old\n");
  for (const Case& c : cases) {
    // The file is read again after each refusal, as a refused write must not change it even in
    // part.
    EXPECT_FALSE(WriteProfileString(dir / "a.ini", c.section, c.key, c.value)) << c.name;
    EXPECT_EQ(ReadFile(dir / "a.ini"), "[S]\nk=old\n") << c.name;
  }
}

TEST(ProfileFile, FailedWriteLeavesTheOldFileWhole) {
  TempDir dir;
  const std::string before = "[S]\nk=old\nother=keep\n";
  WriteFile(dir / "a.ini", before);
  {
    test::ReadOnlyFolder readOnly(dir.Path());
    // Permission bits do not stop a privileged user such as root, so the test is skipped where the
    // folder cannot be made read-only.
    if (!readOnly.Active()) GTEST_SKIP() << "cannot make a read-only folder here";
    EXPECT_FALSE(WriteProfileString(dir / "a.ini", "S", "k", "new"));
  }
  EXPECT_EQ(ReadFile(dir / "a.ini"), before);
  // The distance to the end iterator counts the folder's entries, and the one expected is a.ini
  // itself.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << "no temporary file left";
}

TEST(ProfileFile, WriteFailsWhereNoFileCanBe) {
  TempDir dir;
  std::filesystem::create_directory(dir / "folder.ini");
  WriteFile(dir / "plain", "x");
  // In turn: a folder in the file's place, a plain file used as a folder, a parent folder that
  // does not exist, and an empty path.
  EXPECT_FALSE(WriteProfileString(dir / "folder.ini", "S", "k", "v"));
  EXPECT_FALSE(WriteProfileString(dir / "plain" / "a.ini", "S", "k", "v"));
  EXPECT_FALSE(WriteProfileString(dir / "missing" / "a.ini", "S", "k", "v"));
  EXPECT_FALSE(WriteProfileString("", "S", "k", "v"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.ini"));
}

TEST(ProfileFile, WriteKeepsPermissionsAndFollowsLinks) {
  TempDir dir;
  WriteFile(dir / "real.ini", "[S]\nk=1\n");
  std::filesystem::permissions(dir / "real.ini", std::filesystem::perms(0640));
  // The link's target is relative, so it is resolved from the folder of the link and not from the
  // current folder.
  std::filesystem::create_symlink("real.ini", dir / "link.ini");
  ASSERT_TRUE(WriteProfileString(dir / "link.ini", "S", "k", "2"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.ini"));
  EXPECT_EQ(ReadFile(dir / "real.ini"), "[S]\nk=2\n");
  // 0640 is neither the 0644 a new file gets under the common umask 022 nor the 0600 that mkstemp
  // gives, so finding it here points to the old mode being carried over.
  EXPECT_EQ(std::filesystem::status(dir / "real.ini").permissions(), std::filesystem::perms(0640));
}

}  // namespace
}  // namespace vz
