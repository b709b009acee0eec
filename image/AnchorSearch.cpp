#include "image/AnchorSearch.h"

#include "image/ImageSearch.h"
#include "image/ResourceBitmap.h"
#include "image/Toolkit.h"

namespace vz {

std::optional<Point> FindAnchor(const Bitmap& picture, const Anchor& anchor) {
  ScopedMatchTolerance tolerance(anchor.tolerance);
  Point at;
  if (!FindImageFuzzy(picture, LoadResourceBitmap(anchor.image), at, anchor.fuzzyPercent)) return std::nullopt;
  return at;
}

}  // namespace vz
