#include "image/Toolkit.h"

#include <utility>

#include "image/LazyPage.h"

namespace vz {

namespace {
int g_matchTolerance = kRestingMatchTolerance;

struct Snapshot {
  Bitmap plain;
  // While `rebuilding`, the snapshot is this page; after, the last page,
  // kept for the next one to take over what has not changed.
  LazyPage page;
  bool rebuilding = false;
};

Snapshot& TheSnapshot() {
  static Snapshot snapshot;
  return snapshot;
}
}  // namespace

int MatchTolerance() { return g_matchTolerance; }
void SetMatchTolerance(int tolerance) { g_matchTolerance = tolerance; }

Bitmap& WindowSnapshot() {
  Snapshot& s = TheSnapshot();
  if (s.rebuilding) {
    // The page must be complete before it is taken, because clearing the flag ends all further
    // filling.
    s.page.FillAll();
    s.plain = s.page.TakePage();
    s.rebuilding = false;
  }
  return s.plain;
}

void SetWindowSnapshot(Bitmap picture) {
  Snapshot& s = TheSnapshot();
  s.rebuilding = false;
  s.plain = std::move(picture);
}

void SetRebuiltWindowSnapshot(std::shared_ptr<const Bitmap> picture, const PageGrid& grid, Size size) {
  Snapshot& s = TheSnapshot();
  s.plain = Bitmap();
  // The old page is handed to the new one's constructor before the assignment replaces it.
  s.page = LazyPage(std::move(picture), grid, size, std::move(s.page));
  s.rebuilding = true;
}

const Bitmap& WindowSnapshotPart(const Rect& area) {
  Snapshot& s = TheSnapshot();
  if (!s.rebuilding) return s.plain;
  s.page.Fill(area);
  return s.page.Page();
}

const Bitmap* WindowSnapshotReadingPart(const Rect& area) {
  Snapshot& s = TheSnapshot();
  const Size size = s.page.Page().Dimensions();
  if (!s.rebuilding || area.IsEmpty() || area.left < 0 || area.top < 0 || area.right > size.width ||
      area.bottom > size.height) {
    return nullptr;
  }
  return &s.page.ReadingPart(area);
}

int64_t WindowSnapshotRebuiltPixels() {
  const Snapshot& s = TheSnapshot();
  return s.rebuilding ? s.page.RebuiltPixels() : 0;
}

const Pen& MarkerPen() {
  static const Pen pen{kMarkerColour};
  return pen;
}

}  // namespace vz
