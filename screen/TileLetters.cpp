#include "screen/TileLetters.h"

#include "facts/BoardLayout.h"
#include "facts/GameColours.h"
#include "facts/ScreenState.h"
#include "image/Capture.h"
#include "recog/GlyphTable.h"

namespace vz {

std::string ReadTileText(TextRecog& recog, const Bitmap& tile) {
  return recog.ReadPicture(tile, kTileInk, kTilePaper, false, kTileInkTolerance, 1, true, false);
}

std::string ReadTileText(TextRecog& recog, const Rect& area) {
  return recog.ReadText(area, kTileInk, kTilePaper, false, kTileInkTolerance, 1, true, false);
}

char TileLetter(std::string_view text) {
  const size_t letter = text.find_first_not_of('.');
  return letter == std::string_view::npos ? '.' : text[letter];
}

std::string ReadBoardLetters(const Bitmap& board, Point origin) {
  TextRecog recog;
  recog.Setup(kNoWindow, kLetterFont);
  std::string letters;
  for (int i = 0; i < kTileCount; ++i) {
    Bitmap tile;
    CutFromBitmap(board, TileTextRect(origin, i), tile);
    letters += TileLetter(ReadTileText(recog, tile));
  }
  return letters;
}

}  // namespace vz
