#pragma once

#include <optional>

#include "facts/Anchors.h"
#include "platform/Bitmap.h"
#include "platform/Geometry.h"

namespace vz {

// Where `anchor`'s picture is found in `picture`, searched with the
// locator's own tolerance and fuzziness; nothing when it is not there.
// Threads: user-interface thread only (it sets the match tolerance).
std::optional<Point> FindAnchor(const Bitmap& picture, const Anchor& anchor);

}  // namespace vz
