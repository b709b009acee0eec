/*
 * Puts the path of the built program in front of the given arguments and lets RunKeepingOutput run
 * it and collect its exit code and output.
 */
#include "tests/support/RunZindy.h"

#include "tests/support/ChildProcess.h"

namespace vz::test {

std::filesystem::path ZindyPath() { return std::filesystem::path(VZ_BIN_DIR) / "zindy"; }

RunResult RunZindy(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                   const std::vector<std::string>& environment) {
  std::vector<std::string> argv = {ZindyPath().string()};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunKeepingOutput(argv, scratch, environment);
}

}  // namespace vz::test
