#pragma once

#include <filesystem>
#include <string>

namespace vz {

// Reads the whole of a regular file into `out` (emptied first). Returns 0,
// or the errno value that stopped it: ENOENT or ENOTDIR when there is no
// such file, EISDIR for a folder, EINVAL for anything else that is not a
// regular file (a named pipe there cannot hang the read).
// Thread-safe; reads only, `out` may hold part of the file on failure.
int ReadWholeFile(const std::filesystem::path& file, std::string& out);

}  // namespace vz
