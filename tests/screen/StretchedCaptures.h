#pragma once

#include "platform/Geometry.h"

namespace vz::test {

// Board captures (tests/data/screens/scaled) of browsers that fill a content
// area of whole device pixels with the page stretched: Firefox at 1.25, 1.5
// and 175 % (a pixel ratio of 30/17), and a tabbed Chromium window at 1.25,
// 1.5 and 1.75 (at 1.25 and 1.75 its bar line's top row is a blend).
// Each axis has a scale of its own, and the grid starts at the area's corner.
struct StretchedCapture {
  const char* name;
  double scale;  // the browser's pixel ratio
  Point corner;  // the page's content area in the window picture
  Size device;
};
inline constexpr StretchedCapture kStretchedBoards[] = {
    {"firefox-1.25-board", 1.25, {1, 126}, {1250, 894}},
    {"firefox-1.5-board", 1.5, {1, 147}, {1500, 1073}},
    {"firefox-1.75-board", 30.0 / 17, {1, 169}, {1765, 1264}},
    {"chromium-tab-1.25-board", 1.25, {5, 109}, {1240, 888}},
    {"chromium-tab-1.5-board", 1.5, {6, 131}, {1491, 1067}},
    {"chromium-tab-1.75-board", 1.75, {7, 152}, {1740, 1244}},
};

}  // namespace vz::test
