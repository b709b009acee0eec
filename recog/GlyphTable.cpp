/*
 * Decodes a flat list of integers into sections of glyph records and maps characters to the codes
 * that close those records. Text and the built-in list both end up in FromEntries, which checks
 * the layout while it decodes, so one bad entry rejects the whole table.
 */
#include "recog/GlyphTable.h"

#include <charconv>
#include <cstddef>

namespace vz {

namespace {

// '0' needs a code of its own, as negating the digit would give 0, the row end.
constexpr int32_t kZeroCode = -9999;

// The shipped shapes, learned from the practice game's fonts by
// scripts/make-references: the digit section, then the letter section.
constexpr int32_t kBuiltInEntries[] = {
#include "recog/BuiltInGlyphs.inc"
};

bool IsSeparator(char c) { return c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::optional<char> GlyphTable::CharacterOfCode(int32_t code) {
  if (code == kZeroCode) return '0';
  if (code >= -9 && code <= -1) return static_cast<char>('0' - code);
  // -65 gives 'A'. Codes -48 to -57 also give digits, though CodeOfCharacter never produces them.
  if (code >= -255 && code <= -10) return static_cast<char>(static_cast<unsigned char>(-code));
  return std::nullopt;
}

int32_t GlyphTable::CodeOfCharacter(char c) {
  if (c == '0') return kZeroCode;
  if (c >= '1' && c <= '9') return -(c - '0');
  // Goes through unsigned char so that a byte above 127 still gives a negative code where char is
  // signed.
  return -static_cast<int32_t>(static_cast<unsigned char>(c));
}

std::optional<GlyphTable> GlyphTable::FromEntries(std::vector<int32_t> entries) {
  GlyphTable table;
  const size_t n = entries.size();
  size_t i = 0;
  while (i < n) {
    if (n - i < 3) return std::nullopt;
    Section section;
    section.fontId = entries[i];
    section.threshold = entries[i + 1];
    i += 3;  // the reserved entry is not read
    for (;;) {
      if (i >= n) return std::nullopt;
      // Tested only where a record would start; further into a record 2000 is an ordinary run
      // length.
      if (entries[i] == kSectionEnd) {
        ++i;
        break;
      }
      // A record: runs and row ends up to the first negative entry.
      const size_t begin = i;
      while (i < n && entries[i] >= 0) ++i;
      if (i >= n) return std::nullopt;
      const std::optional<char> character = CharacterOfCode(entries[i]);
      if (!character || i == begin) return std::nullopt;
      std::optional<GlyphShape> shape =
          GlyphShape::FromRuns(std::span<const int32_t>(entries).subspan(begin, i - begin));
      if (!shape) return std::nullopt;
      section.records.push_back({std::move(*shape), *character});
      ++i;
    }
    table.sections_.push_back(std::move(section));
  }
  table.entries_ = std::move(entries);
  return table;
}

std::optional<GlyphTable> GlyphTable::FromText(std::string_view text) {
  std::vector<int32_t> entries;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (IsSeparator(c)) {
      ++i;
    } else if (c == '#' || text.substr(i, 2) == "//") {
      while (i < text.size() && text[i] != '\n') ++i;
    } else {
      int32_t value = 0;
      const char* first = text.data() + i;
      const char* last = text.data() + text.size();
      const auto [end, ec] = std::from_chars(first, last, value);
      // A single '/' after a number passes here, but the next turn of the loop fails on it unless
      // a second one follows.
      if (ec != std::errc() || (end != last && !IsSeparator(*end) && *end != '#' && *end != '/')) {
        return std::nullopt;
      }
      entries.push_back(value);
      i += static_cast<size_t>(end - first);
    }
  }
  return FromEntries(std::move(entries));
}

const GlyphTable& GlyphTable::BuiltIn() {
  // Built on the first call and shared afterwards; the list must follow the layout, as the result
  // is dereferenced untested.
  static const GlyphTable table =
      *FromEntries(std::vector<int32_t>(std::begin(kBuiltInEntries), std::end(kBuiltInEntries)));
  return table;
}

// With duplicate font ids the first section wins. The pointer leads into this table and must not
// outlive it.
const GlyphTable::Section* GlyphTable::FindSection(int32_t fontId) const {
  for (const Section& s : sections_) {
    if (s.fontId == fontId) return &s;
  }
  return nullptr;
}

}  // namespace vz
