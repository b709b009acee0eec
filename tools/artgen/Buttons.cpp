/*
 * Draws the dialog's push buttons and returns them as numbered bitmaps. A table pairs a caption, a
 * colour style and a symbol function with a place on the skin and four picture numbers. For each
 * row the skin under the button is cropped once, then DrawButton paints a copy of that crop per
 * state, deriving the hover, pressed and disabled looks from the row's one style.
 */
#include <cmath>
#include <functional>
#include <string>

#include "tools/artgen/Artwork.h"
#include "tools/artgen/Theme.h"

namespace vz::art {
namespace {

using namespace theme;

// The order is relied on: DrawButtons casts 0 to 3 to this type and uses the same index for the
// picture numbers and the state names.
enum class State { kNormal, kHover, kPressed, kDisabled };

// Colours of the normal state. The top and bottom are the ends of the face gradient, and the rim
// is a darkened bottom.
struct Style {
  Rgba top;
  Rgba bottom;
  Rgba text;
  Rgba textShadow;
};

constexpr Style kGo{Hex(0x7BD36B), Hex(0x2F8A36), Hex(0xFFFFFF), Hex(0x1A4D1E, 0.7f)};
constexpr Style kStop{Hex(0xF08A6A), Hex(0xB8392A), Hex(0xFFFFFF), Hex(0x5E1A10, 0.7f)};
constexpr Style kWoodStyle{Hex(0xF7E2B4), Hex(0xC99151), Hex(0x3A2313), Hex(0xFFF4DA, 0.6f)};
constexpr Style kSlate{Hex(0x5E8C6A), Hex(0x2D5238), Hex(0xF6EBD2), Hex(0x0E2415, 0.7f)};

// A small symbol drawn in a box of the given size at (x, y).
using Symbol = std::function<void(Canvas&, float x, float y, float size, Rgba colour)>;

void PlaySymbol(Canvas& c, float x, float y, float s, Rgba col) {
  const PointF tri[] = {{x + s * 0.15f, y}, {x + s * 0.95f, y + s / 2}, {x + s * 0.15f, y + s}};
  c.FillPolygon(tri, Solid(col));
}

void StopSymbol(Canvas& c, float x, float y, float s, Rgba col) {
  c.FillRoundRect(x + s * 0.1f, y + s * 0.1f, x + s * 0.9f, y + s * 0.9f, 1.5f, Solid(col));
}

void BulbSymbol(Canvas& c, float x, float y, float s, Rgba col) {
  c.FillEllipse(x + s / 2, y + s * 0.38f, s * 0.36f, s * 0.38f, Solid(col));
  c.FillRoundRect(x + s * 0.32f, y + s * 0.6f, x + s * 0.68f, y + s * 0.78f, 1, Solid(col));
  c.FillRoundRect(x + s * 0.36f, y + s * 0.82f, x + s * 0.64f, y + s * 0.98f, 1.5f, Solid(col));
}

void PointerSymbol(Canvas& c, float x, float y, float s, Rgba col) {
  // A mouse pointer: the bot's click.
  // clang-format off
  const PointF arrow[] = {{x + s * 0.2f, y},          {x + s * 0.2f, y + s * 0.8f}, {x + s * 0.4f, y + s * 0.62f},
                          {x + s * 0.55f, y + s},     {x + s * 0.7f, y + s * 0.93f}, {x + s * 0.56f, y + s * 0.57f},
                          {x + s * 0.82f, y + s * 0.55f}};
  // clang-format on
  c.FillPolygon(arrow, Solid(col));
}

// Y grows downwards, so the upward chevron has its tip at 0.2 of the box and its ends at 0.72. The
// downward one mirrors that with 0.8 and 0.28.
void ChevronSymbol(Canvas& c, float x, float y, float s, Rgba col, bool up) {
  const float yTip = up ? y + s * 0.2f : y + s * 0.8f;
  const float yEnds = up ? y + s * 0.72f : y + s * 0.28f;
  c.StrokeLine({x + s * 0.12f, yEnds}, {x + s / 2, yTip}, 2.2f, Solid(col));
  c.StrokeLine({x + s / 2, yTip}, {x + s * 0.88f, yEnds}, 2.2f, Solid(col));
}

struct ButtonDesign {
  std::string caption;
  Style style;
  Symbol symbol;
};

Canvas DrawButton(const Canvas& background, const ButtonDesign& design, State state, const FontFace& font) {
  // The button takes its size from this copy, and the pixels outside the rounded shape stay as the
  // background had them.
  Canvas c = background;
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  Style st = design.style;
  float textAlpha = 1;
  if (state == State::kHover) {
    st.top = Lighter(st.top, 0.18f);
    st.bottom = Lighter(st.bottom, 0.12f);
  } else if (state == State::kPressed) {
    // The pressed face is lit from below by swapping the gradient ends, so the old top must be
    // saved before it is overwritten.
    const Rgba top = st.top;
    st.top = Darker(st.bottom, 0.12f);
    st.bottom = Darker(top, 0.08f);
  } else if (state == State::kDisabled) {
    st.top = Lighter(Greyed(st.top, 0.9f), 0.1f);
    st.bottom = Greyed(st.bottom, 0.9f);
    st.text = Greyed(st.text, 1.0f);
    // Zero alpha also makes the shadow pass further down skip itself, leaving disabled content
    // flat.
    st.textShadow = WithAlpha(st.textShadow, 0);
    textAlpha = 0.55f;
  }
  // The half-pixel inset puts the outline on pixel centres. The bottom stops 1.5 pixels short to
  // leave room for the drop shadow, which reaches h - 0.3.
  const float x0 = 0.5f, y0 = 0.5f, x1 = w - 0.5f, y1 = h - 1.5f, r = 7;
  // Drop shadow on the felt, the rim, then the face.
  if (state != State::kPressed) c.FillRoundRect(x0, y0 + 1.5f, x1, y1 + 1.2f, r, Solid(WithAlpha(Hex(0x000000), 0.4f)));
  // The rim is a full shape in a dark colour. The face, inset by one pixel with a radius one
  // smaller, covers all but a thin ring of it.
  c.FillRoundRect(x0, y0, x1, y1, r, Solid(Darker(st.bottom, 0.45f)));
  c.FillRoundRect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, r - 1, VerticalGradient(y0, st.top, y1, st.bottom));
  if (state != State::kPressed) {
    // Gloss on the upper half and a bright inner edge along the top.
    c.FillRoundRect(x0 + 2, y0 + 2, x1 - 2, y0 + (y1 - y0) * 0.48f, r - 2,
                    VerticalGradient(y0, WithAlpha(kWhite, state == State::kDisabled ? 0.15f : 0.32f), y0 + 14,
                                     WithAlpha(kWhite, 0.05f)));
  } else {
    c.StrokeRoundRect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, r - 1, 2, Solid(WithAlpha(Hex(0x000000), 0.18f)));
  }
  if (state == State::kHover) c.StrokeRoundRect(x0, y0, x1, y1, r, 1.6f, Solid(kGold));

