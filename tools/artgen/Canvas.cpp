#include "tools/artgen/Canvas.h"

#include <algorithm>
#include <cmath>

namespace vz::art {
namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

// Signed distance from p to a rounded box (negative inside).
float RoundBoxDistance(float px, float py, float x0, float y0, float x1, float y1, float r) {
  const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  // Half extents of the box shrunk by r; the distance to that inner box, less r, gives the rounded
  // outline. For a box from 0 to 10 with r = 2, both are 3: the point (10, 5) gives q = (2, -3)
  // and distance 0, the centre gives -3 - 2 = -5.
  const float hx = (x1 - x0) / 2 - r, hy = (y1 - y0) / 2 - r;
  const float qx = std::fabs(px - cx) - hx, qy = std::fabs(py - cy) - hy;
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

}  // namespace

// Alpha is interpolated as well, which is why Lighter, Darker and Greyed pass c.a in the target
// colour to keep it unchanged. t is not clamped here.
Rgba Mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Rgba WithAlpha(Rgba c, float alpha) { return {c.r, c.g, c.b, alpha}; }
Rgba Lighter(Rgba c, float amount) { return Mix(c, {1, 1, 1, c.a}, amount); }
Rgba Darker(Rgba c, float amount) { return Mix(c, {0, 0, 0, c.a}, amount); }
Rgba Greyed(Rgba c, float amount) {
  const float y = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
  return Mix(c, {y, y, y, c.a}, amount);
}

Paint Solid(Rgba c) {
  return [c](float, float) { return c; };
}
// Points above y0 get the top colour and points below y1 the bottom one. The two must differ,
// since their difference is the divisor.
Paint VerticalGradient(float y0, Rgba top, float y1, Rgba bottom) {
  return [=](float, float y) { return Mix(top, bottom, Clamp01((y - y0) / (y1 - y0))); };
}

// Negative sizes become zero. The pixel count reads width_ and height_, so these must stay
// declared before pixels_.
Canvas::Canvas(int width, int height, Rgba fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), pixels_(static_cast<size_t>(width_) * height_, fill) {}

void Canvas::Blend(int x, int y, Rgba c, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const float sa = Clamp01(c.a * coverage);
  if (sa <= 0) return;
  Rgba& d = pixels_[static_cast<size_t>(y) * width_ + x];
  // Colours are stored unmultiplied, so the weighted sum is divided by the resulting alpha. White
  // at half coverage over opaque black gives 0.5 grey with alpha 1; over a transparent pixel it
  // stays pure white with alpha 0.5, with no dark fringe.
  const float oa = sa + d.a * (1 - sa);
  if (oa <= 0) return;
  d.r = (c.r * sa + d.r * d.a * (1 - sa)) / oa;
  d.g = (c.g * sa + d.g * d.a * (1 - sa)) / oa;
  d.b = (c.b * sa + d.b * d.a * (1 - sa)) / oa;
  d.a = oa;
}

template <typename Coverage>
void Canvas::FillCoverage(float x0, float y0, float x1, float y1, const Paint& paint, Coverage coverage) {
  // The bounds grow by a pixel on each side so the soft edge is not cut off, and are then clipped
  // to the canvas.
  const int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
  const int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
  const int ix1 = std::min(width_, static_cast<int>(std::ceil(x1)) + 1);
  const int iy1 = std::min(height_, static_cast<int>(std::ceil(y1)) + 1);
  for (int y = iy0; y < iy1; ++y) {
    for (int x = ix0; x < ix1; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      const float c = coverage(px, py);
      if (c > 0) Blend(x, y, paint(px, py), c);
    }
  }
}

void Canvas::Fill(const Paint& paint) {
  FillCoverage(0, 0, static_cast<float>(width_), static_cast<float>(height_), paint, [](float, float) { return 1.0f; });
}

void Canvas::FillRoundRect(float x0, float y0, float x1, float y1, float radius, const Paint& paint) {
  // A radius above half the shorter side would make the inner box negative, so it is capped there
  // and the shape becomes a pill.
  radius = std::min({radius, (x1 - x0) / 2, (y1 - y0) / 2});
  FillCoverage(x0, y0, x1, y1, paint,
               [=](float px, float py) { return Clamp01(0.5f - RoundBoxDistance(px, py, x0, y0, x1, y1, radius)); });
}

void Canvas::StrokeRoundRect(float x0, float y0, float x1, float y1, float radius, float width, const Paint& paint) {
  radius = std::min({radius, (x1 - x0) / 2, (y1 - y0) / 2});
  FillCoverage(x0, y0, x1, y1, paint, [=](float px, float py) {
    const float d = RoundBoxDistance(px, py, x0, y0, x1, y1, radius);
    // The first factor fades the outer edge, the second the inner one. With width 2, a point 1
    // inside the outline gets 1, one 2 inside gets 0.5, and one 2.5 inside gets 0.
    return Clamp01(0.5f - d) * Clamp01(0.5f + d + width);
  });
}

void Canvas::FillEllipse(float cx, float cy, float rx, float ry, const Paint& paint) {
  FillCoverage(cx - rx, cy - ry, cx + rx, cy + ry, paint, [=](float px, float py) {
    const float nx = (px - cx) / rx, ny = (py - cy) / ry;
    const float len = std::sqrt(nx * nx + ny * ny);
    // Distance in pixels, approximated by the smaller radius.
    const float d = (len - 1) * std::min(rx, ry);
    return Clamp01(0.5f - d);
  });
}

void Canvas::FillPolygon(std::span<const PointF> points, const Paint& paint) {
  if (points.size() < 3) return;
  float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
  for (const PointF& p : points) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  auto inside = [&](float px, float py) {
    bool in = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      const PointF& a = points[i];
      const PointF& b = points[j];
      // Counts crossings of a ray going right. The strict comparison on one side only counts a
      // shared vertex once and skips horizontal edges, so b.y - a.y is never zero when dividing.
      if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
  };
  FillCoverage(x0, y0, x1, y1, paint, [&](float px, float py) {
    int hits = 0;
    for (int sy = 0; sy < 4; ++sy) {
      for (int sx = 0; sx < 4; ++sx) {
        // px - 0.5 is the pixel's left edge, so the samples lie at 0.125, 0.375, 0.625 and 0.875
        // across it, and likewise down.
        hits += inside(px - 0.5f + (sx + 0.5f) / 4, py - 0.5f + (sy + 0.5f) / 4) ? 1 : 0;
      }
    }
    return hits / 16.0f;
  });
}

void Canvas::StrokeLine(PointF a, PointF b, float width, const Paint& paint) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float len2 = dx * dx + dy * dy;
  FillCoverage(std::min(a.x, b.x) - width, std::min(a.y, b.y) - width, std::max(a.x, b.x) + width,
               std::max(a.y, b.y) + width, paint, [=](float px, float py) {
                 // Position of the nearest point along the segment. Clamping it gives the line
                 // round ends, and a line of zero length becomes a dot.
                 const float t = len2 > 0 ? Clamp01(((px - a.x) * dx + (py - a.y) * dy) / len2) : 0;
                 const float qx = a.x + t * dx - px, qy = a.y + t * dy - py;
                 return Clamp01(width / 2 + 0.5f - std::sqrt(qx * qx + qy * qy));
               });
}

