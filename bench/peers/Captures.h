#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Bitmap.h"

namespace vz::peers {

// A picture of a whole game window as the program snapshots it.
struct Capture {
  std::string name;  // file name, for the report
  Bitmap picture;
};

// Every readable BMP or PNG picture in the given folders that do exist, in
// name order; unreadable files are skipped with a note on standard error.
std::vector<Capture> LoadCaptures(const std::vector<std::filesystem::path>& folders);

}  // namespace vz::peers
