#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace vz::test {
namespace {

namespace fs = std::filesystem;

// Stands in for Chromium: keeps its arguments (zero-separated) and what the
// profile folder looked like, and prints one game line the way Chromium
// logs a page's console.
constexpr const char* kFakeBrowser = R"(#!/usr/bin/env bash
for a in "$@"; do printf '%s\0' "$a"; done > "$FAKE_ARGS"
for a in "$@"; do
  case "$a" in --user-data-dir=*) stat -c '%a %F' "${a#--user-data-dir=}" > "$FAKE_ARGS.profile" ;; esac
done
echo '[1:1:INFO:CONSOLE(1)] "TULO {\"ev\":\"page\"}", source: file:///x (1)' >&2
)";

// Stands in for Firefox: keeps its arguments and the profile's user.js, and
// prints one game line the way Firefox logs a page's console. It runs until
// play-game has moved its window, as a browser would.
constexpr const char* kFakeFirefox = R"(#!/usr/bin/env bash
for a in "$@"; do printf '%s\0' "$a"; done > "$FAKE_ARGS"
while [ $# -gt 0 ]; do
  if [ "$1" = --profile ]; then cp "$2/user.js" "$FAKE_ARGS.user.js"; fi
  shift
done
echo 'console.log: "TULO {\"ev\":\"page\"}"'
for i in $(seq 50); do [ -e "$FAKE_ARGS.move" ] && break; sleep 0.1; done
)";

// Stands in for xdotool: finds one window and keeps where it was moved.
constexpr const char* kFakeXdotool = R"(#!/usr/bin/env bash
case "$1" in
  search) echo 7 ;;
  windowmove) shift; printf '%s\0' "$@" > "$FAKE_ARGS.move" ;;
esac
)";

std::vector<std::string> SplitZeros(const std::string& s) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t end; (end = s.find('\0', start)) != std::string::npos; start = end + 1) {
    parts.push_back(s.substr(start, end - start));
  }
  return parts;
}

// True when `part` appears in `args` as consecutive arguments.
bool HasRun(const std::vector<std::string>& args, const std::vector<std::string>& part) {
  // An empty part would match any non-empty args, so a case must list at least one argument in
  // each run.
  return std::search(args.begin(), args.end(), part.begin(), part.end()) != args.end();
}