void Canvas::Draw(const Canvas& source, int x, int y, float opacity) {
  for (int sy = 0; sy < source.height_; ++sy) {
    for (int sx = 0; sx < source.width_; ++sx) Blend(x + sx, y + sy, source.At(sx, sy), opacity);
  }
}

void Canvas::DrawShadow(const Canvas& source, int x, int y, Rgba colour, int blurRadius) {
  const int r = std::max(blurRadius, 0);
  const int w = source.width_ + 2 * r, h = source.height_ + 2 * r;
  std::vector<float> alpha(static_cast<size_t>(w) * h, 0.0f), tmp(alpha.size(), 0.0f);
  for (int sy = 0; sy < source.height_; ++sy) {
    for (int sx = 0; sx < source.width_; ++sx) alpha[static_cast<size_t>(sy + r) * w + sx + r] = source.At(sx, sy).a;
  }
  // `to` is `from` averaged over the 2r + 1 pixels around each, along one axis.
  const auto boxPass = [r, w, h](const std::vector<float>& from, std::vector<float>& to, bool alongX) {
    for (int yy = 0; yy < h; ++yy) {
      for (int xx = 0; xx < w; ++xx) {
        float sum = 0;
        for (int k = -r; k <= r; ++k) {
          const int xs = alongX ? xx + k : xx, ys = alongX ? yy : yy + k;
          if (xs >= 0 && xs < w && ys >= 0 && ys < h) sum += from[static_cast<size_t>(ys) * w + xs];
        }
        to[static_cast<size_t>(yy) * w + xx] = sum / (2 * r + 1);
      }
    }
  };
  // Two box passes each way approximate a Gaussian well enough for a shadow.
  for (int pass = 0; pass < 2 && r > 0; ++pass) {
    boxPass(alpha, tmp, true);
    boxPass(tmp, alpha, false);
  }
  for (int yy = 0; yy < h; ++yy) {
    for (int xx = 0; xx < w; ++xx) Blend(x + xx - r, y + yy - r, colour, alpha[static_cast<size_t>(yy) * w + xx]);
  }
}

