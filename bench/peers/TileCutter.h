#pragma once

#include <filesystem>
#include <string>

namespace vz::peers {

// Cuts the six tile reading rectangles out of a capture of the practice
// game's board and writes them as "<letter>-<position>.png" into `outDir`,
// `letters` naming the tiles left to right. The board is found by its
// anchor picture. Returns false, with the reason in *error, when the
// capture cannot be read, shows no board, or a file cannot be written.
bool CutTiles(const std::filesystem::path& capture, const std::string& letters, const std::filesystem::path& outDir,
              std::string* error);

}  // namespace vz::peers
