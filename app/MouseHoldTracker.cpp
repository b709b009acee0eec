/*
 * Times a still button hold from the last release or larger move.
 */
#include "app/MouseHoldTracker.h"

#include <cmath>

namespace vz {

bool MouseHoldTracker::Update(bool held, Point cursor, uint32_t now) {
  if (!stamp_) stamp_ = now;
  if (!held) {
    stamp_ = now;
    return false;
  }
  const float dx = static_cast<float>(cursor.x - point_.x);
  const float dy = static_cast<float>(cursor.y - point_.y);
  // Measured from the anchor, so slow drift adds up and restarts the hold.
  if (std::sqrt(dx * dx + dy * dy) > kMoveTolerance) {
    point_ = cursor;
    stamp_ = now;
  }
  return now - *stamp_ >= kHoldMs;
}

}  // namespace vz