std::string PercentDecode(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // An escape needs two characters after the percent sign; a cut-off one such as "%4" is copied
    // as it stands. Bytes are decoded singly, so %C3%A9 becomes the two UTF-8 bytes of é again.
    if (s[i] == '%' && i + 2 < s.size()) {
      out.push_back(static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

// scripts/play-game copied into a folder whose name holds every character
// that means something to a shell or in a URL, with the fake browser first
// in PATH and a private TMPDIR.
class PlayGameScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The literal %41 catches a script that leaves percent signs unencoded: decoding would turn it
    // into A and the path would no longer match.
    repo_ = dir_ / "my games #1 ?a=b&c;'\"$(id)`x` %41 caf\xc3\xa9\nnext";
    fs::create_directories(repo_ / "scripts");
    fs::create_directories(dir_ / "bin");
    fs::create_directories(dir_ / "tmp");
    // Just the script is copied. The game page does not exist under repo_, so the URL tests judge
    // the address as text.
    fs::copy_file(fs::path(VZ_SOURCE_DIR) / "scripts" / "play-game", repo_ / "scripts" / "play-game");
    for (const auto& [name, script] : {std::pair{"chromium", kFakeBrowser}, std::pair{"firefox-esr", kFakeFirefox},
                                       std::pair{"xdotool", kFakeXdotool}}) {
      WriteFile(dir_ / "bin" / name, script);
      // The script finds these by name through PATH, which requires the execute bit.
      fs::permissions(dir_ / "bin" / name, fs::perms::owner_all);
    }
  }

  int Run(const std::vector<std::string>& args) {
    std::vector<std::string> argv{(repo_ / "scripts" / "play-game").string()};
    argv.insert(argv.end(), args.begin(), args.end());
    const char* path = std::getenv("PATH");
    return RunProgram(argv,
                      {"PATH=" + (dir_ / "bin").string() + ":" + (path ? path : "/usr/bin:/bin"), "DISPLAY=:0",
                       "TMPDIR=" + (dir_ / "tmp").string(), "FAKE_ARGS=" + FakeArgs().string()},
                      dir_ / "script.log");
  }

  fs::path FakeArgs() const { return dir_ / "browser-args"; }
  std::vector<std::string> BrowserArgs() const { return SplitZeros(ReadFile(FakeArgs())); }
  std::string Log() const { return ReadFile(dir_ / "script.log"); }

  TempDir dir_;
  fs::path repo_;
};

TEST_F(PlayGameScriptTest, PageUrlNamesThePageExactlyWhateverItsFolderIsCalled) {
  const fs::path gameLog = dir_ / "game log; $(id).txt";
  ASSERT_EQ(Run({"--log", gameLog.string(), "seed=7", "letters=ABCDEF,GHIJKL"}), 0) << Log();

  std::string app;
  for (const std::string& arg : SplitZeros(ReadFile(FakeArgs()))) {
    if (arg.rfind("--app=", 0) == 0) app = arg.substr(6);
  }
  ASSERT_EQ(app.rfind("file://", 0), 0u) << app;
  const std::string rest = app.substr(7);
  // The first question mark must be the one that starts the query. If the one in the folder's name
  // were left unencoded, the cut would fall there and the decoded path would come out short.
  const size_t q = rest.find('?');
  ASSERT_NE(q, std::string::npos) << app;
  const std::string encodedPath = rest.substr(0, q);
  EXPECT_EQ(encodedPath.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789/._~-%"),
            std::string::npos)
      << encodedPath;
  EXPECT_EQ(PercentDecode(encodedPath), (repo_ / "game" / "games" / "wordvexle_h5" / "index.html").string());
  EXPECT_EQ(rest.substr(q + 1), "seed=7&letters=ABCDEF,GHIJKL");
  // The log keeps the game's message alone: Chromium's prefix, its source suffix and the
  // backslashes before the quotes are gone.
  EXPECT_EQ(ReadFile(gameLog), "TULO {\"ev\":\"page\"}\n");
}

TEST_F(PlayGameScriptTest, FreshProfileIsAPrivateFolderRemovedAfterwards) {
  ASSERT_EQ(Run({}), 0) << Log();
  std::string profile;
  for (const std::string& arg : SplitZeros(ReadFile(FakeArgs()))) {
    if (arg.rfind("--user-data-dir=", 0) == 0) profile = arg.substr(16);
  }
  ASSERT_FALSE(profile.empty());
  EXPECT_EQ(fs::path(profile).parent_path(), dir_ / "tmp");
  const std::string name = fs::path(profile).filename().string();
  EXPECT_EQ(name.rfind("tulo-profile.", 0), 0u) << name;
  // The X's are the placeholder of a mktemp template; finding them would mean the name was never
  // made unique.
  EXPECT_EQ(name.find("XXXXXX"), std::string::npos) << name;
  EXPECT_EQ(ReadFile(FakeArgs().string() + ".profile"), "700 directory\n");
  EXPECT_TRUE(fs::is_empty(dir_ / "tmp"));
}

TEST_F(PlayGameScriptTest, HostileOptionsAreRefusedBeforeTheBrowserStarts) {
  // clang-format off
  const std::vector<std::vector<std::string>> cases = {
      {"seed=1;id"},       {"seed=$(id)"},   {"seed=1 2"},         {"seed=1&round=0"},
      {"Seed=1"},          {"x=a#b"},        {"x=%41"},            {"x=a/b"},
      {"=1"},              {"seed=1\nid"},   {"x=a?b"},            {"x='a'"},
      {"--position", "1,2;id"},              {"--size", "1000,720 --no-sandbox"},
      {"--bogus"},
  };
  // clang-format on
  for (const auto& args : cases) {
    EXPECT_EQ(Run(args), 2) << args[0] << "\n" << Log();
    EXPECT_FALSE(fs::exists(FakeArgs())) << args[0] << ": the browser ran";
    // Clears the record after a failure, so that one accepted case does not make the following
    // ones fail too.
    fs::remove(FakeArgs());
  }
  EXPECT_TRUE(fs::is_empty(dir_ / "tmp"));
}

// The scale reaches each browser as its own setting, and sizes stay in CSS
// pixels: the browsers take them so. The window's place is in screen
// pixels, which Chromium takes as CSS pixels too.
TEST_F(PlayGameScriptTest, ScaleReachesEachBrowserWithSizesInCssPixels) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::vector<std::string>> browserArgs;  // each a run of consecutive arguments
    std::string pixelsPerPx;                            // Firefox's pref; "" for Chromium
    std::vector<std::string> move;                      // where Firefox's window goes
  };
  // clang-format off
  const std::vector<Case> cases = {
      {{}, {{"--force-device-scale-factor=1"}, {"--window-position=40,40"}, {"--window-size=1000,720"}}, "", {}},
      {{"--scale", "1.5"},
       {{"--force-device-scale-factor=1.5"}, {"--window-position=27,27"}, {"--window-size=1000,720"}}, "", {}},
      {{"--browser", "--scale", "2", "--position", "100,-41", "--size", "800,600"},
       {{"--force-device-scale-factor=2"}, {"--window-position=50,-21"}, {"--window-size=800,600"}}, "", {}},
      {{"--scale", "1.25", "--position", "0,9"}, {{"--force-device-scale-factor=1.25"}, {"--window-position=0,7"}}, "", {}},
      {{"--firefox"}, {{"--width", "1000", "--height", "720"}}, "1.0", {"7", "40", "40"}},
      {{"--firefox", "--scale", "1.75", "--size", "800,600", "--position", "10,20"},
       {{"--width", "800", "--height", "600"}}, "1.75", {"7", "10", "20"}},
      {{"--firefox", "--scale", "2"}, {}, "2.0", {"7", "40", "40"}},
  };
  // clang-format on
  for (const Case& c : cases) {
    std::string name;
    for (const std::string& a : c.args) name += a + " ";
    SCOPED_TRACE(name);
    ASSERT_EQ(Run(c.args), 0) << Log();
    const std::vector<std::string> args = BrowserArgs();
    // Each run must be consecutive, but the order among the runs is left open.
    for (const auto& part : c.browserArgs) EXPECT_TRUE(HasRun(args, part)) << part[0];
    if (!c.pixelsPerPx.empty()) {
      const std::string prefs = ReadFile(FakeArgs().string() + ".user.js");
      EXPECT_NE(prefs.find("user_pref(\"layout.css.devPixelsPerPx\", \"" + c.pixelsPerPx + "\");\n"), std::string::npos)
          << prefs;
      EXPECT_EQ(SplitZeros(ReadFile(FakeArgs().string() + ".move")), c.move);
    }
    for (const char* suffix : {"", ".user.js", ".move", ".profile"}) fs::remove(FakeArgs().string() + suffix);
  }
}

