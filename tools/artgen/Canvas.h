#pragma once

#include <functional>
#include <span>
#include <vector>

#include "platform/Bitmap.h"

namespace vz::art {

// A straight (not premultiplied) colour with components in 0..1.
struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};

constexpr Rgba Hex(unsigned rgb, float alpha = 1.0f) {
  return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}
Rgba Mix(Rgba a, Rgba b, float t);
Rgba WithAlpha(Rgba c, float alpha);
Rgba Lighter(Rgba c, float amount);  // towards white
Rgba Darker(Rgba c, float amount);   // towards black
Rgba Greyed(Rgba c, float amount);   // towards its own luminance

struct PointF {
  float x = 0, y = 0;
};

// The colour of a shape at a point in canvas coordinates (pixel centres at
// .5), so gradients follow the shape wherever it is drawn.
using Paint = std::function<Rgba(float x, float y)>;
Paint Solid(Rgba c);
Paint VerticalGradient(float y0, Rgba top, float y1, Rgba bottom);

// A floating-point RGBA drawing surface with anti-aliased shapes, composited
// "source over". Everything the generator draws goes through one of these
// and is turned into a vz::Bitmap (or RGBA rows for PNG) at the end.
// Not thread-safe; shapes outside the canvas are clipped.
class Canvas {
 public:
  Canvas(int width, int height, Rgba fill = {0, 0, 0, 0});

  int Width() const { return width_; }
  int Height() const { return height_; }
  Rgba At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  void Set(int x, int y, Rgba c) { pixels_[static_cast<size_t>(y) * width_ + x] = c; }

  // Source-over of c scaled by coverage (0..1) at one pixel.
  void Blend(int x, int y, Rgba c, float coverage);

  void Fill(const Paint& paint);
  void FillRoundRect(float x0, float y0, float x1, float y1, float radius, const Paint& paint);
  // A ring of the given width lying just inside the rounded rectangle.
  void StrokeRoundRect(float x0, float y0, float x1, float y1, float radius, float width, const Paint& paint);
  void FillEllipse(float cx, float cy, float rx, float ry, const Paint& paint);
  // Even-odd fill, 4 x 4 samples per pixel.
  void FillPolygon(std::span<const PointF> points, const Paint& paint);
  void StrokeLine(PointF a, PointF b, float width, const Paint& paint);

  // Composites another canvas with its top-left at (x, y).
  void Draw(const Canvas& source, int x, int y, float opacity = 1.0f);
  // A soft shadow of the source's alpha, offset and blurred.
  void DrawShadow(const Canvas& source, int x, int y, Rgba colour, int blurRadius);
  Canvas Crop(int x, int y, int width, int height) const;
  // Nearest-neighbour enlargement, for the contact sheet.
  Canvas Scaled(int factor) const;

  // Flattened over an opaque background colour.
  Bitmap ToBitmap(Rgba background = {1, 1, 1, 1}) const;
  // Flattened over `background`, then every pixel the drawing left fully
  // transparent becomes pure white: the program draws these pictures with
  // white as the transparent colour, and the anti-aliased edges blend into
  // the background they are meant to be seen on.
  Bitmap ToTransparentWhiteBitmap(Rgba background) const;
  // 8-bit RGBA rows, top-down, for PNG.
  std::vector<uint8_t> ToRgba8() const;
  static Canvas FromBitmap(const Bitmap& bitmap);

 private:
  template <typename Coverage>
  void FillCoverage(float x0, float y0, float x1, float y1, const Paint& paint, Coverage coverage);

  int width_;
  int height_;
  std::vector<Rgba> pixels_;
};

}  // namespace vz::art
