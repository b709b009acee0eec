// The installed program: `cmake --install` into a private prefix, the files
// it puts there, the program run from it by a user who cannot write it, the
// menu entry's window class, and the Debian package.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ProgramVersion.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/XServer.h"

namespace vz::test {
namespace {

namespace fs = std::filesystem;

const fs::path kBuild = fs::path(VZ_BIN_DIR).parent_path();
const std::string kLib = VZ_INSTALL_LIBDIR;
const std::string kDesktopEntry = "share/applications/" VZ_APP_ID ".desktop";
const std::string kAppStreamData = "share/metainfo/" VZ_APP_ID ".metainfo.xml";

// Output and exit code of a program run to completion.
struct Ran {
  int code;
  std::string output;
};

Ran Execute(const std::vector<std::string>& argv, const fs::path& scratch, const std::vector<std::string>& env = {}) {
  const fs::path log = scratch / "run.log";
  const int code = RunProgram(argv, env, log);
  Ran r{code, ReadFile(log)};
  fs::remove(log);
  return r;
}

// Every file and link under `root`, by its path relative to it.
std::set<std::string> FilesUnder(const fs::path& root) {
  std::set<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_directory() || e.is_symlink()) out.insert(e.path().lexically_relative(root).string());
  }
  return out;
}

// Size and change time of everything under `root`, to tell whether anything
// was written there.
std::map<std::string, std::pair<uintmax_t, int64_t>> Snapshot(const fs::path& root) {
  std::map<std::string, std::pair<uintmax_t, int64_t>> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    struct stat st {};
    ::lstat(e.path().c_str(), &st);
    out[e.path().lexically_relative(root).string()] = {static_cast<uintmax_t>(st.st_size),
                                                       st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
  }
  return out;
}

// The width and height a PNG file's header gives.
std::pair<int, int> PngSize(const fs::path& file) {
  const std::string bytes = ReadFile(file);
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
  auto be32 = [&](size_t at) {
    int v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  return {be32(16), be32(20)};
}

bool Executable(const fs::path& file) {
  return (fs::status(file).permissions() & fs::perms::owner_exec) != fs::perms::none;
}

// The files an install puts outside the manual's and the practice game's
// folders, whose own content is checked separately.
std::set<std::string> ExpectedFiles() {
  std::set<std::string> files = {
      "bin/vexle-zindy",
      "bin/zindy",
      kLib + "/libvzsupport.so." + kProgramVersionMajor,
      kLib + "/libvzsupport.so." + kProgramVersion,
      kDesktopEntry,
      kAppStreamData,
      "share/man/man1/vexle-zindy.1.gz",
      "share/man/man1/zindy.1.gz",
      "share/vexle-zindy/dictionary.dat",
      "share/vexle-zindy/dictionary.LICENSE",
      "share/doc/vexle-zindy/copyright",
      "share/doc/vexle-zindy/changelog.gz",
  };
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    files.insert("share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/vexle-zindy.png");
  }
  return files;
}

std::set<std::string> WithoutDataFolders(const std::set<std::string>& files) {
  std::set<std::string> out;
  for (const std::string& f : files) {
    if (!f.starts_with("share/vexle-zindy/docs/") && !f.starts_with("share/vexle-zindy/games/")) out.insert(f);
  }
  return out;
}

// A user who cannot write the installed tree: "nobody" when the tests run
// as root, else this user with the tree made read-only.
class InstalledTree : public ::testing::Test {
 protected:
  void Install() {
    const Ran r =
        Execute({"cmake", "--install", kBuild.string(), "--prefix", prefix_.Path().string()}, scratch_.Path());
    ASSERT_EQ(r.code, 0) << r.output;
  }

