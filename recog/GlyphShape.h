#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Colour.h"

namespace vz {

// Run-length codes shared by glyph table records and glyphs cut from the
// screen: each row is a list of run lengths (background, ink, background,
// ...) closed by kRowEnd; a screen glyph ends with kGlyphEnd, a table record
// with its (negative) character code.
constexpr int32_t kRowEnd = 0;
constexpr int32_t kGlyphEnd = -1;

// One glyph as rows of ink intervals, the form the reader compares: laying
// two shapes on each other by their top-left corners, the overlap of a row
// is the common length of the two rows' ink intervals.
//
// A value type; immutable once made. Thread-safe for concurrent reads.
class GlyphShape {
 public:
  struct Interval {
    int64_t begin = 0;  // first ink column
    int64_t end = 0;    // one past the last ink column
  };

  GlyphShape() = default;

  // Encodes a picture: pixels equal to `codeColour` are background, every
  // other pixel is ink. Rows are expected to begin and end with background
  // (the reader always cuts one empty column on each side); the text form of
  // a picture without those margins is not a valid table record.
  static GlyphShape FromPicture(const Bitmap& picture, Colour codeColour);

  // Decodes the rows of one table record: `runs` holds run lengths and row
  // ends only, without the closing character code. Empty when a run is not
  // positive or the last row is not closed.
  static std::optional<GlyphShape> FromRuns(std::span<const int32_t> runs);

  int RowCount() const { return static_cast<int>(rowStarts_.size()) - 1; }
  int64_t InkTotal() const { return inkTotal_; }
  // The ink intervals of row `row`, left to right.
  std::span<const Interval> Row(int row) const;

  // The learning-mode text: "," then every run and row end followed by a
  // comma, the last row's end followed by -1 instead: ",1,7,1,0,...,0,-1".
  // Appending a record to a table is a matter of replacing the -1 by the
  // character's code.
  std::string RunText() const;

  // Percentage of shared ink: trunc(overlap / max(inkA, inkB) * 100) in
  // single precision, 0 when neither has ink. Rows are paired from the top;
  // rows and ink that only one side has count toward its total alone.
  static int Score(const GlyphShape& a, const GlyphShape& b);
  // The score formula alone; with overlap = min(inkA, inkB) it bounds every
  // score two shapes of those totals can reach.
  static int ScoreOf(int64_t overlap, int64_t inkA, int64_t inkB);

 private:
  void AddRow(std::span<const Interval> ink, int64_t width);

  // rowStarts_[r] .. rowStarts_[r + 1] index row r's intervals in ink_.
  std::vector<uint32_t> rowStarts_{0};
  std::vector<Interval> ink_;
  // Full row lengths (background included), kept for the text form.
  std::vector<int64_t> rowWidths_;
  int64_t inkTotal_ = 0;
};

}  // namespace vz
