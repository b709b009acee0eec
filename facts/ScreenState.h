#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vz {

// One reading of the game screen: 21 single-byte characters. Positions 0-5
// are the six letter tiles (a-z, or "." for an empty or unreadable tile);
// positions 6-20 hold "X" when that screen element is present, else ".".
using ScreenState = std::string;

// Element positions to click, in order: 0-5 a letter tile, 6-19 a screen
// element. Empty means nothing to do at this step.
using ActionList = std::vector<int32_t>;

inline constexpr int kTileCount = 6;
inline constexpr int kScreenStateLength = 21;
// The engine looks at positions 0-19, so a shorter reading cannot be used.
inline constexpr int kMinScreenStateLength = 20;

// Element positions with a role of their own.
inline constexpr int kPlayAgainPosition = 14;
inline constexpr int kNewGamePosition = 15;
inline constexpr int kWordFinishedPosition = 17;
inline constexpr int kPosition18 = 18;
inline constexpr int kPosition19 = 19;

// The reading of a screen on which nothing is known: 21 ".".
inline ScreenState BlankScreenState() { return ScreenState(kScreenStateLength, '.'); }

}  // namespace vz
