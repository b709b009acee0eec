#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Colour.h"
#include "platform/Desktop.h"
#include "platform/Geometry.h"
#include "recog/GlyphShape.h"
#include "recog/GlyphTable.h"

namespace vz {

class DebugLogFile;

// A glyph the learning mode saved: what the debug log line says of it.
struct UnknownGlyph {
  uint32_t signature = 0;
  int number = 0;       // N of "new_lett_N.bmp", counted over the run
  std::string runText;  // ",1,7,1,0,...,0,-1"
  std::filesystem::path file;
  bool saved = false;  // whether the BMP file was written
};

// Reads short lines of text -- a tile's letter, the digits of a score --
// from a rectangle of the game window: the rectangle is reduced to two
// colours, split into glyphs at empty columns, and each glyph's run-length
// shape is compared with the records of one section of a glyph table.
//
// Ownership: the table is borrowed and must outlive the reader (the
// built-in one lives for the whole run).
// Threads: user-interface thread only. Reading a window goes through the
// toolkit's window snapshot (a rebuilt page's reading part, unless
// learning); the learning mode's list of dumped signatures
// and its counter are shared by every reader of the process.
// Failure: no glyph gives ""; an unreadable glyph gives "." in its place.
class TextRecog {
 public:
  explicit TextRecog(const GlyphTable& table = GlyphTable::BuiltIn());
  virtual ~TextRecog();
  TextRecog(const TextRecog&) = delete;
  TextRecog& operator=(const TextRecog&) = delete;

  // The window to read (any window but the desktop reads the snapshot) and
  // the table section to compare with (kDigitFont, kLetterFont).
  void Setup(WindowId window, int32_t fontId);
  int32_t FontId() const { return fontId_; }

  // One character per glyph of `rect` (window coordinates, right and bottom
  // inclusive), left to right. `tolerance` is the per-channel tolerance of
  // the two-colour reduction; `step` is added to a glyph's end column, less
  // one, to give where the next glyph is looked for; `cropRows` cuts each
  // glyph to its inked rows; `swapColours` exchanges the roles of ink and
  // background in the column scan and the encoding. With `learn`, only
  // perfect matches are accepted, and a glyph that matches no record
  // perfectly is dumped (one that reads "." from a "." record is known).
  std::string ReadText(const Rect& rect, Colour ink, Colour background, bool learn, int tolerance, int step,
                       bool cropRows, bool swapColours);
  // The same for a picture the caller already cut.
  std::string ReadPicture(const Bitmap& picture, Colour ink, Colour background, bool learn, int tolerance, int step,
                          bool cropRows, bool swapColours);

  // The digits of `text` as a number, every other character skipped, negated
  // when the text starts with '-'. "" and "..." give 0. Values wrap modulo
  // 2^32 rather than overflow.
  static int32_t ParseNumber(std::string_view text);

  // Steps of a reading, over a two-colour picture.
  //
  // The last empty column before the first glyph at or after `from`: columns
  // are passed over until one without `columnColour` is met, and the next
  // column holding it gives the result less one. So a glyph touching the
  // left edge of the picture is skipped. nullopt when there is none.
  static std::optional<int> FindGlyphStart(const Bitmap& picture, int from, Colour columnColour);
  // The first column at or after `from` without `columnColour`; nullopt if
  // every column to the right edge holds it.
  static std::optional<int> FindGlyphEnd(const Bitmap& picture, int from, Colour columnColour);
  // The character of the best record of this reader's section that scores
  // at least the section's threshold (100 with `learn`); an earlier record
  // wins a tie. "." when none does or the section is missing. Pixels equal
  // to `codeColour` are background.
  char ClassifyGlyph(const Bitmap& glyph, Colour codeColour, bool learn) const;
  char ClassifyGlyph(const GlyphShape& glyph, bool learn) const;
  // The same with the winning score (0 when no record reached the threshold).
  struct Match {
    char character = '.';
    int score = 0;
  };
  Match BestMatch(const GlyphShape& glyph, bool learn) const;
  // Learning output for an unknown glyph: the first time its signature is
  // seen in the run, saves it as new_lett_N.bmp in the unknown-glyph folder
  // and logs "case 0x<signature>: return 'new lett N' ; <run text>".
  // Returns what was dumped, nullopt for a glyph seen before.
  std::optional<UnknownGlyph> DumpUnknownGlyph(const Bitmap& glyph, Colour codeColour);

  // Glyphs dumped by the latest ReadText/ReadPicture.
  const std::vector<UnknownGlyph>& NewUnknownGlyphs() const { return newUnknown_; }

  // Where learning output goes: the folder of the BMP files (default
  // UnknownGlyphFolder(); never created) and the log (default: DebugLog()).
  // The log is borrowed and must outlive the reader.
  void SetLearningOutput(std::filesystem::path folder, DebugLogFile* log);

 private:
  const GlyphTable* table_;
  WindowId window_ = kNoWindow;
  int32_t fontId_ = kLetterFont;
  std::optional<std::filesystem::path> unknownFolder_;
  DebugLogFile* log_ = nullptr;
  std::vector<UnknownGlyph> newUnknown_;
};

}  // namespace vz
