#pragma once

#include "facts/ScreenState.h"
#include "platform/Geometry.h"

namespace vz {

// Where the board's letter tiles are, from the board's anchor point (the
// origin the locator finds) in window pixels at the game's own size. Tiles
// stand 106 px apart, left to right.
inline constexpr int TileCentreX(Point origin, int tile) { return origin.x - 569 + 106 * tile; }

// The rectangle the tile's letter is read from: a little larger than the
// letter, so that a glyph drawn a pixel off is still read whole.
inline constexpr Rect TileTextRect(Point origin, int tile) {
  const int cx = TileCentreX(origin, tile);
  return Rect{cx - 54, origin.y - 98, cx - 2, origin.y - 50};
}

// The rectangle a press on the tile goes into.
inline constexpr Rect TileClickRect(Point origin, int tile) {
  const int cx = TileCentreX(origin, tile);
  return Rect{cx - 56, origin.y - 92, cx, origin.y - 62};
}

}  // namespace vz
