#pragma once

#include <initializer_list>

#include "facts/ScreenMode.h"
#include "platform/Geometry.h"

namespace vz {

// One anchor picture of the locator: where it is tried and what it means.
struct Anchor {
  int image;
  // Bit s set: tried at sweep step s (1..7).
  unsigned steps;
  int fuzzyPercent;  // 0: exact search
  int tolerance;
  Point originOffset;
  int mode;  // -1: leaves the mode as it is
};

// The sweep steps an anchor is tried at, as bits.
constexpr unsigned AnchorSteps(std::initializer_list<int> list) {
  unsigned bits = 0;
  for (int s : list) bits |= 1u << s;
  return bits;
}
inline constexpr unsigned kEveryAnchorStep = AnchorSteps({1, 2, 3, 4, 5, 6, 7});

// In the order the locator tries them; the first found decides.
inline constexpr Anchor kAnchors[] = {
    {218, AnchorSteps({2, 7}), 10, 35, {0, 0}, ModeCloseCross},
    {219, AnchorSteps({2, 7}), 10, 35, {0, 0}, ModeCloseCross},
    {217, AnchorSteps({3, 7}), 10, 45, {673, 17}, ModeBoard},
    {212, AnchorSteps({2, 4, 6, 7}), 5, 25, {0, 0}, ModeWoodCorner},
    {157, kEveryAnchorStep, 0, 35, {0, 0}, ModeBoard},
    {170, kEveryAnchorStep, 0, 25, {-248, -202}, -1},
    {202, AnchorSteps({2, 7}), 5, 25, {0, 0}, ModeResults},
};

// The table's entry for anchor picture `image`; null when it is no anchor.
constexpr const Anchor* AnchorOf(int image) {
  for (const Anchor& a : kAnchors)
    if (a.image == image) return &a;
  return nullptr;
}

// The site's home icon, searched for at the window's right edge; where it
// is found is the origin of the page modes.
inline constexpr int kHomeIconImage = 988;
inline constexpr int kHomeIconTolerance = 45;
inline constexpr int kHomeIconFuzzyPercent = 15;

}  // namespace vz
