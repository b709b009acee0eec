#pragma once

#include "platform/Colour.h"

namespace vz {

// The ink of the letters on the game's tiles and the tiles' white behind
// it; the glyph table is learned and read with them.
inline constexpr Colour kTileInk = MakeColour(71, 46, 14);
inline constexpr Colour kTilePaper = MakeColour(255, 255, 255);
// How far a pixel's channels may stray from kTileInk for it to be read as
// ink (the letters' edges are blended).
inline constexpr int kTileInkTolerance = 10;

}  // namespace vz
