#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Geometry.h"

namespace vz::game {

// Where each numbered reference picture is cut from the practice game, as
// offsets from the origin of the screen that shows it. Header-only: the
// cutter and the tests that check the committed pictures share it.
struct ReferenceCut {
  int id;
  const char* screen;  // game URL options that show the screen
  bool hover;          // drawn in the hover shade (hot=1)
  int width, height;
  // The picture's top-left corner relative to the origin, or, for a
  // caption, the button rectangle (dx, dy, right, bottom) whose white
  // caption the picture is centred on.
  int dx, dy;
  bool caption = false;
  int right = 0, bottom = 0;
};

inline const std::vector<ReferenceCut>& ReferenceCuts() {
  static const std::vector<ReferenceCut> cuts = {
      // Board: anchors, word finished, clear, gold marker.
      {157, "screen=board", false, 19, 19, -9, -9},
      {217, "screen=board", false, 19, 19, -673 - 9, -17 - 9},
      {170, "screen=board", false, 9, 9, 248 - 4, 202 - 4},
      // ENTER shows its wooden look only while letters are entered.
      {188, "screen=board&typed=1", false, 22, 17, -380, 7},
      {189, "screen=board&typed=1", true, 22, 17, -380, 7},
      {185, "screen=board", false, 9, 10, -191, 5},
      {186, "screen=board", true, 9, 10, -191, 5},
      {209, "screen=board", false, 8, 7, -698 + 10, -377 + 28},
      // Board after a round with a gold word: next round.
      {183, "screen=next", false, 14, 22, -376, 11},
      {184, "screen=next", true, 14, 22, -376, 11},
      // Results.
      {202, "screen=results&bonus=1", false, 19, 19, -9, -9},
      {215, "screen=results&bonus=1", false, 60, 7, -250, 325},
      {216, "screen=results&bonus=1", true, 60, 7, -250, 325},
      {203, "screen=results&bonus=1", false, 26, 26, -6, 494},
      {204, "screen=results&bonus=1", true, 26, 26, -6, 494},
      // Popup.
      {218, "screen=popup", false, 19, 19, -9, -9},
      {219, "screen=popup", true, 19, 19, -9, -9},
      {220, "screen=popup", false, 49, 13, -220, 142, true, -65, 178},
      {221, "screen=popup", true, 49, 13, -220, 142, true, -65, 178},
      // Start screen.
      {212, "screen=start", false, 19, 19, -9, -9},
      {213, "screen=start", false, 28, 20, -324, 180},
      {214, "screen=start", true, 28, 20, -324, 180},
      // Site page, its three buttons.
      {988, "screen=site&variant=continue", false, 23, 23, -11, -11},
      {986, "screen=site&variant=continue", false, 85, 8, -520, 320, true, -330, 356},
      {987, "screen=site&variant=continue", true, 85, 8, -520, 320, true, -330, 356},
      {991, "screen=site&variant=game", false, 78, 9, -600, 100, true, -400, 136},
      {992, "screen=site&variant=game", true, 83, 8, -600, 100, true, -400, 136},
      {989, "screen=site&variant=back", false, 82, 9, -600, 100, true, -400, 136},
      {990, "screen=site&variant=back", true, 83, 9, -600, 100, true, -400, 136},
  };
  return cuts;
}

// The rectangle (right and bottom exclusive) of a cut in a picture whose
// screen origin is `origin`; for a caption, centred on the white pixels of
// the button. nullopt when a caption has no white pixel.
inline std::optional<Rect> CutRect(const ReferenceCut& cut, const Bitmap& picture, Point origin) {
  if (!cut.caption) {
    const int left = origin.x + cut.dx, top = origin.y + cut.dy;
    return Rect{left, top, left + cut.width, top + cut.height};
  }
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
  for (int y = origin.y + cut.dy; y < origin.y + cut.bottom; ++y) {
    for (int x = origin.x + cut.dx; x < origin.x + cut.right; ++x) {
      if (x < 0 || y < 0 || x >= picture.Width() || y >= picture.Height()) continue;
      if ((picture.GetPixel(x, y) & 0xFFFFFF) != 0xFFFFFF) continue;
      if (x < minX) minX = x;
      if (y < minY) minY = y;
      if (x > maxX) maxX = x;
      if (y > maxY) maxY = y;
    }
  }
  if (maxX < 0) return std::nullopt;
  const int left = (minX + maxX + 1) / 2 - cut.width / 2;
  const int top = (minY + maxY + 1) / 2 - cut.height / 2;
  return Rect{left, top, left + cut.width, top + cut.height};
}

}  // namespace vz::game
