/*
 * Turns text into pixels with FreeType. Open builds the State that owns the library and face; Walk
 * then renders a string glyph by glyph and hands each bitmap to a visitor, which gathers the
 * extent in Measure and blends pixels in Draw. DrawCentred needs both, measuring first. Even the
 * const methods change the shared face, since Walk sets its pixel size and each load overwrites
 * its glyph slot.
 */
#include "tools/artgen/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <climits>
#include <cmath>

namespace vz::art {

struct FontFace::State {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~State() {
    // The face belongs to the library, so it goes first; the null tests cover a State whose Open
    // failed halfway.
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

FontFace::FontFace(std::unique_ptr<State> state) : state_(std::move(state)) {}
// Defaulted here, where State is complete, because unique_ptr needs the full type to delete it.
FontFace::FontFace(FontFace&&) noexcept = default;
FontFace& FontFace::operator=(FontFace&&) noexcept = default;
FontFace::~FontFace() = default;

std::optional<FontFace> FontFace::Open(const std::filesystem::path& file, std::string* error) {
  auto state = std::make_unique<State>();
  if (FT_Init_FreeType(&state->library) != 0) {
    if (error) *error = "cannot start FreeType";
    return std::nullopt;
  }
  if (FT_New_Face(state->library, file.c_str(), 0, &state->face) != 0) {
    if (error) *error = "cannot read font " + file.string();
    return std::nullopt;
  }
  return FontFace(std::move(state));
}

// Calls visit(bitmap, left, top) for every glyph with its pen position
// relative to the text's start on the baseline.
template <typename Visit>
void FontFace::Walk(std::string_view text, int pixelSize, Visit visit) const {
  FT_Face face = state_->face;
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
  const bool kerning = FT_HAS_KERNING(face);
  FT_UInt previous = 0;
  long pen = 0;  // 26.6
  for (unsigned char ch : text) {
    const FT_UInt index = FT_Get_Char_Index(face, ch);
    // Index 0 is the missing glyph, so neither it nor the start of the text is kerned.
    if (kerning && previous && index) {
      FT_Vector delta;
      FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &delta);
      pen += delta.x;
    }
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) continue;
    const FT_GlyphSlot slot = face->glyph;
    // The pen counts 64ths of a pixel, and adding 32 rounds it: 100 becomes 132 >> 6 = 2.
    visit(slot->bitmap, static_cast<int>((pen + 32) >> 6) + slot->bitmap_left, slot->bitmap_top);
    pen += slot->advance.x;
    previous = index;
  }
  visit(FT_Bitmap{}, static_cast<int>((pen + 32) >> 6), INT_MIN);  // end marker: total advance
}

FontFace::Extent FontFace::Measure(std::string_view text, int pixelSize) const {
  Extent e;
  int left = INT_MAX, right = INT_MIN;
  Walk(text, pixelSize, [&](const FT_Bitmap& bitmap, int x, int top) {
    if (top == INT_MIN) {
      e.width = x;
      return;
    }
    // A space has an advance but no ink, so it leaves the ink box alone; text of spaces only keeps
    // both ink edges at 0.
    if (bitmap.width == 0 || bitmap.rows == 0) return;
    left = std::min(left, x);
    right = std::max(right, x + static_cast<int>(bitmap.width));
    e.ascent = std::max(e.ascent, top);
    // A bitmap of 12 rows with its top 9 above the baseline reaches 3 below.
    e.descent = std::max(e.descent, static_cast<int>(bitmap.rows) - top);
  });
  if (left != INT_MAX) e.inkLeft = left, e.inkRight = right;
  return e;
}

void FontFace::Draw(Canvas& canvas, int x, int baseline, std::string_view text, int pixelSize, Rgba colour) const {
  Walk(text, pixelSize, [&](const FT_Bitmap& bitmap, int gx, int top) {
    if (top == INT_MIN) return;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
      const unsigned char* line = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
      for (unsigned col = 0; col < bitmap.width; ++col) {
        if (line[col])
          canvas.Blend(x + gx + static_cast<int>(col), baseline - top + static_cast<int>(row), colour,
                       line[col] / 255.0f);
      }
    }
  });
}

void FontFace::DrawCentred(Canvas& canvas, float cx, float cy, std::string_view text, int pixelSize,
                           Rgba colour) const {
  const Extent e = Measure(text, pixelSize);
  // Ink from 1 to 11 around cx 50 puts the pen at 44; ascent 8 and descent 2 around cy 20 put the
  // baseline at 23.
  const int x = static_cast<int>(std::lround(cx - (e.inkLeft + e.inkRight) / 2.0f));
  const int baseline = static_cast<int>(std::lround(cy + (e.ascent - e.descent) / 2.0f));
  Draw(canvas, x, baseline, text, pixelSize, colour);
}

}  // namespace vz::art