Canvas Canvas::Crop(int x, int y, int width, int height) const {
  Canvas out(width, height);
  for (int yy = 0; yy < height; ++yy) {
    for (int xx = 0; xx < width; ++xx) {
      // At and Set do not check bounds, so this test is needed. Parts of the crop outside the
      // canvas stay transparent.
      if (x + xx >= 0 && y + yy >= 0 && x + xx < width_ && y + yy < height_) out.Set(xx, yy, At(x + xx, y + yy));
    }
  }
  return out;
}

Canvas Canvas::Scaled(int factor) const {
  Canvas out(width_ * factor, height_ * factor);
  for (int y = 0; y < out.height_; ++y) {
    // Integer division repeats source pixels: with factor 3, columns 0 to 2 read source column 0.
    // A factor of zero gives an empty canvas, so the division is not reached.
    for (int x = 0; x < out.width_; ++x) out.Set(x, y, At(x / factor, y / factor));
  }
  return out;
}

Bitmap Canvas::ToBitmap(Rgba background) const {
  Bitmap out(width_, height_);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const Rgba p = At(x, y);
      const Rgba c = Mix(background, p, Clamp01(p.a));
      out.SetPixel(x, y, MakeColour(ToByte(c.r), ToByte(c.g), ToByte(c.b)));
    }
  }
  return out;
}

Bitmap Canvas::ToTransparentWhiteBitmap(Rgba background) const {
  Bitmap out = ToBitmap(background);
  const Colour white = MakeColour(255, 255, 255);
  const Colour nearWhite = MakeColour(254, 254, 254);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      // Tests the canvas's alpha, because the flattened colour no longer tells untouched pixels
      // from drawn ones. The limit is just under half an 8-bit step, so such a pixel would round
      // to alpha 0 anyway.
      if (At(x, y).a < 1.0f / 512) {
        out.SetPixel(x, y, white);
      } else if (out.GetPixel(x, y) == white) {
        out.SetPixel(x, y, nearWhite);  // drawn white must stay visible
      }
    }
  }
  return out;
}

std::vector<uint8_t> Canvas::ToRgba8() const {
  std::vector<uint8_t> out;
  out.reserve(pixels_.size() * 4);
  for (const Rgba& p : pixels_) {
    out.push_back(ToByte(p.r));
    out.push_back(ToByte(p.g));
    out.push_back(ToByte(p.b));
    out.push_back(ToByte(p.a));
  }
  return out;
}

Canvas Canvas::FromBitmap(const Bitmap& bitmap) {
  Canvas out(bitmap.Width(), bitmap.Height());
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      const Colour c = bitmap.GetPixel(x, y);
      // A bitmap pixel becomes fully opaque, white included, so the transparent white of
      // ToTransparentWhiteBitmap is not turned back into transparency.
      out.Set(x, y, {RedOf(c) / 255.0f, GreenOf(c) / 255.0f, BlueOf(c) / 255.0f, 1});
    }
  }
  return out;
}

}  // namespace vz::art
