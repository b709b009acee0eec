/*
 * Builds the icons as canvases from filled shapes, each laid over the last, so the order of calls
 * decides what stays visible. DrawAppIcon scales one design to the requested size and switches to
 * a simpler one below 24 pixels; the browse and play icons use fixed coordinates on a 16 by 16
 * canvas.
 */
#include <algorithm>

#include "tools/artgen/Artwork.h"
#include "tools/artgen/Theme.h"

namespace vz::art {

using namespace theme;

Canvas DrawAppIcon(int size, const Fonts& fonts) {
  Canvas c(size, size);
  const float k = size / 64.0f;  // designed on a 64-pixel grid
  // At 16, k is 0.25 and scaled edges would fall between pixels, such as 13 * k = 3.25, so small
  // icons take fixed numbers instead.
  const bool small = size < 24;
  const float inset = small ? 0.5f : 2 * k;
  const float r = small ? 3.0f : 12 * k;
  // Green felt square.
  c.FillRoundRect(inset, inset + (small ? 0 : k), size - inset, size - inset + (small ? 0 : k), r,
                  Solid(WithAlpha(Hex(0x000000), small ? 0 : 0.35f)));
  c.FillRoundRect(inset, inset, size - inset, size - inset, r, Solid(Hex(0x123A1E)));
  // The inset is at least one pixel, so the dark outline survives when k is below 1.
  c.FillRoundRect(inset + std::max(1.0f, k), inset + std::max(1.0f, k), size - inset - std::max(1.0f, k),
                  size - inset - std::max(1.0f, k), r - 1,
                  VerticalGradient(inset, Hex(0x4A9A58), size - inset, Hex(0x1E5A2E)));
  // A wooden letter tile.
  const float tx0 = small ? 3 : 13 * k, ty0 = small ? 2.5f : 9 * k;
  const float tx1 = small ? size - 3.0f : 51 * k, ty1 = small ? size - 3.5f : 47 * k;
  const float tr = small ? 2 : 6 * k;
  if (!small) c.FillRoundRect(tx0, ty0 + 2 * k, tx1, ty1 + 2 * k, tr, Solid(WithAlpha(Hex(0x000000), 0.4f)));
  c.FillRoundRect(tx0, ty0, tx1, ty1, tr, Solid(kWoodDark));
  const float b = std::max(1.0f, k);
  c.FillRoundRect(tx0 + b, ty0 + b, tx1 - b, ty1 - b, tr - b * 0.5f, VerticalGradient(ty0, kWoodLight, ty1, kWood));
  // The product is truncated: at 40, k is 0.625 and 17.5 becomes 17.
  const int letterSize = small ? 11 : static_cast<int>(28 * k);
  fonts.bold.DrawCentred(c, (tx0 + tx1) / 2, (ty0 + ty1) / 2, "Z", letterSize, kInk);
  if (!small) {
    // The assistant's pointer, clicking the tile.
    const float px = 38 * k, py = 33 * k, s = 24 * k;
    const PointF arrow[] = {{px, py},
                            {px, py + s * 0.8f},
                            {px + s * 0.22f, py + s * 0.62f},
                            {px + s * 0.37f, py + s * 0.95f},
                            {px + s * 0.52f, py + s * 0.88f},
                            {px + s * 0.38f, py + s * 0.56f},
                            {px + s * 0.64f, py + s * 0.55f}};
    // The pointer gets its own canvas so that the shadow takes the shape of the arrow alone.
    // Offsets truncate: at 32 they are (0, 1).
    Canvas pointer(size, size);
    pointer.FillPolygon(arrow, Solid(Hex(0x1A1A1A)));
    c.DrawShadow(pointer, static_cast<int>(k), static_cast<int>(2 * k), WithAlpha(Hex(0x000000), 0.45f),
                 static_cast<int>(std::max(1.0f, k)));
    c.Draw(pointer, 0, 0);
    // White inside a dark outline, as pointers are drawn.
    const float in = 2.2f * k;
    // The same seven corners in the same order, each pulled inwards by multiples of in, so a
    // change to arrow must be repeated here.
    const PointF inner[] = {{px + in * 0.7f, py + in * 2.0f},
                            {px + in * 0.7f, py + s * 0.8f - in * 1.6f},
                            {px + s * 0.22f + in * 0.1f, py + s * 0.62f - in * 0.9f},
                            {px + s * 0.37f + in * 0.35f, py + s * 0.95f - in * 1.2f},
                            {px + s * 0.52f - in * 0.9f, py + s * 0.88f - in * 0.6f},
                            {px + s * 0.38f - in * 0.2f, py + s * 0.56f - in * 0.8f},
                            {px + s * 0.64f - in * 1.9f, py + s * 0.55f - in * 0.6f}};
    c.FillPolygon(inner, Solid(Hex(0xFDFDFD)));
  }
  return c;
}

Canvas DrawBrowseIcon() {
  // An open folder: browse for a sound file.
  Canvas c(16, 16);
  c.FillRoundRect(1, 3, 7, 6, 1, Solid(Hex(0xB5802F)));
  c.FillRoundRect(1, 4, 15, 14, 1.2f, Solid(Hex(0x9A6A24)));
  c.FillRoundRect(2, 5, 14, 13, 0.8f, VerticalGradient(5, Hex(0xF4D58A), 13, Hex(0xE0AE4E)));
  // The top edge lies further right than the bottom, which makes the flap lean open; the smaller
  // face drawn over it leaves a dark outline.
  const PointF flap[] = {{3.5f, 7.5f}, {15.5f, 7.5f}, {13.5f, 14}, {1, 14}};
  c.FillPolygon(flap, Solid(Hex(0x9A6A24)));
  const PointF flapFace[] = {{4.2f, 8.4f}, {14.3f, 8.4f}, {12.8f, 13.1f}, {2.2f, 13.1f}};
  c.FillPolygon(flapFace, VerticalGradient(8, Hex(0xFBE3A4), 13, Hex(0xEDBE5E)));
  return c;
}

Canvas DrawPlayIcon() {
  // A green play button: try the sound.
  Canvas c(16, 16);
  // Radii of 7.3 and 6.3 leave a dark ring one pixel wide.
  c.FillEllipse(8, 8, 7.3f, 7.3f, Solid(Hex(0x1F6A2C)));
  c.FillEllipse(8, 8, 6.3f, 6.3f, VerticalGradient(1.5f, Hex(0x7BD36B), 14.5f, Hex(0x2F8A36)));
  // The corners average to (8, 8), so the triangle balances on the disc's centre though its box
  // lies to the right.
  const PointF tri[] = {{6.2f, 4.6f}, {11.6f, 8}, {6.2f, 11.4f}};
  c.FillPolygon(tri, Solid(Hex(0xFFFFFF)));
  return c;
}

}  // namespace vz::art
