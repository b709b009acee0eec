#pragma once

#include <cstdio>
#include <string>

#include "facts/ScreenState.h"
#include "screen/GameScreen.h"
#include "screen/PictureReading.h"

namespace vz::cli {

// What `zindy read` and `zindy watch` say about one reading of the game
// screen: mode, origin, the 21-character state, the gold marker count and,
// on the results screen, the score and tokens. One "key: value" pair per
// line with `separator` "\n", all on one line with " ".
inline std::string ScreenReport(const PictureReading& r, const char* separator) {
  std::string out = "mode: " + std::to_string(r.mode) + separator;
  out += "origin: " + std::to_string(r.origin.x) + "," + std::to_string(r.origin.y) + separator;
  if (r.scale != 1.0) {
    char scale[32];
    std::snprintf(scale, sizeof scale, "%g", r.scale);
    out += std::string("scale: ") + scale + separator;
  }
  out += "state: " + r.state + separator;
  if (r.score) out += "score: " + std::to_string(*r.score) + separator;
  if (r.tokens) out += "tokens: " + std::to_string(*r.tokens) + separator;
  out += "gold: " + std::to_string(r.goldMarkers);
  return out;
}

inline std::string ScreenReport(GameScreen& screen, const ScreenState& state, const char* separator) {
  return ScreenReport(DescribeReading(screen, state), separator);
}

}  // namespace vz::cli
