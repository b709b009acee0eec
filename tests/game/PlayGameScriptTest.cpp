#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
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

std::vector<std::string> SplitZeros(const std::string& s) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t end; (end = s.find('\0', start)) != std::string::npos; start = end + 1) {
    parts.push_back(s.substr(start, end - start));
  }
  return parts;
}

std::string PercentDecode(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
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
    repo_ = dir_ / "my games #1 ?a=b&c;'\"$(id)`x` %41 caf\xc3\xa9\nnext";
    fs::create_directories(repo_ / "scripts");
    fs::create_directories(dir_ / "bin");
    fs::create_directories(dir_ / "tmp");
    fs::copy_file(fs::path(VZ_SOURCE_DIR) / "scripts" / "play-game", repo_ / "scripts" / "play-game");
    WriteFile(dir_ / "bin" / "chromium", kFakeBrowser);
    fs::permissions(dir_ / "bin" / "chromium", fs::perms::owner_all);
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
  const size_t q = rest.find('?');
  ASSERT_NE(q, std::string::npos) << app;
  const std::string encodedPath = rest.substr(0, q);
  EXPECT_EQ(encodedPath.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789/._~-%"),
            std::string::npos)
      << encodedPath;
  EXPECT_EQ(PercentDecode(encodedPath), (repo_ / "game" / "games" / "wordvexle_h5" / "index.html").string());
  EXPECT_EQ(rest.substr(q + 1), "seed=7&letters=ABCDEF,GHIJKL");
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
    fs::remove(FakeArgs());
  }
  EXPECT_TRUE(fs::is_empty(dir_ / "tmp"));
}

}  // namespace
}  // namespace vz::test
