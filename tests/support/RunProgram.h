#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vz::test {

// Runs argv[0] (a path, or a name looked up in PATH) with the current
// environment plus `env` ("NAME=value" entries override), without a shell,
// and waits for it. Standard output and error go to `log` (discarded when
// empty). Returns the exit code, or -1 when it could not run or was killed.
int RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
               const std::filesystem::path& log = {});

}  // namespace vz::test
