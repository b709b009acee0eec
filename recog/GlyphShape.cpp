/*
 * Turns glyph pictures and run-length records into rows of ink intervals, and scores two such
 * shapes by the ink they share. FromPicture and FromRuns both build a shape row by row through
 * AddRow, which keeps the row index and the ink total in step with the intervals. Score works from
 * those intervals and totals alone, while RunText turns a shape back into text.
 */
#include "recog/GlyphShape.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace vz {

namespace {

// A pixel's bytes as one little-endian word, 0x00RRGGBB; the unused byte is
// masked so that only the colour decides.
uint32_t PixelKey(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v & 0x00FFFFFFu;
}

// Same layout as PixelKey, red in bits 16 to 23 and blue lowest, so the two compare directly.
uint32_t ColourKey(Colour c) {
  return (static_cast<uint32_t>(RedOf(c)) << 16) | (static_cast<uint32_t>(GreenOf(c)) << 8) | BlueOf(c);
}

}  // namespace

// rowStarts_ begins with a 0, so pushing the new size of ink_ both closes this row and opens the
// next; a row without ink repeats the last value.
void GlyphShape::AddRow(std::span<const Interval> ink, int64_t width) {
  for (const Interval& iv : ink) {
    ink_.push_back(iv);
    inkTotal_ += iv.end - iv.begin;
  }
  rowStarts_.push_back(static_cast<uint32_t>(ink_.size()));
  rowWidths_.push_back(width);
}

GlyphShape GlyphShape::FromPicture(const Bitmap& picture, Colour codeColour) {
  GlyphShape shape;
  const uint32_t background = ColourKey(codeColour);
  const int width = picture.Width();
  std::vector<Interval> row;
  for (int y = 0; y < picture.Height(); ++y) {
    row.clear();
    const uint8_t* p = picture.Row(y);
    int x = 0;
    while (x < width) {
      while (x < width && PixelKey(p + std::ptrdiff_t{x} * Bitmap::kBytesPerPixel) == background) ++x;
      if (x == width) break;
      const int begin = x;
      while (x < width && PixelKey(p + std::ptrdiff_t{x} * Bitmap::kBytesPerPixel) != background) ++x;
      row.push_back({begin, x});
    }
    shape.AddRow(row, width);
  }
  return shape;
}

std::optional<GlyphShape> GlyphShape::FromRuns(std::span<const int32_t> runs) {
  GlyphShape shape;
  std::vector<Interval> row;
  int64_t column = 0;
  bool ink = false;  // every row starts with a background run
  for (const int32_t run : runs) {
    if (run == kRowEnd) {
      shape.AddRow(row, column);
      row.clear();
      column = 0;
      ink = false;
      continue;
    }
    if (run < 0) return std::nullopt;
    // With 1,7,1,0 the first 1 is background, the 7 adds the interval from 1 to 8, and the last 1
    // only widens the row to 9.
    if (ink) row.push_back({column, column + run});
    column += run;
    ink = !ink;
  }
  if (!runs.empty() && runs.back() != kRowEnd) return std::nullopt;
  return shape;
}

std::span<const GlyphShape::Interval> GlyphShape::Row(int row) const {
  return std::span<const Interval>(ink_).subspan(rowStarts_[row], rowStarts_[row + 1] - rowStarts_[row]);
}

std::string GlyphShape::RunText() const {
  std::string text = ",";
  const int rows = RowCount();
  for (int r = 0; r < rows; ++r) {
    int64_t column = 0;
    for (const Interval& iv : Row(r)) {
      text += std::to_string(iv.begin - column) + ",";
      text += std::to_string(iv.end - iv.begin) + ",";
      column = iv.end;
    }
    // A row that ends in ink gets no closing background run, since a run of 0 would read as a row
    // end.
    if (rowWidths_[r] > column) text += std::to_string(rowWidths_[r] - column) + ",";
    text += r + 1 < rows ? "0," : "0,-1";
  }
  if (rows == 0) text += "-1";
  return text;
}

int GlyphShape::Score(const GlyphShape& a, const GlyphShape& b) {
  const int64_t most = std::max(a.inkTotal_, b.inkTotal_);
  if (most == 0) return 0;
  int64_t overlap = 0;
  const int rows = std::min(a.RowCount(), b.RowCount());
  for (int r = 0; r < rows; ++r) {
    const Interval* i = a.ink_.data() + a.rowStarts_[r];
    const Interval* const iEnd = a.ink_.data() + a.rowStarts_[r + 1];
    const Interval* j = b.ink_.data() + b.rowStarts_[r];
    const Interval* const jEnd = b.ink_.data() + b.rowStarts_[r + 1];
    while (i != iEnd && j != jEnd) {
      const int64_t lo = std::max(i->begin, j->begin);
      const int64_t hi = std::min(i->end, j->end);
      if (hi > lo) overlap += hi - lo;
      // The interval that ends first can't meet anything further right, so it is the one to leave;
      // [1, 8) and [3, 10) share 5 columns.
      if (i->end < j->end) {
        ++i;
      } else {
        ++j;
      }
    }
  }
  return ScoreOf(overlap, a.inkTotal_, b.inkTotal_);
}

int GlyphShape::ScoreOf(int64_t overlap, int64_t inkA, int64_t inkB) {
  const int64_t most = std::max(inkA, inkB);
  if (most == 0) return 0;
  // Single precision on purpose: the learned thresholds were tuned on it.
  const float share = static_cast<float>(overlap) / static_cast<float>(most);
  // Truncated, not rounded: an overlap of 5 with totals of 7 and 7 gives 71.
  return static_cast<int>(share * 100.0f);
}

}  // namespace vz
