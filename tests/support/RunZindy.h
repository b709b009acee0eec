#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vz::test {

struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// The built `zindy` program, as a user runs it.
std::filesystem::path ZindyPath();

// Runs `zindy ARGS...` through the shell with every argument quoted, its
// output kept in files under `scratch`. `environment` entries (NAME=value)
// are set for that one run only.
RunResult RunZindy(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                   const std::vector<std::string>& environment = {});

}  // namespace vz::test
