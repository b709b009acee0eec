#pragma once

#include <filesystem>
#include <string>

#include "tools/artgen/Canvas.h"

namespace vz::art {

// Writes the canvas as an 8-bit RGBA PNG, keeping its transparency (the
// program's own PNG writer keeps colours only). False with a message on
// failure.
bool WriteRgbaPng(const std::filesystem::path& path, const Canvas& canvas, std::string* error);

}  // namespace vz::art
