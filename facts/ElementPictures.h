#pragma once

#include <algorithm>

#include "facts/Anchors.h"

namespace vz {

// One picture search that tells a screen element is shown: the element's
// position, the two shades of its picture (the second is tried when the
// first is not found), and the search's limits.
struct ElementSearch {
  int position;
  int first;
  int second;
  int tolerance;
  int fuzzyPercent;  // 0: exact search
};

inline constexpr ElementSearch kLimeButtonSearch{6, 203, 204, 25, 0};
inline constexpr ElementSearch kCloseCaptionSearch{7, 220, 221, 55, 20};
inline constexpr ElementSearch kContinueSearch{8, 987, 986, 55, 20};
inline constexpr ElementSearch kContinueGameSearch{9, 991, 992, 55, 20};
inline constexpr ElementSearch kBackToGameSearch{9, 989, 990, 55, 20};
inline constexpr ElementSearch kGreenButtonSearch{11, 213, 214, 25, 0};
inline constexpr ElementSearch kPlayAgainSearch{14, 215, 216, 25, 0};
inline constexpr ElementSearch kWordFinishedSearch{17, 188, 189, 25, 0};
inline constexpr ElementSearch kPatchSearch{18, 185, 186, 25, 0};
inline constexpr ElementSearch kNextRoundSearch{19, 183, 184, 50, 0};

inline constexpr ElementSearch kElementSearches[] = {
    kLimeButtonSearch,  kCloseCaptionSearch, kContinueSearch,     kContinueGameSearch, kBackToGameSearch,
    kGreenButtonSearch, kPlayAgainSearch,    kWordFinishedSearch, kPatchSearch,        kNextRoundSearch,
};

// The small orange square beside each gold word.
inline constexpr int kGoldMarkerImage = 209;

// Whether picture `id` is one of the game's reference pictures: a cut-out
// of the game's or the site's graphics that the screen reader searches the
// page for, at the page's own pixel size.
constexpr bool IsReferencePicture(int id) {
  return id == kHomeIconImage || id == kGoldMarkerImage ||
         std::any_of(std::begin(kAnchors), std::end(kAnchors), [id](const Anchor& a) { return a.image == id; }) ||
         std::any_of(std::begin(kElementSearches), std::end(kElementSearches),
                     [id](const ElementSearch& e) { return e.first == id || e.second == id; });
}

}  // namespace vz
