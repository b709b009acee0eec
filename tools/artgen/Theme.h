#pragma once

#include "platform/Geometry.h"
#include "tools/artgen/Canvas.h"

// Colours and places shared by every picture, so the skin, the buttons and
// the tiles drawn over it agree with each other.
namespace vz::art::theme {

// Felt green of the dialog body and the darker board of the display.
inline constexpr Rgba kFeltTop = Hex(0x2D6A3B);
inline constexpr Rgba kFeltBottom = Hex(0x1B4526);
inline constexpr Rgba kBoardTop = Hex(0x1A4229);
inline constexpr Rgba kBoardBottom = Hex(0x143420);
// Wood of the tiles, rails and the status bar.
inline constexpr Rgba kWoodLight = Hex(0xF4DFB1);
inline constexpr Rgba kWood = Hex(0xD6A766);
inline constexpr Rgba kWoodDark = Hex(0x8E5C2F);
inline constexpr Rgba kWoodEdge = Hex(0x5A3719);
inline constexpr Rgba kBarTop = Hex(0x3E2816);
inline constexpr Rgba kBarBottom = Hex(0x24170C);
// Parchment band behind the black status panes.
inline constexpr Rgba kParchmentTop = Hex(0xF1E4C3);
inline constexpr Rgba kParchmentBottom = Hex(0xE3CF9F);
inline constexpr Rgba kInk = Hex(0x3A2313);
inline constexpr Rgba kGold = Hex(0xF4C542);
inline constexpr Rgba kWhite = Hex(0xFFFFFF);
// Window colour of an ordinary dialog, behind the editor's buttons.
inline constexpr Rgba kDialogGrey = Hex(0xEFEFEF);

// The main dialog's client area while expanded; collapsing shows the part
// from kCollapseDistance down.
inline constexpr int kSkinWidth = 227;
inline constexpr int kSkinHeight = 321;
inline constexpr int kCollapseDistance = 232;

inline constexpr Rect kDisplay{8, 11, 219, 79};
inline constexpr Rect kOrderStrip{8, 80, 219, 102};
inline constexpr Rect kWordList{8, 102, 219, 177};
inline constexpr Rect kInfoBand{0, 181, kSkinWidth, 223};
inline constexpr Rect kStatusBar{0, 300, kSkinWidth, kSkinHeight};
inline constexpr int kStatusSeparatorX = 162;

inline constexpr Size kButtonSize{101, 31};
inline constexpr Point kShowHintAt{8, 235};
inline constexpr Point kPlayHintAt{8, 268};
inline constexpr Point kAutoPlayAt{118, 235};
inline constexpr Point kCollapseAt{118, 268};

// Glyph tiles and the marker are drawn inside the display at these
// display-relative places: letters at (30 + 24 i, 24), the marker 12 above.
inline constexpr int kTileSize = 16;
inline constexpr int kGlyphColumns = 8;
inline constexpr int kGlyphTiles = 56;
inline constexpr Point LetterPlace(int i) { return {30 + 24 * i, 24}; }
inline constexpr Size kMarkerSize{16, 12};

// Glyph-sheet tile of each letter a..z; any other character uses tile 55.
inline constexpr int kLetterTile[26] = {9,  13, 6,  21, 1, 19, 15, 11, 5,  23, 7,  10, 3,
                                        14, 4,  18, 24, 8, 0,  2,  22, 20, 17, 16, 12, 25};
inline constexpr int kOtherCharacterTile = 55;

}  // namespace vz::art::theme
