#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/Bitmap.h"
#include "recog/GlyphShape.h"
#include "recog/GlyphTable.h"

namespace vz::test {

// A glyph as rows of run lengths, background first, without row ends.
using Runs = std::vector<std::vector<int32_t>>;

// The digit 7 of the game's score font: 9 wide, 13 rows, 26 ink pixels.
inline Runs Seven() {
  return {{1, 7, 1}, {1, 7, 1}, {7, 1, 1}, {6, 1, 2}, {5, 2, 2}, {5, 1, 3}, {5, 1, 3},
          {4, 1, 4}, {4, 1, 4}, {4, 1, 4}, {3, 1, 5}, {3, 1, 5}, {3, 1, 5}};
}

// The digit 1: 6 wide, 12 rows, 18 ink pixels.
inline Runs One() {
  Runs rows = {{4, 1, 1}, {2, 3, 1}, {1, 4, 1}, {1, 1, 2, 1, 1}};
  for (int i = 0; i < 8; ++i) rows.push_back({4, 1, 1});
  return rows;
}

// The 7 with row `row` replaced, one row more, or its last row missing.
inline Runs SevenWith(int row, std::vector<int32_t> runs) {
  Runs r = Seven();
  r[static_cast<size_t>(row)] = std::move(runs);
  return r;
}
inline Runs SevenPlusRow() {
  Runs r = Seven();
  r.push_back({4, 1, 4});
  return r;
}
inline Runs SevenMinusLastRow() {
  Runs r = Seven();
  r.pop_back();
  return r;
}

// 11 rows of 9 ink pixels (99 in all); the second form has one pixel more.
inline Runs NinetyNine() { return Runs(11, {1, 9, 2}); }
inline Runs NinetyNinePlusOne() {
  Runs r = NinetyNine();
  r[5] = {1, 10, 1};
  return r;
}

// Art magnified `k` times in each direction, as the game's tile font is far
// larger than its digits.
inline std::vector<std::string> Magnified(const std::vector<std::string>& art, int k = 4) {
  std::vector<std::string> out;
  for (const std::string& line : art) {
    std::string wide;
    for (const char c : line) wide.append(static_cast<size_t>(k), c);
    for (int i = 0; i < k; ++i) out.push_back(wide);
  }
  return out;
}

// Letters of the synthetic tile font (7 rows, magnified four times): l, o
// and t; any other letter is a chequer no table knows.
inline std::vector<std::string> LetterArt(char c) {
  switch (c) {
    case 'l': return Magnified({"##", "##", "##", "##", "##", "##", "##"});
    case 'o': return Magnified({".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."});
    case 't': return Magnified({"..#..", "#####", "..#..", "..#..", "..#..", "..#..", "..###"});
    default: return Magnified({"#.#.#", ".#.#.", "#.#.#", ".#.#.", "#.#.#", ".#.#.", "#.#.#"});
  }
}

// Rows drawn as text: '#' is ink, anything else background. A background
// column is added on each side, as the reader cuts glyphs.
inline Runs FromArt(const std::vector<std::string>& art) {
  Runs rows;
  for (const std::string& line : art) {
    const std::string padded = "." + line + ".";
    std::vector<int32_t> runs;
    bool ink = false;
    int32_t length = 0;
    for (const char c : padded) {
      if ((c == '#') != ink) {
        runs.push_back(length);
        length = 0;
        ink = !ink;
      }
      ++length;
    }
    runs.push_back(length);
    rows.push_back(runs);
  }
  return rows;
}

// The record's entries: runs, a 0 after each row, then `code`.
inline std::vector<int32_t> RecordEntries(const Runs& rows, int32_t code) {
  std::vector<int32_t> out;
  for (const auto& row : rows) {
    out.insert(out.end(), row.begin(), row.end());
    out.push_back(kRowEnd);
  }
  out.push_back(code);
  return out;
}

inline GlyphShape Shape(const Runs& rows) {
  std::vector<int32_t> entries = RecordEntries(rows, 0);
  entries.pop_back();
  return *GlyphShape::FromRuns(entries);
}

// The width of a glyph: the runs of its first row.
inline int RunsWidth(const Runs& rows) {
  int width = 0;
  for (const int32_t r : rows.front()) width += r;
  return width;
}

inline Runs LetterRuns(char c) { return FromArt(LetterArt(c)); }

struct FixtureRecord {
  Runs rows;
  char character;
};

// A one-section table for `fontId` with the given records in order.
inline GlyphTable MakeTable(int32_t fontId, const std::vector<FixtureRecord>& records,
                            int32_t threshold = kDefaultThreshold) {
  std::vector<int32_t> entries = {fontId, threshold, 0};
  for (const FixtureRecord& r : records) {
    const std::vector<int32_t> e = RecordEntries(r.rows, GlyphTable::CodeOfCharacter(r.character));
    entries.insert(entries.end(), e.begin(), e.end());
  }
  entries.push_back(kSectionEnd);
  return *GlyphTable::FromEntries(entries);
}

// The tile section with the synthetic letters l, o and t.
inline GlyphTable LetterTable() {
  return MakeTable(kLetterFont, {{LetterRuns('l'), 'l'}, {LetterRuns('o'), 'o'}, {LetterRuns('t'), 't'}});
}

// Paints the ink runs of `rows` with their top-left corner at (x, y).
inline void DrawRuns(Bitmap& picture, const Runs& rows, int x, int y, Colour ink) {
  for (size_t r = 0; r < rows.size(); ++r) {
    int column = x;
    for (size_t i = 0; i < rows[r].size(); ++i) {
      if (i % 2 == 1) {
        for (int k = 0; k < rows[r][i]; ++k) picture.SetPixel(column + k, y + static_cast<int>(r), ink);
      }
      column += rows[r][i];
    }
  }
}

// A picture of the given size in `background`.
inline Bitmap Canvas(int width, int height, Colour background) {
  Bitmap b(width, height);
  b.Fill(background);
  return b;
}

}  // namespace vz::test
