#pragma once

#include <filesystem>

namespace vz {

// The folder that holds the running executable, from the executable's own
// path (/proc/self/exe), never the current directory. Empty if unknown.
std::filesystem::path ProgramFolder();

}  // namespace vz