// Both ends of the range are accepted, as the test above shows for 2, while 0.99 and 2.01 fall
// just outside. "1." and "1e0" equal 1 and are refused for their form.
TEST_F(PlayGameScriptTest, ScaleOutsideOneToTwoIsRefused) {
  // clang-format off
  const std::vector<std::vector<std::string>> cases = {
      {"--scale", "0.5"}, {"--scale", "0.99"}, {"--scale", "2.01"}, {"--scale", "3"},  {"--scale", "abc"},
      {"--scale", ""},    {"--scale", "1."},   {"--scale", ".5"},   {"--scale", "-1"}, {"--scale", "1e0"},
      {"--scale", "1,5"}, {"--scale", "1.5 --no-sandbox"},          {"--firefox", "--scale", "10"},
      {"--scale"},
  };
  // clang-format on
  for (const auto& args : cases) {
    // For the case with --scale alone, this is the option's own name, used just to label failures.
    const std::string& value = args.back();
    EXPECT_EQ(Run(args), 2) << value << "\n" << Log();
    EXPECT_NE(Log().find("--scale needs a number from 1 to 2"), std::string::npos) << Log();
    EXPECT_FALSE(fs::exists(FakeArgs())) << value << ": the browser ran";
    fs::remove(FakeArgs());
  }
  EXPECT_TRUE(fs::is_empty(dir_ / "tmp"));
}

TEST_F(PlayGameScriptTest, HelpIsTheWholeUsageText) {
  ASSERT_EQ(Run({"--help"}), 0);
  const std::string help = Log();
  EXPECT_EQ(help.rfind("Opens the practice edition", 0), 0u) << help;
  EXPECT_NE(help.find("--scale     device scale factor"), std::string::npos) << help;
  const std::string last = "(site=N: the site page first and after every Nth game; 0 never)\n";
  // Taking the smaller length keeps the subtraction from wrapping below zero: help shorter than
  // the last line is compared whole and fails the check instead of making substr throw.
  EXPECT_EQ(help.substr(help.size() - std::min(help.size(), last.size())), last) << help;
}

}  // namespace
}  // namespace vz::test
