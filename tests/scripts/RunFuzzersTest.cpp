/*
 * Runs the run-fuzzers script on a temporary build folder filled with small shell programs, then
 * judges its exit code and its report. The programs record through marker files how many of them
 * overlap, so the job limit is checked as well as the text. The report goes to a second folder,
 * apart from the tree the script works on.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace vz::test {
namespace {

namespace fs = std::filesystem;

// Stand-ins for libFuzzer programs: each writes the statistics libFuzzer
// prints, or fails the way a crash does. A marker file per running program
// shows how many ran side by side.
void WriteFuzzer(const fs::path& build, const std::string& name, bool crashes) {
  const fs::path program = build / "bin" / (name + "_fuzz");
  const std::string running = (build / "running").string();
  // The markers are counted after a second's sleep, which gives neighbours time to start, and the
  // program's own is removed only after the count. A program running beside one other writes 2.
  WriteFile(program,
            "#!/bin/bash\n"
            "touch '" +
                running + "/" + name +
                "'\n"
                "sleep 1\n"
                "ls '" +
                running + "' | wc -l > '" + (build / (name + ".side-by-side")).string() +
                "'\n"
                "rm '" +
                running + "/" + name + "'\n" +
                (crashes ? "echo 'ERROR: AddressSanitizer: heap-buffer-overflow'\n"
                           "echo \"Test unit written to " +
                               (build / "crash-1").string() +
                               "\"\n"
                               "exit 1\n"
                         : "echo 'stat::number_of_executed_units: 4321'\n"
                           "echo 'stat::average_exec_per_sec: 72'\n"));
  chmod(program.c_str(), 0755);
}

TEST(RunFuzzersTest, EveryTargetReportsAndACrashAnywhereFailsTheRun) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, bool>> targets;  // name, crashes
    // Also 1 when there are no targets, so an empty build does not pass as a success.
    int code;
    std::vector<std::string> lines;
  };
  // clang-format off
  const Case cases[] = {
      {"all pass", {{"alpha", false}, {"beta", false}, {"gamma", false}}, 0,
       {"fuzz: alpha ok: 4321 runs (72/s)", "fuzz: beta ok: 4321 runs", "fuzz: gamma ok: 4321 runs"}},
      {"the first of three crashes while the others run on", {{"alpha", true}, {"beta", false}, {"gamma", false}}, 1,
       {"fuzz: alpha FAILED", "heap-buffer-overflow", "fuzz: alpha: failing input ", "crash-1",
        "fuzz: beta ok: 4321 runs", "fuzz: gamma ok: 4321 runs"}},
      {"the last crashes", {{"alpha", false}, {"beta", false}, {"gamma", true}}, 1,
       {"fuzz: alpha ok", "fuzz: beta ok", "fuzz: gamma FAILED", "fuzz: gamma: reproduce with: "}},
      {"no targets", {}, 1, {"fuzz: no fuzz programs in "}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir build;
    fs::create_directories(build / "bin");
    // Must exist before the first program runs, since touch does not create folders.
    fs::create_directories(build / "running");
    for (const auto& [name, crashes] : c.targets) WriteFuzzer(build.Path(), name, crashes);

    TempDir out;
    const int code =
        RunProgram({(fs::path(VZ_SOURCE_DIR) / "scripts/run-fuzzers").string(), build.Path().string(), "1"}, {"JOBS=2"},
                   out / "output.txt");
    const std::string output = ReadFile(out / "output.txt");
    EXPECT_EQ(code, c.code) << output;
    for (const std::string& line : c.lines) EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
    // Two at a time: never more, and a report is printed whole.
    for (const auto& [name, crashes] : c.targets) {
      EXPECT_LE(std::stoi(ReadFile(build / (name + ".side-by-side"))), 2) << name;
      // The header must be followed directly by the same target's verdict: after "fuzz: alpha for
      // 1s" the next "fuzz: " has to begin "fuzz: alpha ok" or "fuzz: alpha FAILED".
      const size_t start = output.find("fuzz: " + name + " for 1s");
      const size_t end = output.find("fuzz: " + name + (crashes ? " FAILED" : " ok"));
      // Stops here if the header is absent, because npos + 1 wraps to 0 and the search below would
      // start at the top of the output.
      ASSERT_NE(start, std::string::npos) << output;
      EXPECT_EQ(output.find("fuzz: ", start + 1), end) << "another report inside " << name << "'s\n" << output;
    }
  }
}

}  // namespace
}  // namespace vz::test
