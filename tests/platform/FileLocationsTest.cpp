/*
 * Checks where the program looks for its settings, user data, state and shipped files. The table
 * test builds a small program folder for each case, passes it to LocateFiles with a made-up
 * environment and compares the paths that come back. The second test asks about the real build
 * folder instead, so it needs the build to have put its files there.
 */
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "platform/FileLocations.h"
#include "tests/support/TempDir.h"

namespace vz {
namespace {

namespace fs = std::filesystem;

// A program folder as an install lays it out (prefix/bin), or as a portable
// folder with its settings next to it, under the given environment.
TEST(FileLocations, PortableFolderKeepsEverythingAndAnInstallUsesTheXdgFolders) {
  // clang-format off
  struct Case {
    const char* name;
    bool settingsBeside;
    // Picks the shipped folder on its own: with the dictionary present it is the program's folder,
    // otherwise share beside bin. It does not make the folder portable; the settings file does
    // that.
    bool dictionaryBeside;
    // A name left out is an unset variable, while an empty text is one that is set but empty; both
    // lead to the default under HOME.
    std::map<std::string, std::string> env;
    bool portable;
    const char* settings;  // relative to the temporary root; "" = empty path
    const char* userData;
    const char* state;
    const char* shipped;
  } cases[] = {
      {"portable: settings next to the program", true, true, {{"HOME", "/home/u"}}, true, "prefix/bin/Karvo.ini",
       "prefix/bin", "prefix/bin", "prefix/bin"},
      {"installed: the XDG variables", false, false,
       {{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "/x/cfg"}, {"XDG_DATA_HOME", "/x/data"}, {"XDG_STATE_HOME", "/x/st"}},
       false, "/x/cfg/vexle-zindy/Karvo.ini", "/x/data/vexle-zindy", "/x/st/vexle-zindy", "prefix/share/vexle-zindy"},
      {"installed: their defaults under HOME", false, false, {{"HOME", "/home/u"}}, false,
       "/home/u/.config/vexle-zindy/Karvo.ini", "/home/u/.local/share/vexle-zindy", "/home/u/.local/state/vexle-zindy",
       "prefix/share/vexle-zindy"},
      {"relative XDG values are ignored", false, false,
       {{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "cfg"}, {"XDG_DATA_HOME", ""}}, false,
       "/home/u/.config/vexle-zindy/Karvo.ini", "/home/u/.local/share/vexle-zindy", "/home/u/.local/state/vexle-zindy",
       "prefix/share/vexle-zindy"},
      {"no home: nowhere to write", false, false, {}, false, "", "", "", "prefix/share/vexle-zindy"},
      {"a copied folder without settings still reads its own files", false, true, {{"HOME", "/home/u"}}, false,
       "/home/u/.config/vexle-zindy/Karvo.ini", "/home/u/.local/share/vexle-zindy", "/home/u/.local/state/vexle-zindy",
       "prefix/bin"},
  };
  // clang-format on
  for (const Case& c : cases) {
    test::TempDir root;
    const fs::path bin = root / "prefix/bin";
    fs::create_directories(bin);
    // An empty file is enough, as its presence alone decides the case.
    if (c.settingsBeside) test::WriteFile(bin / "Karvo.ini", "");
    if (c.dictionaryBeside) test::WriteFile(bin / "dictionary.dat", "cat\n");
    // Answers like getenv, with null for an unset name, so the process's real environment plays no
    // part. The returned pointers belong to the case's map, which outlives the call.
    auto env = [&c](const char* name) -> const char* {
      const auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    // Turns a table entry into a full path: "prefix/bin" goes below the temporary root,
    // "/x/data/vexle-zindy" stays as it is, and "" means no path.
    auto expect = [&root](const char* p) {
      if (*p == '\0') return fs::path();
      return *p == '/' ? fs::path(p) : root.Path() / p;
    };
    const FileLocations at = LocateFiles(bin, env);
    EXPECT_EQ(at.portable, c.portable) << c.name;
    EXPECT_EQ(at.settingsFile, expect(c.settings)) << c.name;
    EXPECT_EQ(at.userData, expect(c.userData)) << c.name;
    EXPECT_EQ(at.state, expect(c.state)) << c.name;
    EXPECT_EQ(at.shippedData, expect(c.shipped)) << c.name;
    EXPECT_TRUE(at.keptSettingsFile.empty()) << c.name;
  }
}

TEST(FileLocations, TheBuildTreeIsPortable) {
  const FileLocations at = ProgramFiles();
  EXPECT_TRUE(at.portable);
  // canonical resolves links, so two spellings of one place compare equal, and it throws if the
  // file does not exist.
  EXPECT_EQ(fs::canonical(at.settingsFile), fs::canonical(fs::path(VZ_BIN_DIR) / "Karvo.ini"));
  EXPECT_EQ(fs::canonical(FindShippedFile("dictionary.dat")), fs::canonical(fs::path(VZ_BIN_DIR) / "dictionary.dat"));
  EXPECT_TRUE(FindShippedFile("no-such-file").empty());
}

}  // namespace
}  // namespace vz
