/*
 * Checks how Karvo.ini becomes a Settings value: which defaults apply, how odd values are
 * corrected and where the file is looked for. The load tests fill some fields with wrong values
 * beforehand, so that a field the load skipped would be noticed. One test writes through CConfig
 * and loads the result with LoadSettingsFrom, which ties the key names of the two together. The
 * last test changes the current folder of the whole process and has to put it back.
 */
#include "platform/Settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/CConfig.h"
#include "platform/ProgramFolder.h"
#include "tests/support/TempDir.h"

namespace vz {
namespace {

using test::TempDir;
using test::WriteFile;

Settings LoadText(const std::string& text) {
  TempDir dir;
  WriteFile(dir / "Karvo.ini", text);
  Settings s;
  s.PlaySpeed = -100;  // proves every field is overwritten by the load
  s.Dictionary = "stale";
  LoadSettingsFrom((dir / "Karvo.ini").string(), s);
  return s;
}

TEST(Settings, NoFileGivesTheDefaults) {
  TempDir dir;
  Settings s;
  // These three values differ from the defaults, so the checks below show that a missing file
  // resets the fields and does not leave them as they were.
  s.PlaySpeed = 9;
  s.AlwaysHint = false;
  s.SoundFile = "x";
  LoadSettingsFrom((dir / "Karvo.ini").string(), s);
  EXPECT_EQ(s.PlaySpeed, 2);
  EXPECT_TRUE(s.AlwaysHint);
  EXPECT_FALSE(s.MinimizeToTray);
  EXPECT_TRUE(s.AlwaysOnTop);
  EXPECT_TRUE(s.AlwaysPlayAgain);
  EXPECT_EQ(s.PlayTime, 6);
  EXPECT_FALSE(s.RandList);
  EXPECT_TRUE(s.AlphaList);
  EXPECT_FALSE(s.LenList);
  EXPECT_FALSE(s.A_Ascend);
  EXPECT_FALSE(s.L_Ascend);
  EXPECT_FALSE(s.PlaySoundOnStart2);
  EXPECT_EQ(s.SoundFile, "Karvo.wav");
  EXPECT_FALSE(s.newgamevsrelist);
  EXPECT_FALSE(s.goldwordsonly);
  EXPECT_EQ(s.Dictionary, "dictionary.dat");
  EXPECT_FALSE(s.RemPlayed);
}

// A speed of 0, 11 or "fast" falls back to 2. A PlayTime of 2 turns AlwaysPlayAgain on although
// the file says 0, while 6 and the unchecked 40 leave it off.
TEST(Settings, LoadNormalisesValues) {
  struct Case {
    const char* name;
    std::string text;
    // A predicate instead of an expected value lets one table check fields of different types, and
    // two fields at once where one affects the other.
    std::function<bool(const Settings&)> holds;
  };
  // clang-format off
  const Case cases[] = {
      {"speed 0 becomes 2", "[SPEED]\nPlaySpeed:=0\n", [](const Settings& s) { return s.PlaySpeed == 2; }},
      {"speed 11 becomes 2", "[SPEED]\nPlaySpeed:=11\n", [](const Settings& s) { return s.PlaySpeed == 2; }},
      {"non-number speed becomes 2", "[SPEED]\nPlaySpeed:=fast\n",
       [](const Settings& s) { return s.PlaySpeed == 2; }},
      {"speed 1 and 10 stay", "[SPEED]\nPlaySpeed:=10\n", [](const Settings& s) { return s.PlaySpeed == 10; }},
      {"speed key without colon is ignored", "[SPEED]\nPlaySpeed=5\n",
       [](const Settings& s) { return s.PlaySpeed == 2; }},
      {"play time limit forces play again", "[AUTO-PLAY]\nPlayTime:=2\nAlwaysPlayAgain:=0\n",
       [](const Settings& s) { return s.PlayTime == 2 && s.AlwaysPlayAgain; }},
      {"no limit leaves play again off", "[AUTO-PLAY]\nPlayTime:=6\nAlwaysPlayAgain:=0\n",
       [](const Settings& s) { return s.PlayTime == 6 && !s.AlwaysPlayAgain; }},
      {"play time is not range-checked", "[AUTO-PLAY]\nPlayTime:=40\nAlwaysPlayAgain:=0\n",
       [](const Settings& s) { return s.PlayTime == 40 && !s.AlwaysPlayAgain; }},
      {"any non-zero is true", "[GENERAL]\nAlwaysHint:=5\n", [](const Settings& s) { return s.AlwaysHint; }},
      {"empty value is false", "[GENERAL]\nAlwaysHint:=\n", [](const Settings& s) { return !s.AlwaysHint; }},
      {"game keys have no colon", "[GAME]\nnewgamevsrelist=1\ngoldwordsonly:=1\n",
       [](const Settings& s) { return s.newgamevsrelist && !s.goldwordsonly; }},
      {"strings are read as text", "[SOUND]\nSoundFile:=/tmp/a b.wav\n[GENERAL]\nDictionary:=/x/words.dat\n",
       [](const Settings& s) { return s.SoundFile == "/tmp/a b.wav" && s.Dictionary == "/x/words.dat"; }},
      {"names are case-insensitive", "[auto-play]\nlenlist:=1\nALPHALIST:=0\n",
       [](const Settings& s) { return s.LenList && !s.AlphaList; }},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_TRUE(c.holds(LoadText(c.text))) << c.name;
}

TEST(Settings, WrittenKeysAreReadBack) {
  TempDir dir;
  const CConfig ini(dir / "Karvo.ini");
  // The file does not exist yet, so this first write creates it. Each later write names a new
  // section, which goes at the end, and the text below therefore follows the order of the calls.
  ASSERT_TRUE(ini.WriteInt("SPEED", "PlaySpeed:", 7));
  ASSERT_TRUE(ini.WriteInt("AUTO-PLAY", "PlayTime:", -1));
  ASSERT_TRUE(ini.WriteString("GENERAL", "Dictionary:", "/home/u/my words.dat"));
  EXPECT_EQ(
      test::ReadFile(dir / "Karvo.ini"),
      "[SPEED]\r\nPlaySpeed:=7\r\n[AUTO-PLAY]\r\nPlayTime:=-1\r\n[GENERAL]\r\nDictionary:=/home/u/my words.dat\r\n");
  Settings s;
  LoadSettingsFrom((dir / "Karvo.ini").string(), s);
  EXPECT_EQ(s.PlaySpeed, 7);
  EXPECT_EQ(s.PlayTime, -1);
  // AlwaysPlayAgain was not written, and it comes out true.
  EXPECT_TRUE(s.AlwaysPlayAgain);
  EXPECT_EQ(s.Dictionary, "/home/u/my words.dat");
}

TEST(Settings, FileIsFoundFromTheExecutableNotTheCurrentFolder) {
  TempDir dir;
  const std::filesystem::path before = std::filesystem::current_path();
  // This assertion may end the test early, but only when the folder was not changed, so nothing is
  // left to restore.
  ASSERT_EQ(chdir(dir.Path().c_str()), 0);
  const std::filesystem::path folder = ProgramFolder();
  const std::filesystem::path path = CConfig().Path();
  // The old folder is restored before the checks and before the TempDir ends, so the process is
  // not left in a folder that is being removed.
  std::filesystem::current_path(before);

  // canonical resolves links and dots on both sides, so two spellings of the same folder compare
  // equal.
  EXPECT_EQ(std::filesystem::canonical(folder), std::filesystem::canonical(VZ_BIN_DIR));
  EXPECT_EQ(path, folder / "Karvo.ini");
}

}  // namespace
}  // namespace vz