  // argv run as the user who cannot write the tree, with HOME `home`.
  std::vector<std::string> AsUser(std::vector<std::string> argv) const {
    if (::geteuid() != 0) return argv;
    argv.insert(argv.begin(), {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"});
    return argv;
  }

  // Gives the tree and the home folder to their owners: nobody may read the
  // tree but not write it, and owns the home folder.
  void HandOver() {
    for (const fs::path& root : {prefix_.Path(), home_.Path()}) {
      fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    }
    if (::geteuid() == 0) {
      ASSERT_EQ(Execute({"chown", "-R", "nobody:nogroup", home_.Path().string()}, scratch_.Path()).code, 0);
    } else {
      ASSERT_EQ(Execute({"chmod", "-R", "a-w", prefix_.Path().string()}, scratch_.Path()).code, 0);
    }
  }

  void TearDown() override {
    // Read-only folders would outlive the temporary folder's removal.
    if (::geteuid() != 0) Execute({"chmod", "-R", "u+w", prefix_.Path().string()}, scratch_.Path());
  }

  fs::path Prefix() const { return fs::canonical(prefix_.Path()); }
  fs::path Home() const { return fs::canonical(home_.Path()); }

  // No XDG variable of the test's own environment leaks into the program.
  std::vector<std::string> UserEnvironment() const {
    return {"HOME=" + Home().string(), "XDG_CONFIG_HOME=", "XDG_DATA_HOME=", "XDG_STATE_HOME="};
  }

  TempDir prefix_;
  TempDir home_;
  TempDir scratch_;
};

TEST_F(InstalledTree, HoldsEachFileInItsPlace) {
  Install();
  const fs::path p = Prefix();
  const std::set<std::string> installed = FilesUnder(p);
  EXPECT_EQ(WithoutDataFolders(installed), ExpectedFiles()) << "no more and no fewer files";
  EXPECT_TRUE(installed.contains("share/vexle-zindy/docs/manual.html"));
  EXPECT_TRUE(installed.contains("share/vexle-zindy/games/wordvexle_h5/index.html"));

  for (const char* program : {"bin/vexle-zindy", "bin/zindy"}) EXPECT_TRUE(Executable(p / program)) << program;
  EXPECT_EQ(ReadFile(p / "share/vexle-zindy/dictionary.dat"),
            ReadFile(fs::path(VZ_SOURCE_DIR) / "data/dictionary.dat"));

  // The support library is found relative to the program, never in the build.
  const Ran dynamic = Execute({"readelf", "-d", (p / "bin/vexle-zindy").string()}, scratch_.Path());
  EXPECT_NE(dynamic.output.find("(RUNPATH)            Library runpath: [$ORIGIN/../" + kLib + "]"), std::string::npos)
      << dynamic.output;
  EXPECT_EQ(dynamic.output.find(kBuild.string()), std::string::npos) << dynamic.output;

  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    const std::string dim = std::to_string(size) + "x" + std::to_string(size);
    EXPECT_EQ(PngSize(p / ("share/icons/hicolor/" + dim + "/apps/vexle-zindy.png")), std::make_pair(size, size)) << dim;
  }

  // Man pages made from each program's own help.
  const struct {
    const char* page;
    const char* holds;
  } pages[] = {
      {"share/man/man1/vexle-zindy.1.gz", "\\-\\-autoplay"},
      {"share/man/man1/zindy.1.gz", "windows [\\-\\-all]"},
  };
  for (const auto& page : pages) {
    const Ran text = Execute({"gzip", "-dc", (p / page.page).string()}, scratch_.Path());
    EXPECT_EQ(text.code, 0) << page.page;
    EXPECT_NE(text.output.find(".TH "), std::string::npos) << page.page;
    EXPECT_NE(text.output.find(page.holds), std::string::npos) << page.page << "\n" << text.output;
  }
}

TEST_F(InstalledTree, MenuEntryAndAppStreamDataPassTheirValidators) {
  Install();
  const fs::path p = Prefix();
  const Ran desktop = Execute({"desktop-file-validate", (p / kDesktopEntry).string()}, scratch_.Path());
  EXPECT_EQ(desktop.code, 0) << desktop.output;
  EXPECT_EQ(desktop.output, "");
  const Ran appstream =
      Execute({"appstreamcli", "validate", "--no-net", (p / kAppStreamData).string()}, scratch_.Path());
  EXPECT_EQ(appstream.code, 0) << appstream.output;
}

// The program run from a tree its user cannot write keeps settings, the
// edited dictionary and the learning output in the user's XDG folders,
// carries over settings written next to it before, and never writes the
// tree.
TEST_F(InstalledTree, ProgramWritesOnlyIntoTheUsersFolders) {
  Install();
  const fs::path p = Prefix();
  fs::copy_file(VZ_PROBE, p / "bin/locations-probe");
  WriteFile(p / "bin/Karvo.ini", "[SPEED]\nPlaySpeed:=7\n");
  HandOver();
  const auto before = Snapshot(p);
  const fs::path home = Home();

  const Ran first =
      Execute(AsUser({(p / "bin/locations-probe").string(), "apple"}), scratch_.Path(), UserEnvironment());
  ASSERT_EQ(first.code, 0) << first.output;
  const std::string expected =
      "speed 7\n"
      "settings " +
      (home / ".config/vexle-zindy/Karvo.ini").string() +
      "\n"
      "dictionary-read " +
      (p / "share/vexle-zindy/dictionary.dat").string() +
      "\n"
      "dictionary-saved " +
      (home / ".local/share/vexle-zindy/dictionary.dat").string() +
      "\n"
      "log " +
      (home / ".local/state/vexle-zindy/Karvo/DebugLog.txt").string() +
      "\n"
      "unknown " +
      (home / ".local/state/vexle-zindy/unknown/").string() + "\n";
  EXPECT_EQ(first.output, expected);
  EXPECT_EQ(ReadFile(home / ".config/vexle-zindy/Karvo.ini"), "[SPEED]\nPlaySpeed:=7\n[AUTO-PLAY]\nLenList:=1\n");

  // The second run reads the user's copy, which keeps the first edit.
  const Ran second = Execute(AsUser({(p / "bin/locations-probe").string(), "zoo"}), scratch_.Path(), UserEnvironment());
  ASSERT_EQ(second.code, 0) << second.output;
  EXPECT_NE(second.output.find("dictionary-read " + (home / ".local/share/vexle-zindy/dictionary.dat").string()),
            std::string::npos)
      << second.output;
  const std::string own = ReadFile(home / ".local/share/vexle-zindy/dictionary.dat");
  const std::string shipped = ReadFile(p / "share/vexle-zindy/dictionary.dat");
  EXPECT_NE(own.find("\nzebra\r\n"), std::string::npos) << "the user's copy holds the other words";
  for (const std::string word : {"apple", "zoo"}) {
    EXPECT_EQ(own.find("\n" + word + "\r\n"), std::string::npos) << word;
    EXPECT_NE(shipped.find("\n" + word + "\n"), std::string::npos) << word;
  }
  EXPECT_EQ(Snapshot(p), before) << "nothing written under the installed tree";
}

// The installed program comes up for a user who cannot write its tree, with
// the window class that the menu entry's StartupWMClass names, and its help
// works without a display.
TEST_F(InstalledTree, ProgramStartsWithTheWindowClassOfItsMenuEntry) {
  Install();
  const fs::path p = Prefix();
  HandOver();
  const auto before = Snapshot(p);

  std::vector<std::string> env = UserEnvironment();
  env.push_back("DISPLAY=");
  const Ran help = Execute(AsUser({(p / "bin/vexle-zindy").string(), "--version"}), scratch_.Path(), env);
  EXPECT_EQ(help.code, 0) << help.output;
  EXPECT_EQ(help.output, std::string("vexle-zindy ") + kProgramVersion + "\n");

  std::string error;
  XServer::Options options;
  options.windowManager = true;
  auto server = XServer::Start(options, &error);
  ASSERT_TRUE(server) << error;
  env.back() = "DISPLAY=" + server->Display();
  env.push_back("QT_QPA_PLATFORM=xcb");
  std::vector<std::string> argv = AsUser({(p / "bin/vexle-zindy").string()});
  auto program = ChildProcess::Start(argv, env, scratch_.Path() / "program.log");
  ASSERT_TRUE(program);

  std::string window;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (window.empty() && std::chrono::steady_clock::now() < deadline && program->Running()) {
    const Ran found =
        Execute({"xdotool", "search", "--onlyvisible", "--name", std::string("^Vexle Zindy ") + kProgramVersion},
                scratch_.Path(), {"DISPLAY=" + server->Display()});
    if (found.code == 0) window = found.output.substr(0, found.output.find('\n'));
    if (window.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  ASSERT_FALSE(window.empty()) << ReadFile(scratch_.Path() / "program.log");
  const Ran wmClass = Execute({"xprop", "-id", window, "WM_CLASS"}, scratch_.Path(), {"DISPLAY=" + server->Display()});
  program->Stop();

  // WM_CLASS(STRING) = "instance", "class": the menu entry names the class.
  const size_t open = wmClass.output.rfind("\", \"");
  ASSERT_NE(open, std::string::npos) << wmClass.output;
  const std::string windowClass = wmClass.output.substr(open + 4, wmClass.output.rfind('"') - open - 4);
  const std::string entry = ReadFile(p / kDesktopEntry);
  EXPECT_NE(entry.find("\nStartupWMClass=" + windowClass + "\n"), std::string::npos)
      << "window class " << windowClass << "\n"
      << entry;
  EXPECT_EQ(Snapshot(p), before) << "nothing written under the installed tree";
}

#ifndef VZ_SANITIZED
// The Debian package holds what an install does, under /usr, with a
// program that finds its library there, and passes lintian without errors.
// (One package build: it strips and checks every file, which takes a while.)
TEST(DebianPackage, HoldsTheInstalledTreeAndPassesLintian) {
  TempDir out;
  TempDir tree;
  const Ran pack =
      Execute({"cpack", "-G", "DEB", "-B", out.Path().string(), "--config", (kBuild / "CPackConfig.cmake").string()},
              out.Path());
  ASSERT_EQ(pack.code, 0) << pack.output;
  fs::path deb;
  for (const auto& e : fs::directory_iterator(out.Path())) {
    if (e.path().extension() == ".deb") deb = e.path();
  }
  ASSERT_FALSE(deb.empty()) << pack.output;

  const Ran lintian = Execute({"lintian", "--fail-on", "error", deb.string()}, out.Path());
  EXPECT_EQ(lintian.code, 0) << lintian.output;
  EXPECT_EQ(lintian.output.find("\nE: "), std::string::npos) << lintian.output;
  EXPECT_FALSE(lintian.output.starts_with("E: ")) << lintian.output;

  ASSERT_EQ(Execute({"dpkg-deb", "-x", deb.string(), tree.Path().string()}, out.Path()).code, 0);
  std::set<std::string> expected;
  for (const std::string& f : ExpectedFiles()) expected.insert("usr/" + f);
  std::set<std::string> packaged;
  for (const std::string& f : WithoutDataFolders(FilesUnder(tree.Path() / "usr"))) packaged.insert("usr/" + f);
  EXPECT_EQ(packaged, expected);

  const Ran version = Execute({(tree.Path() / "usr/bin/vexle-zindy").string(), "--version"}, out.Path(), {"DISPLAY="});
  EXPECT_EQ(version.code, 0) << version.output;
  const Ran info = Execute({"dpkg-deb", "--field", deb.string(), "Package", "Version", "Depends"}, out.Path());
  EXPECT_NE(info.output.find(std::string("Package: vexle-zindy\nVersion: ") + kProgramVersion + "\n"),
            std::string::npos)
      << info.output;
  EXPECT_NE(info.output.find("libqt6widgets6"), std::string::npos) << info.output;
}
#endif

}  // namespace
}  // namespace vz::test
