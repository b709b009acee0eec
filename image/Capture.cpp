#include "image/Capture.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

#include "image/Toolkit.h"

namespace vz {

namespace {

// Inclusive extent of one side, or 0 when the rectangle has no area or the
// side would not fit a picture.
int InclusiveExtent(int32_t low, int32_t high) {
  const int64_t extent = int64_t{high} - low + 1;
  if (extent <= 0 || extent > Bitmap::kMaxPixels) return 0;
  return static_cast<int>(extent);
}

}  // namespace

bool CaptureRegion(WindowId window, const Rect& rect, Bitmap& out) {
  Desktop& desktop = ActiveDesktop();
  if (window != desktop.DesktopWindow()) {
    // Only the part cut need be current (a page being rebuilt as read).
    const Rect part{rect.left, rect.top, static_cast<int32_t>(std::min<int64_t>(int64_t{rect.right} + 1, INT32_MAX)),
                    static_cast<int32_t>(std::min<int64_t>(int64_t{rect.bottom} + 1, INT32_MAX))};
    return CutFromBitmap(WindowSnapshotPart(part), rect, out);
  }

  const std::optional<Rect> area = IncludingEdges(rect);
  if (!area) {
    out = Bitmap();
    return false;
  }
  out = desktop.CaptureScreen(*area);
  return !out.IsEmpty() && out.Width() == area->Width() && out.Height() == area->Height();
}

const Bitmap* ReadingRegion(WindowId window, const Rect& rect) {
  if (window == ActiveDesktop().DesktopWindow() || InclusiveExtent(rect.left, rect.right) == 0 ||
      InclusiveExtent(rect.top, rect.bottom) == 0) {
    return nullptr;
  }
  return WindowSnapshotReadingPart(Rect{rect.left, rect.top, rect.right + 1, rect.bottom + 1});
}

bool CutFromBitmap(const Bitmap& source, const Rect& rect, Bitmap& out) {
  const int width = InclusiveExtent(rect.left, rect.right);
  const int height = InclusiveExtent(rect.top, rect.bottom);
  if (width == 0 || height == 0) {
    out = Bitmap();
    return true;
  }
  // The platform copy this stands for would read past the source for parts
  // of the rectangle outside it; here those parts stay black instead. A cut
  // wholly inside has every pixel copied, so it is not cleared first.
  const int64_t srcLeft = std::max<int64_t>(rect.left, 0);
  const int64_t srcRight = std::min<int64_t>(int64_t{rect.left} + width, source.Width());
  const int64_t srcTop = std::max<int64_t>(rect.top, 0);
  const int64_t srcBottom = std::min<int64_t>(int64_t{rect.top} + height, source.Height());
  const bool inside = srcLeft == rect.left && srcTop == rect.top && srcRight - srcLeft == width &&
                      srcBottom - srcTop == height;
  Bitmap cut = inside ? Bitmap::WithoutClearing(width, height) : Bitmap(width, height);
  if (cut.IsEmpty()) {
    out = std::move(cut);
    return true;
  }
  if (srcLeft < srcRight && srcTop < srcBottom) {
    const size_t bytes = static_cast<size_t>(srcRight - srcLeft) * Bitmap::kBytesPerPixel;
    const size_t dstX = static_cast<size_t>(srcLeft - rect.left) * Bitmap::kBytesPerPixel;
    for (int64_t y = srcTop; y < srcBottom; ++y) {
      std::memcpy(cut.Row(static_cast<int>(y - rect.top)) + dstX,
                  source.Row(static_cast<int>(y)) + srcLeft * Bitmap::kBytesPerPixel, bytes);
    }
  }
  out = std::move(cut);
  return true;
}

bool SnapshotWindow(WindowId window, Bitmap& snapshot) {
  snapshot = Bitmap();
  WindowView view = ActiveDesktop().ViewWindow(window, {.picture = true});
  if (!view.outer) return false;
  if (!view.Shown()) return SnapshotWindowRect(view.outer, snapshot);
  const std::optional<Rect> area = IncludingEdges(*view.outer);
  snapshot = std::move(view.picture);
  return area && !snapshot.IsEmpty() && snapshot.Width() == area->Width() && snapshot.Height() == area->Height();
}

bool SnapshotWindowRect(const std::optional<Rect>& windowRect, Bitmap& snapshot) {
  snapshot = Bitmap();
  if (!windowRect) return false;
  // The outer rectangle's right and bottom are exclusive, but the capture
  // counts them in: the snapshot carries one extra column and row.
  return CaptureRegion(ActiveDesktop().DesktopWindow(), *windowRect, snapshot);
}

}  // namespace vz
