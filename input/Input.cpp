#include "input/Input.h"

#include <algorithm>
#include <climits>

#include "platform/CRand.h"
#include "platform/NormalisedMapping.h"
#include "platform/WindowHelpers.h"

namespace vz {

namespace {

// Whether `hit` is `window` or one of its descendants. A press where some
// other window lies over the point (one that appeared, or took the closed
// window's place) would land in that window instead.
bool LiesIn(Desktop& d, WindowId hit, WindowId window) {
  for (int depth = 0; hit != kNoWindow && depth < 64; ++depth) {
    if (hit == window) return true;
    hit = d.Parent(hit);
  }
  return false;
}

void PressAndRelease(Desktop& d, MouseButton b, uint32_t holdBaseMs) {
  d.SendMouseButton(b, false);
  d.SleepMs(holdBaseMs + static_cast<uint32_t>(CRandNext() % 8));
  d.SendMouseButton(b, true);
}

}  // namespace

bool ClickInRect(WindowId window, int left, int top, int right, int bottom, int button, bool restoreCursor,
                 bool doubleClick, uint32_t restoreDelayMs, uint32_t preDelayMs, uint32_t holdBaseMs) {
  if (button < 0 || button > 2) return false;
  Desktop& d = ActiveDesktop();
  if (d.ButtonsSwapped() && button < 2) button = 1 - button;

  // The point is taken modulo the width and height: an empty rectangle has
  // no point to click (and would divide by zero).
  const int64_t width = static_cast<int64_t>(right) - left;
  const int64_t height = static_cast<int64_t>(bottom) - top;
  if (width <= 0 || height <= 0 || width > INT_MAX || height > INT_MAX) return false;

  Point p;
  p.x = static_cast<int>(left + CRandNext() % width);
  p.y = static_cast<int>(top + CRandNext() % height);
  if (!d.IsWindow(window)) return false;

  if (!WindowPointToScreen(window, p) || !LiesIn(d, d.WindowFromPoint(p), window)) return false;
  const Point saved = d.CursorPos();
  MoveCursorTo(p.x, p.y);
  d.SleepMs(preDelayMs);

  const auto b = static_cast<MouseButton>(button);
  PressAndRelease(d, b, holdBaseMs);
  if (doubleClick) {
    d.SleepMs(10);
    PressAndRelease(d, b, holdBaseMs);
  }
  if (restoreCursor) {
    d.SleepMs(restoreDelayMs);
    MoveCursorTo(saved.x, saved.y);
  }
  return true;
}

bool ClickInRect(WindowId window, const Rect& rect, int button, bool restoreCursor, bool doubleClick,
                 uint32_t restoreDelayMs, uint32_t preDelayMs, uint32_t holdBaseMs) {
  return ClickInRect(window, rect.left, rect.top, rect.right, rect.bottom, button, restoreCursor, doubleClick,
                     restoreDelayMs, preDelayMs, holdBaseMs);
}

void MoveCursorTo(int x, int y) {
  Desktop& d = ActiveDesktop();
  const Size s = d.ScreenSize();
  d.SendMouseMoveNormalised(PixelToNormalised(x, s.width), PixelToNormalised(y, s.height));
}

void SendKeyEvent(int virtualKey, bool release) { ActiveDesktop().SendKey(virtualKey, release); }

}  // namespace vz
