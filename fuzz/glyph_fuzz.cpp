// The letter reader over arbitrary small pictures and glyph tables: reading
// never fails or loops, every character read belongs to a record, scores
// stay within 0..100, and a glyph's learning text decodes to the same shape.
//
// Input layout: width, height, flags, tolerance, step, threshold, the
// picture's pixels (one byte each, picked from a palette near the ink and
// background colours), then the records of a letter section; the same tail
// is also tried as a raw table in entry and text form.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "facts/GameColours.h"
#include "fuzz/Check.h"
#include "fuzz/FuzzBytes.h"
#include "image/DebugLog.h"
#include "platform/Bitmap.h"
#include "recog/GlyphShape.h"
#include "recog/GlyphTable.h"
#include "recog/TextRecog.h"

namespace {

using vz::Bitmap;
using vz::Colour;
using vz::GlyphShape;
using vz::GlyphTable;

constexpr Colour kPaper = vz::MakeColour(255, 255, 255);
constexpr Colour kPalette[] = {
    kPaper, vz::kTileInk, vz::MakeColour(75, 40, 20), vz::MakeColour(250, 255, 250), vz::MakeColour(0, 0, 0), kPaper,
    kPaper, vz::kTileInk};

// Well-formed records from the bytes, so most inputs reach the comparison.
std::vector<int32_t> SectionFrom(FuzzBytes& in, int32_t threshold, std::string& characters) {
  std::vector<int32_t> entries = {vz::kLetterFont, threshold, 0};
  while (!in.Empty() && entries.size() < 4000) {
    const int rows = 1 + in.Next() % 12;
    for (int r = 0; r < rows; ++r) {
      const int runs = 1 + 2 * (in.Next() % 3);
      for (int k = 0; k < runs; ++k) entries.push_back(1 + in.Next() % 10);
      entries.push_back(vz::kRowEnd);
    }
    const char c = static_cast<char>('a' + in.Next() % 26);
    characters += c;
    entries.push_back(GlyphTable::CodeOfCharacter(c));
  }
  entries.push_back(vz::kSectionEnd);
  return entries;
}

void CheckLearningText(const Bitmap& glyph) {
  // Only glyphs with a background column on the left have a valid text.
  for (int y = 0; y < glyph.Height(); ++y) {
    if (glyph.GetPixel(0, y) != kPaper) return;
  }
  const GlyphShape shape = GlyphShape::FromPicture(glyph, kPaper);
  const std::string text = shape.RunText();
  Check(text.size() >= 3 && text.front() == ',' && text.substr(text.size() - 3) == ",-1");
  std::string record = text.substr(0, text.size() - 2) + "-120,2000";
  const auto table = GlyphTable::FromText("2004,75,0" + record);
  Check(table.has_value());
  const GlyphShape& back = table->FindSection(vz::kLetterFont)->records.at(0).shape;
  Check(back.RowCount() == shape.RowCount() && back.InkTotal() == shape.InkTotal());
  Check(GlyphShape::Score(back, shape) == (shape.InkTotal() > 0 ? 100 : 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes in(data, size);
  const int width = 1 + in.Next() % 40;
  const int height = 1 + in.Next() % 40;
  const uint8_t flags = in.Next();
  const int tolerance = in.Next() % 32;
  const int step = static_cast<int>(in.Next()) - 128;  // any signed step, backwards ones too
  const int32_t threshold = in.Next() % 110;

  Bitmap picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) picture.SetPixel(x, y, kPalette[in.Next() % 8]);
  }

  // The tail as raw input to both table readers: refused or accepted, never more.
  {
    const std::string_view rest = in.RestText();
    GlyphTable::FromText(rest);
    std::vector<int32_t> raw;
    for (size_t i = 0; i + 1 < rest.size(); i += 2) {
      raw.push_back(static_cast<int16_t>(static_cast<uint8_t>(rest[i]) | (static_cast<uint8_t>(rest[i + 1]) << 8)));
    }
    GlyphTable::FromEntries(raw);
  }

  std::string characters;
  const auto table = GlyphTable::FromEntries(SectionFrom(in, threshold, characters));
  Check(table.has_value());
  const auto& records = table->FindSection(vz::kLetterFont)->records;

  vz::TextRecog reader(*table);
  reader.Setup(vz::kNoWindow, vz::kLetterFont);
  // Learning output goes nowhere: neither folder exists.
  static vz::DebugLogFile log("/nonexistent-vz-glyph-fuzz/DebugLog.txt");
  reader.SetLearningOutput("/nonexistent-vz-glyph-fuzz", &log);
  const bool learn = flags & 1;
  const std::string text =
      reader.ReadPicture(picture, vz::kTileInk, kPaper, learn, tolerance, step, flags & 2, flags & 4);
  Check(static_cast<int>(text.size()) <= width / 2);
  for (const char c : text) Check(c == '.' || characters.find(c) != std::string::npos);
  for (const vz::UnknownGlyph& g : reader.NewUnknownGlyphs()) Check(!g.saved && g.runText.front() == ',');

  const GlyphShape glyph = GlyphShape::FromPicture(picture, kPaper);
  for (const GlyphTable::Record& r : records) {
    const int score = GlyphShape::Score(r.shape, glyph);
    Check(score >= 0 && score <= 100 && score == GlyphShape::Score(glyph, r.shape));
  }
  const char best = reader.ClassifyGlyph(glyph, learn);
  Check(best == '.' || characters.find(best) != std::string::npos);
  CheckLearningText(picture);

  const auto start = vz::TextRecog::FindGlyphStart(picture, flags >> 3, vz::kTileInk);
  if (start) Check(*start >= 0 && *start + 1 < width);
  return 0;
}
