#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Desktop.h"
#include "platform/Geometry.h"

namespace vz {

// Region searches that a caller repeats, pass after pass, over regions that
// seldom change. A search of a region showing the same pixels as the last
// time the same picture was looked for there, with the same tolerance and
// share, is answered as it was then instead of searched again; any changed
// pixel, of the region or of the picture, makes it a fresh search. Only
// small regions are remembered, so a memo holds little memory.
class SearchMemo {
 public:
  // FindImageInRegion (fuzzyPercent 0) or FindImageInRegionFuzzy of the
  // resource picture `resourceId` in the inclusive `rect` of the window, at
  // the current MatchTolerance(); the same answer and the same `out`.
  bool Find(WindowId window, int resourceId, const Rect& rect, int fuzzyPercent, Point& out);

  void Clear() { entries_.clear(); }

  // Regions of more pixels are searched every time.
  static constexpr int64_t kMaxRegionPixels = int64_t{32} * 1024;
  // Searches remembered at once; the oldest makes way for a new one.
  static constexpr size_t kMaxEntries = 32;

 private:
  struct Entry {
    int resourceId = 0;
    Rect rect;
    int fuzzyPercent = 0;
    int tolerance = 0;
    Bitmap region;
    Bitmap needle;
    bool found = false;
    Point at;  // the match centre in window coordinates, when found
  };
  std::vector<Entry> entries_;
  size_t next_ = 0;  // the entry a new search replaces once all are taken
};

}  // namespace vz
