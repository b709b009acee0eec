/*
 * Shifts window-relative regions to screen coordinates, then walks the window stack from the top
 * down to the game. Another program's overlapping window ends the walk at once, while one of ours
 * is only noted.
 */
#include "screen/ClickCover.h"

#include <algorithm>
#include <optional>

namespace vz {

namespace {

// The non-empty regions moved into screen coordinates, and the smallest
// rectangle that holds them all.
std::vector<Rect> OnScreen(const Rect& frame, const std::vector<Rect>& regions, Rect& bounds) {
  std::vector<Rect> out;
  for (const Rect& r : regions) {
    if (r.IsEmpty()) continue;
    const Rect s{frame.left + r.left, frame.top + r.top, frame.left + r.right, frame.top + r.bottom};
    // The first region replaces bounds outright, so the caller's initial rectangle never stretches
    // the result.
    bounds = out.empty() ? s
                         : Rect{std::min(bounds.left, s.left), std::min(bounds.top, s.top),
                                std::max(bounds.right, s.right), std::max(bounds.bottom, s.bottom)};
    out.push_back(s);
  }
  return out;
}

}  // namespace

ClickCover FindClickCover(WindowId game, const std::vector<Rect>& regions, const std::vector<Rect>& elements) {
  ClickCover cover;
  Desktop& d = ActiveDesktop();
  const std::optional<Rect> frame = d.WindowRect(game);
  if (!frame) return cover;
  cover.gameWindow = *frame;
  const std::vector<Rect> targets = OnScreen(*frame, regions, cover.targets);
  if (targets.empty()) return cover;
  if (OnScreen(*frame, elements, cover.elements).empty()) cover.elements = cover.targets;

  const std::vector<WindowId> stack = d.TopLevelWindows();
  // Without the game in the list, the loop below would never reach its stop and would count
  // windows that are not above it.
  if (std::find(stack.begin(), stack.end(), game) == stack.end()) return cover;
  for (WindowId w : stack) {
    if (w == game) break;
    if (!d.IsVisible(w) || d.IsMinimised(w)) continue;
    const std::optional<Rect> r = d.WindowRect(w);
    // Each target is tested by itself: a window lying in the gap between two targets covers
    // neither, though it overlaps cover.targets.
    if (!r || std::none_of(targets.begin(), targets.end(), [&](const Rect& t) { return t.Intersects(*r); })) {
      continue;
    }
    if (!d.IsOwnWindow(w)) {
      cover.by = ClickCover::By::kOtherWindow;
      cover.window = w;
      return cover;
    }
    // Keeps our topmost window while the search continues for a foreign one beneath it.
    if (cover.by == ClickCover::By::kNothing) {
      cover.by = ClickCover::By::kOwnWindow;
      cover.window = w;
    }
  }
  return cover;
}

}  // namespace vz
