#pragma once

#include <string>

#include "engine/ScreenState.h"
#include "screen/GameScreen.h"

namespace vz::cli {

// What `zindy read` and `zindy watch` say about one reading of the game
// screen: mode, origin, the 21-character state, the gold marker count and,
// on the results screen, the score and tokens. One "key: value" pair per
// line with `separator` "\n", all on one line with " ".
inline std::string ScreenReport(GameScreen& screen, const ScreenState& state, const char* separator) {
  const Point o = screen.GetOrigin();
  std::string out = "mode: " + std::to_string(screen.ScreenMode()) + separator;
  out += "origin: " + std::to_string(o.x) + "," + std::to_string(o.y) + separator;
  out += "state: " + state + separator;
  if (state.size() > kPlayAgainPosition && state[kPlayAgainPosition] == 'X') {
    out += "score: " + std::to_string(screen.ReadScore()) + separator;
    out += "tokens: " + std::to_string(screen.ReadTokens()) + separator;
  }
  out += "gold: " + std::to_string(screen.GoldMarkerCount());
  return out;
}

}  // namespace vz::cli
