#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace vz::test {
namespace {

namespace fs = std::filesystem;

// Every variable and command substitution in our scripts is quoted, so no
// name, option or output is split into words or expanded as a pattern.
TEST(ScriptQuotingTest, EveryScriptQuotesItsExpansions) {
  std::vector<std::string> argv{"shellcheck", "--severity=info",
                                "--include=SC2086,SC2046,SC2048,SC2068,SC2206,SC2207,SC2089,SC2090"};
  for (const auto& entry : fs::directory_iterator(fs::path(VZ_SOURCE_DIR) / "scripts")) {
    if (entry.is_regular_file()) argv.push_back(entry.path().string());
  }
  TempDir dir;
  const int code = RunProgram(argv, {}, dir / "shellcheck.log");
  ASSERT_NE(code, -1) << "shellcheck is not installed (scripts/install-deps)";
  EXPECT_EQ(code, 0) << ReadFile(dir / "shellcheck.log");
}

}  // namespace
}  // namespace vz::test
