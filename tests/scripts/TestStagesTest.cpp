#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace vz::test {
namespace {

namespace fs = std::filesystem;

// A stand-in project: each stage appends its name to "trace" and fails when
// FAIL names it; the static checks first note their scheduling class, then
// take a while and leave "static-finished" when they were not stopped.
void WriteProject(const fs::path& dir) {
  WriteFile(dir / "Makefile",
            "STAGE = @echo $@ >> trace; [ \"$(FAIL)\" != $@ ]\n"
            "unit:\n\t$(STAGE)\n"
            "asan:\n\t$(STAGE)\n"
            "static-checks:\n"
            "\t@chrt -p $$$$ > static-policy\n"
            "\t@sleep 2; touch static-finished\n"
            "\t@echo static-output\n"
            "\t$(STAGE)\n");
  const fs::path make = dir / "make";
  WriteFile(make, "#!/bin/sh\nexec make -C '" + dir.string() + "' \"$@\"\n");
  chmod(make.c_str(), 0755);
}

TEST(TestStagesTest, StagesReportInOrderAndTheFirstFailureEndsTheRunWithTheBackgroundChecksStopped) {
  struct Case {
    const char* what;
    std::string fail;  // the stage that fails, if any
    bool inTurn;
    int code;
    std::string trace;  // the stages that ran, in the order they finished
    std::vector<std::string> lines;
    bool staticFinished;
  };
  // clang-format off
  const Case cases[] = {
      {"all pass, the static checks beside the rest", "", false, 0, "unit\nasan\nstatic-checks\n",
       {"unit took", "asan took", "static-output", "static-checks took", "all stages passed"}, true},
      {"a failing stage stops the static checks", "unit", false, 1, "unit\n", {}, false},
      {"failing static checks fail the run after the rest", "static-checks", false, 1,
       "unit\nasan\nstatic-checks\n", {"unit took", "asan took", "static-output"}, true},
      {"in turn on request", "", true, 0, "unit\nasan\nstatic-checks\n",
       {"unit took", "asan took", "static-checks took", "all stages passed"}, true},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteProject(dir.Path());
    std::vector<std::string> env = {"MAKE=" + (dir / "make").string(), "FAIL=" + c.fail};
    if (c.inTurn) env.push_back("VZ_STAGES_IN_TURN=1");
    const int code =
        RunProgram({(fs::path(VZ_SOURCE_DIR) / "scripts/test-stages").string(), "unit", "asan", "static-checks"}, env,
                   dir / "output.txt");
    const std::string output = ReadFile(dir / "output.txt");
    EXPECT_EQ(code, c.code) << output;
    size_t at = 0;
    for (const std::string& line : c.lines) {
      const size_t found = output.find(line, at);
      EXPECT_NE(found, std::string::npos) << "'" << line << "' in order in\n" << output;
      if (found != std::string::npos) at = found;
    }
    if (c.fail == "unit") {
      EXPECT_EQ(output.find("asan took"), std::string::npos) << output;
      // Long enough for checks that were not stopped to have finished.
      std::this_thread::sleep_for(std::chrono::seconds(3));
    }
    EXPECT_EQ(ReadFile(dir / "trace"), c.trace);
    EXPECT_EQ(fs::exists(dir / "static-finished"), c.staticFinished);
    if (!c.inTurn && c.staticFinished) {
      EXPECT_NE(ReadFile(dir / "static-policy").find("SCHED_IDLE"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace vz::test
