#pragma once

#include <cstdint>
#include <optional>

#include "platform/Geometry.h"

namespace vz {

// The mouse-hold escape: holding the primary button still for 3 s stops
// AutoPlay. A move of more than 15 pixels from the last point that counted
// as a movement starts the 3 s again.
//
// Threads: UI thread only. Tick arithmetic is unsigned, so the tick
// counter's wrap-around does not fire the escape.
class MouseHoldTracker {
 public:
  static constexpr uint32_t kHoldMs = 3000;
  static constexpr float kMoveTolerance = 15.0f;

  // One observation at tick `now`. `held`: the primary button is down while
  // AutoPlay runs. True when the button has been held still long enough.
  bool Update(bool held, Point cursor, uint32_t now);

 private:
  Point point_;
  std::optional<uint32_t> stamp_;
};

}  // namespace vz
