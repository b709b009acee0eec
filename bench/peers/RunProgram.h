#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vz::peers {

// Runs `argv` (argv[0] looked up in PATH) with standard input from
// /dev/null and standard error discarded, and returns what it wrote to
// standard output. nullopt when it could not be started or did not exit
// with status 0. Blocks until the program ends. Thread-safe.
std::optional<std::string> RunProgram(const std::vector<std::string>& argv);

}  // namespace vz::peers
