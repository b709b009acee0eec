#pragma once

#include <filesystem>
#include <string>

namespace vz {

// "name: reason" for a file that could not be written, short enough for the
// main window's status line: the file's name without its folder and a short
// reason for the common errno values ("no permission", "read-only disk",
// "disk full", "no folder"), the system's text for the others.
// Pure function, thread-safe.
std::string FileErrorText(const std::filesystem::path& file, int error);

}  // namespace vz
