/*
 * Forwards pumping, button and window queries to the active desktop, fetched anew on each call,
 * and keeps no state of its own. Window points become screen points by adding the window's
 * top-left corner.
 */
#include "platform/WindowHelpers.h"

namespace vz {

void PumpMessages() { ActiveDesktop().PumpMessages(); }

uint32_t WaitPumping(uint32_t ms) {
  Desktop& d = ActiveDesktop();
  const uint32_t start = d.TickCount();
  uint32_t elapsed = 0;
  // The difference is compared, not the tick values: a start of 0xFFFFFFF0 and a count of 0x10
  // give 32 ms.
  while ((elapsed = d.TickCount() - start) < ms) {
    d.PumpMessages();
    d.SleepMs(1);
  }
  return elapsed;
}

bool IsMouseButtonDown(bool secondary) { return ActiveDesktop().IsUserButtonHeld(secondary); }

bool WindowPointToScreen(WindowId window, Point& point) {
  const std::optional<Rect> r = ActiveDesktop().WindowRect(window);
  if (!r) return false;
  point.x += r->left;
  point.y += r->top;
  return true;
}

std::optional<Point> WindowOffsetToScreen(WindowId window, int x, int y) {
  Point p{x, y};
  if (!WindowPointToScreen(window, p)) return std::nullopt;
  return p;
}

WindowId TopLevelWindow(WindowId window) {
  if (window == kNoWindow) return kNoWindow;
  Desktop& d = ActiveDesktop();
  const WindowId root = d.DesktopWindow();
  // The bound only guards against a parent chain that loops.
  for (int depth = 0; depth < 10000; ++depth) {
    const WindowId parent = d.Parent(window);
    // Tested before stepping up, so window stays on the last existing ancestor below the root.
    if (parent == kNoWindow || parent == root || !d.IsWindow(parent)) break;
    window = parent;
  }
  return window;
}

}  // namespace vz
