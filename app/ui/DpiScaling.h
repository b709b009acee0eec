#pragma once

#include <optional>

#include "platform/Geometry.h"

namespace vz {

// The main window's size on a high-DPI screen, from the sum of the screen's
// horizontal and vertical pixels per inch: nothing below 194 (96 x 96 is
// 192), otherwise the skin's width x 1.03 and its height x 1.18, x 1.21 from
// 242, x 1.39 from 290, each truncated. Pure.
std::optional<Size> DpiScaledDialogSize(Size skin, int dpiSum);

}  // namespace vz
