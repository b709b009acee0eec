#pragma once

#include <string>

#include "platform/Bitmap.h"

namespace vz {

// Writes `bitmap` as a 24-bit BMP file at `path`. False when the picture is
// empty or the file could not be written whole; then no file is left at
// `path` (an existing one stays as it was) and its folder is never created.
// Thread-safe as far as the callers use different paths.
bool SaveBitmapFile(const Bitmap& bitmap, const std::string& path);

}  // namespace vz
