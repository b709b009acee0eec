#pragma once

#include <string>
#include <string_view>

#include "platform/Bitmap.h"
#include "platform/Geometry.h"
#include "recog/TextRecog.h"

namespace vz {

// How the board's letter tiles are read: the tile font in the game's tile
// ink on the tiles' white, with the limits the game screen reads them with.
// Thread-safety is the reader's; a picture too small or blank reads as
// no letter.

// What `recog`, set up for kLetterFont, reads in a tile's picture (cut at
// TileTextRect), or in `area` of the window it was set up for.
std::string ReadTileText(TextRecog& recog, const Bitmap& tile);
std::string ReadTileText(TextRecog& recog, const Rect& area);

// A tile's letter in such a reading: its first character that is not '.',
// or '.' when there is none.
char TileLetter(std::string_view text);

// The six letters of a board picture whose game origin is `origin`, read
// with the built-in glyphs, as positions 0-5 of a screen state.
std::string ReadBoardLetters(const Bitmap& board, Point origin);

}  // namespace vz
