/*
 * Answers the compound desktop questions through the interface's simpler virtual calls, and holds
 * the installed desktop. SetActiveDesktop must run before ActiveDesktop, which otherwise ends the
 * program.
 */
#include "platform/Desktop.h"

#include <cstdlib>
#include <cstdint>
#include <cstdio>

namespace vz {

Desktop::~Desktop() = default;

std::optional<Rect> IncludingEdges(const Rect& r) {
  // 64 bits, since right - left can exceed an int. Edges 10 and 20 give width 11 and an exclusive
  // right of 21.
  const int64_t width = int64_t{r.right} - r.left + 1;
  const int64_t height = int64_t{r.bottom} - r.top + 1;
  // The exclusive right and bottom must still fit the coordinate type.
  if (width <= 0 || height <= 0 || r.right == INT32_MAX || r.bottom == INT32_MAX || width > Bitmap::kMaxPixels ||
      height > Bitmap::kMaxPixels || width * height > Bitmap::kMaxPixels) {
    return std::nullopt;
  }
  return Rect{r.left, r.top, r.right + 1, r.bottom + 1};
}

WindowView Desktop::ViewWindow(WindowId w, const ViewAsk& ask) {
  WindowView v;
  if (ask.primaryButton) {
    v.primaryHeld = IsUserButtonHeld(false);
    // A held button ends the pass before any window query or capture.
    if (v.primaryHeld) return v;
  }
  v.exists = IsWindow(w);
  v.visible = IsVisible(w);
  v.minimised = IsMinimised(w);
  v.outer = WindowRect(w);
  if (ask.picture && v.Shown() && v.outer) {
    if (const std::optional<Rect> area = IncludingEdges(*v.outer)) v.picture = CaptureScreen(*area);
  }
  if (ask.foreground) v.foreground = ForegroundWindow();
  return v;
}

bool Desktop::IsUserButtonHeld(bool secondary) {
  // Exactly one of the two being true means the right button: secondary with swapped buttons is
  // the physical left one.
  const bool askRight = secondary != ButtonsSwapped();
  return IsButtonHeld(askRight ? MouseButton::kRight : MouseButton::kLeft);
}

namespace {
Desktop* g_active = nullptr;
}

Desktop& ActiveDesktop() {
  if (g_active == nullptr) {
    // A programming error: main() or the test fixture installs a desktop first.
    std::fputs("vexle-zindy: no desktop installed\n", stderr);
    std::abort();
  }
  return *g_active;
}

void SetActiveDesktop(Desktop* desktop) { g_active = desktop; }

}  // namespace vz
