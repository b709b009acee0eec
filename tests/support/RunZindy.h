#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"

namespace vz::test {

// The built `zindy` program, as a user runs it.
std::filesystem::path ZindyPath();

// Runs `zindy ARGS...` to its end, its output and error kept in the files
// "out" and "err" under `scratch`. `environment` entries (NAME=value) are
// set for that one run only.
RunResult RunZindy(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                   const std::vector<std::string>& environment = {});

}  // namespace vz::test