  // Caption and symbol centred together; pressed content sinks one pixel.
  const int pixelSize = 12;
  const float symbolSize = 11, gap = 5;
  const FontFace::Extent e = font.Measure(design.caption, pixelSize);
  // Uses the width of the visible ink, so blank space at the sides of the text does not push the
  // group off centre.
  const float groupWidth = symbolSize + gap + static_cast<float>(e.inkRight - e.inkLeft);
  const float shift = state == State::kPressed ? 1.0f : 0.0f;
  // A pressed button also moves its content half a pixel to the right.
  const float gx = (w - groupWidth) / 2 + shift * 0.5f;
  const float cy = (y0 + y1) / 2 + shift;
  const Rgba textColour = WithAlpha(st.text, textAlpha);
  // Centres the text height on cy. With ascent 9 and descent 3 the baseline lies 3 below the
  // centre, so the text reaches 6 above it and 6 below.
  const int baseline = static_cast<int>(std::lround(cy + (e.ascent - e.descent) / 2.0f));
  // Taking off inkLeft makes the ink, not the text origin, begin one gap after the symbol box.
  const int textX = static_cast<int>(std::lround(gx + symbolSize + gap)) - e.inkLeft;
  if (st.textShadow.a > 0) {
    design.symbol(c, gx, cy - symbolSize / 2 + 1, symbolSize, st.textShadow);
    font.Draw(c, textX, baseline + 1, design.caption, pixelSize, st.textShadow);
  }
  design.symbol(c, gx, cy - symbolSize / 2, symbolSize, textColour);
  font.Draw(c, textX, baseline, design.caption, pixelSize, textColour);
  return c;
}

}  // namespace

// Collapse and Expand share one place on the skin, as do AutoPlay and Stop, so six rows of four
// states give 24 pictures.
std::vector<Picture> DrawButtons(const Canvas& skin, const Fonts& fonts) {
  struct Row {
    Point at;
    ButtonDesign design;
    int normal, hover, pressed, disabled;
    const char* what;
  };
  // clang-format off
  const Row rows[] = {
      {kCollapseAt, {"Collapse", kSlate, [](Canvas& c, float x, float y, float s, Rgba col) { ChevronSymbol(c, x, y, s, col, true); }},
       138, 139, 140, 160, "Collapse, expanded"},
      {kCollapseAt, {"Expand", kSlate, [](Canvas& c, float x, float y, float s, Rgba col) { ChevronSymbol(c, x, y, s, col, false); }},
       141, 142, 143, 161, "Collapse, collapsed (Expand)"},
      {kPlayHintAt, {"Play Hint", kWoodStyle, PointerSymbol}, 144, 145, 146, 162, "Play Hint"},
      {kShowHintAt, {"Show Hint", kWoodStyle, BulbSymbol}, 147, 148, 149, 163, "Show Hint"},
      {kAutoPlayAt, {"AutoPlay", kGo, PlaySymbol}, 150, 151, 152, 164, "AutoPlay, not playing"},
      {kAutoPlayAt, {"Stop", kStop, StopSymbol}, 153, 154, 155, 159, "AutoPlay, playing (Stop)"},
  };
  // clang-format on
  const char* stateNames[] = {"normal", "hover", "pressed", "disabled"};
  std::vector<Picture> out;
  for (const Row& row : rows) {
    // Cropped once per row and never modified: DrawButton works on its own copy, so no state shows
    // traces of the one before.
    const Canvas under = skin.Crop(row.at.x, row.at.y, kButtonSize.width, kButtonSize.height);
    const int ids[] = {row.normal, row.hover, row.pressed, row.disabled};
    for (int s = 0; s < 4; ++s) {
      const Canvas button = DrawButton(under, row.design, static_cast<State>(s), fonts.bold);
      out.push_back({ids[s], std::string(row.what) + ", " + stateNames[s], button.ToBitmap()});
    }
  }
  return out;
}

}  // namespace vz::art
