#pragma once

#include "platform/Colour.h"

namespace vz {

// The ink of the letters on the game's tiles (on white); the glyph table is
// learned and read with it.
inline constexpr Colour kTileInk = MakeColour(71, 46, 14);

}  // namespace vz
