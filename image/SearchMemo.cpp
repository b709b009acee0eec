#include "image/SearchMemo.h"

#include <algorithm>
#include <utility>

#include "image/Capture.h"
#include "image/ImageSearch.h"
#include "image/ResourceBitmap.h"
#include "image/Toolkit.h"

namespace vz {

bool SearchMemo::Find(WindowId window, int resourceId, const Rect& rect, int fuzzyPercent, Point& out) {
  Bitmap needle = LoadResourceBitmap(resourceId);
  Bitmap region;
  CaptureRegion(window, rect, region);
  const int tolerance = MatchTolerance();
  const auto sameSearch = [&](const Entry& e) {
    return e.resourceId == resourceId && e.rect == rect && e.fuzzyPercent == fuzzyPercent && e.tolerance == tolerance;
  };
  const auto kept = std::find_if(entries_.begin(), entries_.end(), sameSearch);
  if (kept != entries_.end() && kept->region == region && kept->needle == needle) {
    if (kept->found) out = kept->at;
    return kept->found;
  }

  Point at;
  const bool found = fuzzyPercent > 0 ? FindImageFuzzy(region, needle, at, fuzzyPercent)
                                      : FindImage(region, needle, at);
  if (found) {
    at.x += rect.left;
    at.y += rect.top;
    out = at;
  }
  if (int64_t{region.Width()} * region.Height() > kMaxRegionPixels) {
    if (kept != entries_.end()) entries_.erase(kept);
    return found;
  }
  Entry* slot = nullptr;
  if (kept != entries_.end()) {
    slot = &*kept;
  } else if (entries_.size() < kMaxEntries) {
    slot = &entries_.emplace_back();
  } else {
    slot = &entries_[next_];
    next_ = (next_ + 1) % kMaxEntries;
  }
  *slot = Entry{resourceId, rect, fuzzyPercent, tolerance, std::move(region), std::move(needle), found, at};
  return found;
}

}  // namespace vz
