/*
 * Draws the dictionary editor's buttons, each as a vertical strip of three equal frames.
 * DrawEditorStrips supplies a Content callback for the symbol or caption, Strip runs DrawFrame
 * once per frame state and stacks the results, and DrawFrame paints the body before calling back,
 * so the content lies on top.
 */
#include <functional>

#include "tools/artgen/Artwork.h"
#include "tools/artgen/Theme.h"

namespace vz::art {
namespace {

using namespace theme;

// Frame order of every strip: normal, pressed, hover.
enum class Frame { kNormal, kPressed, kHover };

using Content = std::function<void(Canvas&, float cx, float cy, Rgba colour)>;

Canvas DrawFrame(int w, int h, Rgba top, Rgba bottom, Rgba ink, float radius, Frame frame, const Content& content) {
  Canvas c(w, h, kDialogGrey);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  if (frame == Frame::kHover) {
    top = Lighter(top, 0.18f);
    bottom = Lighter(bottom, 0.12f);
  } else if (frame == Frame::kPressed) {
    // A pressed button swaps its gradient, dark end up; t saves the old top, which the next line
    // overwrites.
    const Rgba t = top;
    top = Darker(bottom, 0.1f);
    bottom = Darker(t, 0.05f);
  }
  // Filled after the colour changes, so the rim follows the frame; the body, inset by one pixel,
  // leaves it visible.
  c.FillRoundRect(0, 0, fw, fh, radius, Solid(Darker(bottom, 0.45f)));
  c.FillRoundRect(1, 1, fw - 1, fh - 1, radius - 1, VerticalGradient(1, top, fh - 1, bottom));
  if (frame != Frame::kPressed) {
    c.FillRoundRect(1.5f, 1.2f, fw - 1.5f, fh * 0.5f, radius - 1.5f,
                    VerticalGradient(1, WithAlpha(kWhite, 0.35f), fh * 0.5f, WithAlpha(kWhite, 0.05f)));
  }
  if (frame == Frame::kHover) c.StrokeRoundRect(0, 0, fw, fh, radius, 1.2f, Solid(Hex(0xD99A12)));
  const float shift = frame == Frame::kPressed ? 1.0f : 0.0f;
  // For a 23 by 21 button the centre is (11.5, 10), and pressing moves it to (12, 11).
  content(c, fw / 2 + shift * 0.5f, (fh - 1) / 2 + shift, ink);
  return c;
}

Picture Strip(int id, const char* what, int w, int h, Rgba top, Rgba bottom, Rgba ink, float radius,
              const Content& content) {
  Canvas strip(w, h * 3);
  // This order fixes the offsets: at height 21, normal starts at 0, pressed at 21 and hover at 42.
  const Frame frames[] = {Frame::kNormal, Frame::kPressed, Frame::kHover};
  for (int i = 0; i < 3; ++i) strip.Draw(DrawFrame(w, h, top, bottom, ink, radius, frames[i], content), 0, i * h);
  return {id, what, strip.ToBitmap()};
}

}  // namespace

std::vector<Picture> DrawEditorStrips(const Fonts& fonts) {
  const Content plus = [](Canvas& c, float cx, float cy, Rgba ink) {
    // The faint bar sits one pixel below the ink and reads as its shadow.
    c.FillRoundRect(cx - 5.5f, cy - 1.5f, cx + 5.5f, cy + 1.5f, 0.8f, Solid(WithAlpha(Hex(0x000000), 0.25f)));
    c.FillRoundRect(cx - 5.5f, cy - 1.5f - 1, cx + 5.5f, cy + 1.5f - 1, 0.8f, Solid(ink));
    c.FillRoundRect(cx - 1.5f, cy - 5.5f - 1, cx + 1.5f, cy + 5.5f - 1, 0.8f, Solid(ink));
  };
  const Content minus = [](Canvas& c, float cx, float cy, Rgba ink) {
    c.FillRoundRect(cx - 5.5f, cy - 1.5f, cx + 5.5f, cy + 1.5f, 0.8f, Solid(WithAlpha(Hex(0x000000), 0.25f)));
    c.FillRoundRect(cx - 5.5f, cy - 1.5f - 1, cx + 5.5f, cy + 1.5f - 1, 0.8f, Solid(ink));
  };
  // The callback holds this pointer, which stays valid because Strip finishes with it before this
  // function returns.
  const FontFace* font = &fonts.sans;
  const Content browse = [font](Canvas& c, float cx, float cy, Rgba ink) {
    font->DrawCentred(c, cx, cy, "Browse...", 9, ink);
  };
  std::vector<Picture> strips;
  strips.push_back(Strip(175, "dictionary editor: Add (normal, pressed, hover)", 23, 21, Hex(0x7BD36B), Hex(0x2F8A36),
                         kWhite, 5, plus));
  strips.push_back(Strip(176, "dictionary editor: choose file (normal, pressed, hover)", 59, 13, Hex(0xF7E2B4),
                         Hex(0xC99151), kInk, 3, browse));
  strips.push_back(Strip(177, "dictionary editor: Remove (normal, pressed, hover)", 23, 21, Hex(0xF08A6A),
                         Hex(0xB8392A), kWhite, 5, minus));
  return strips;
}

}  // namespace vz::art
