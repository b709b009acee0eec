#pragma once

#include <optional>

#include "platform/Geometry.h"

namespace vz {

// Where the main window goes so that it does not cover the game. Pure
// geometry on outer rectangles in screen coordinates; no window is touched.

// The top-left corner that puts `window` beside `avoid`, inside `area`, on
// the side that needs the shortest move (right, left, below, above on a
// tie); the other coordinate is kept, pulled inside `area`. std::nullopt
// when no side of `avoid` leaves room for the window within `area`.
std::optional<Point> PlaceBeside(const Rect& window, const Rect& avoid, const Rect& area);

// The first place of a window of `size` (frame included) on a desktop whose
// work area is `area`: beside the game's window `game` when one is known
// and the area leaves room, otherwise at the right edge of the area, at its
// top.
Point FirstPlacement(Size size, const std::optional<Rect>& game, const Rect& area);

// A remembered corner pulled back so that the window lies inside `area` as
// far as it fits (screens change between runs).
Point KeepInside(Point topLeft, Size size, const Rect& area);

}  // namespace vz
