#pragma once

#include <memory>
#include <string>

#include "platform/Desktop.h"

namespace vz {

// Opens the X server named by `display` (nullptr: $DISPLAY). On failure
// returns nullptr and describes why in *error.
std::unique_ptr<Desktop> OpenX11Desktop(const char* display, std::string* error);

}  // namespace vz
