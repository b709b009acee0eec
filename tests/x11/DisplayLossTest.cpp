// The X server goes away under a running program: it ends within seconds
// with one clear line on stderr and an error status, without a crash or a
// sanitizer report, and its settings and dictionary are left as they were.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/x11/X11Desktop.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/XServer.h"

namespace vz::test {
namespace {

constexpr const char* kIni = "[GENERAL]\nAlwaysOnTop:=0\nAlwaysHint:=1\n[SPEED]\nPlaySpeed:=1\n";
constexpr const char* kWords = "cat\r\nact\r\nsat\r\ncast\r\n";

struct LossRow {
  std::string name;
  std::string program;  // in the build's bin folder
  std::vector<std::string> args;
  std::string message;  // the line it ends with on stderr
  // Whether the program is up and holding its connection.
  std::function<bool(const ChildProcess&, Desktop&)> running;
};
void PrintTo(const LossRow& row, std::ostream* os) { *os << row.name; }

bool HasWindowTitled(Desktop& d, const std::string& prefix) {
  for (WindowId w : d.TopLevelWindows()) {
    if (d.Title(w).value_or("").rfind(prefix, 0) == 0) return true;
  }
  return false;
}

// clang-format off
const LossRow kRows[] = {
    {"DesktopProgram", "vexle-zindy", {},
     "vexle-zindy: lost the connection to the X display; stopped",
     [](const ChildProcess&, Desktop& d) { return HasWindowTitled(d, "Vexle Zindy"); }},
    {"ZindyWatch", "zindy", {"watch"}, "zindy watch: lost the connection to the X display",
     [](const ChildProcess& p, Desktop&) { return !p.Out().empty(); }},
};
// clang-format on

// The Xvfb process of `server`: the one whose output goes to its log.
std::optional<pid_t> ServerPid(const XServer& server) {
  const std::filesystem::path log = server.Folder() / "xvfb.log";
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    if (std::filesystem::read_symlink(entry.path() / "fd" / "1", ec) == log && !ec) {
      return static_cast<pid_t>(std::stol(name));
    }
  }
  return std::nullopt;
}

class DisplayLossTest : public ::testing::TestWithParam<LossRow> {};

TEST_P(DisplayLossTest, ProgramEndsPromptlyWithOneLineAndLeavesItsFilesAlone) {
  const LossRow& row = GetParam();
  const std::filesystem::path built = std::filesystem::path(VZ_BIN_DIR) / row.program;
  if (!std::filesystem::exists(built)) GTEST_SKIP() << row.program << " is not built here";

  std::string error;
  std::unique_ptr<XServer> server = XServer::Start({}, &error);
  ASSERT_TRUE(server) << error;
  const std::optional<pid_t> serverPid = ServerPid(*server);
  ASSERT_TRUE(serverPid) << "cannot find the process of " << server->Display();
  StatusOr<std::unique_ptr<Desktop>> opened = OpenX11Desktop(server->Display().c_str());
  ASSERT_TRUE(opened.Ok()) << opened.Message();
  std::unique_ptr<Desktop> desktop = std::move(opened).Value();

  // A private copy beside its own settings and dictionary.
  TempDir folder;
  std::filesystem::copy_file(built, folder / row.program);
  WriteFile(folder / "Karvo.ini", kIni);
  WriteFile(folder / "dictionary.dat", kWords);
  std::vector<std::string> argv = {(folder / row.program).string()};
  argv.insert(argv.end(), row.args.begin(), row.args.end());
  auto program = ChildProcess::Start(
      argv, {.env = {"DISPLAY=" + server->Display(), "QT_QPA_PLATFORM=xcb", "HOME=" + folder.Path().string()},
             .out = folder / "program.out",
             .err = folder / "program.err"});
  ASSERT_TRUE(program);
  ASSERT_TRUE(WaitUntil([&] { return row.running(*program, *desktop); }, 30000))
      << "the program did not come up; stderr:\n"
      << program->Err();
  ASSERT_FALSE(program->WaitForExit(0)) << program->Err();

  ASSERT_EQ(::kill(*serverPid, SIGKILL), 0);
  const std::optional<int> code = program->WaitForExit(15000);
  ASSERT_TRUE(code) << "still running 15 s after the X server went away";

  const std::string err = program->Err();
  EXPECT_EQ(*code, 1) << err;
  EXPECT_EQ(err.find("Sanitizer"), std::string::npos) << err;
  EXPECT_EQ(err.find("runtime error"), std::string::npos) << err;
  ASSERT_FALSE(err.empty());
  const size_t lastLine = err.rfind('\n', err.size() - 2);
  EXPECT_EQ(err.substr(lastLine == std::string::npos ? 0 : lastLine + 1), row.message + "\n") << err;
  EXPECT_EQ(ReadFile(folder / "Karvo.ini"), kIni);
  EXPECT_EQ(ReadFile(folder / "dictionary.dat"), kWords);
}

INSTANTIATE_TEST_SUITE_P(Programs, DisplayLossTest, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vz::test
