#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "recog/GlyphShape.h"

namespace vz {

// Font ids: the sections of a glyph table.
constexpr int32_t kDigitFont = 2001;
constexpr int32_t kLetterFont = 2004;
// Closes a section where the next record would start.
constexpr int32_t kSectionEnd = 2000;
// Acceptance threshold, in percent, of the built-in sections.
constexpr int32_t kDefaultThreshold = 75;

// The learned glyph shapes the reader compares with, as one flat list of
// signed 32-bit entries. Each section is: font id, acceptance threshold in
// percent, a reserved 0, the records, kSectionEnd. A record is a glyph's
// run-length rows (see GlyphShape.h) closed by its character code: -9999 for
// '0', -1 to -9 for '1' to '9', and -c for any other character c (c >= 10).
//
// A table is validated and decoded once when made and is immutable after;
// thread-safe for concurrent reads.
class GlyphTable {
 public:
  struct Record {
    GlyphShape shape;
    char character = '.';
  };
  struct Section {
    int32_t fontId = 0;
    int32_t threshold = kDefaultThreshold;
    std::vector<Record> records;  // in table order
  };

  // The table built into the program.
  static const GlyphTable& BuiltIn();

  // Empty when the entries do not follow the layout above: a section cut
  // short, a record without rows closed by 0, a run that is not positive, a
  // character code outside -9999, -1..-255.
  static std::optional<GlyphTable> FromEntries(std::vector<int32_t> entries);

  // The same from text: integers separated by commas and white space, as the
  // learning mode prints them; "//" and "#" start a comment to the end of
  // the line. Empty on anything else or on an invalid layout.
  static std::optional<GlyphTable> FromText(std::string_view text);

  // The section of a font id, null when the table has none.
  const Section* FindSection(int32_t fontId) const;
  const std::vector<Section>& Sections() const { return sections_; }
  std::span<const int32_t> Entries() const { return entries_; }

  // The character a record's closing code stands for, nullopt if the code is
  // not one; and the code that stands for a character.
  static std::optional<char> CharacterOfCode(int32_t code);
  static int32_t CodeOfCharacter(char c);

 private:
  GlyphTable() = default;

  std::vector<int32_t> entries_;
  std::vector<Section> sections_;
};

}  // namespace vz
