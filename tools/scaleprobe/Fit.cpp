/*
 * Locates a scaled page inside a device picture, then measures how well a set of filters explains
 * that picture and how well a set of inverses recovers the page. A coarse scan of whole-pixel
 * starts under the bilinear model comes first, and its winner is the start used for both tables.
 * Forward models turn a device offset into taps on the page; rebuild rules turn a page index into
 * taps on the device picture. Both kinds of taps go through Predict, and the results are tallied
 * in Errors, one row per method.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "image/PageUnscale.h"
#include "platform/Colour.h"
#include "tools/scaleprobe/Commands.h"
#include "tools/scaleprobe/Probe.h"

namespace vz::probe {
namespace {

// `d` is the device pixel's offset from the page's start, in device pixels.
using Model = std::function<Taps(int d, double s)>;

// Piecewise cubic kernel shaped by b and c, zero from distance 2 on. With b = 0 and c = 0.5 it is
// 1 at distance 0 and 0 at distance 1, so page pixels hit exactly are kept. With both at 1/3 it is
// about 0.89 and 0.06 there, a slight blur.
double Cubic(double t, double b, double c) {
  t = std::fabs(t);
  if (t < 1) return ((12 - 9 * b - 6 * c) * t * t * t + (-18 + 12 * b + 6 * c) * t * t + (6 - 2 * b)) / 6;
  if (t < 2)
    return ((-b - 6 * c) * t * t * t + (6 * b + 30 * c) * t * t + (-12 * b - 48 * c) * t + (8 * b + 24 * c)) / 6;
  return 0;
}

Taps CubicTaps(double u, double b, double c) {
  const int w = static_cast<int>(std::floor(u));
  Taps t;
  for (int i = w - 1; i <= w + 2; ++i) t.push_back({i, Cubic(u - i, b, c)});
  return t;
}

// Weights each page pixel by the part of the device pixel's footprint it covers. The footprint is
// 1 / s wide, so multiplying by s makes the weights sum to 1: d = 1 at s = 1.5 covers 0.667 to
// 1.333 and gives pixels 0 and 1 a weight of 0.5 each.
Taps Box(int d, double s) {
  const double a = d / s, e = (d + 1) / s;
  Taps t;
  for (int i = static_cast<int>(std::floor(a)); i < e; ++i) {
    const double overlap = std::min<double>(e, i + 1) - std::max<double>(a, i);
    if (overlap > 0) t.push_back({i, overlap * s});
  }
  return t;
}

// Device pixels whose whole footprint lies inside the page rectangle `r`.
struct DeviceSpan {
  // Half-open. A narrow page range can give from >= to, and the loops over it then do nothing.
  int from, to;
};
// Trims two more device pixels at each end: origin 10, s = 1.5 and page pixels 2 to 100 give 15 to
// 158. The result is not cut to the picture, so callers clamp it before reading rows.
DeviceSpan Span(int origin, double s, int lo, int hi) {
  return {origin + static_cast<int>(std::ceil(lo * s)) + 2, origin + static_cast<int>(std::floor(hi * s)) - 2};
}

Errors ForwardErrors(const Bitmap& device, Point o, double s, const Page& page, const Rect& r, const Model& model) {
  Errors e;
  const DeviceSpan sx = Span(o.x, s, r.left, r.right), sy = Span(o.y, s, r.top, r.bottom);
  const int x0 = std::max(0, sx.from), x1 = std::min(device.Width(), sx.to);
  std::vector<Taps> columns;
  // The taps are separable and a column's taps are the same in every row, so they are built once.
  // The model takes an offset from the page's start, hence x - o.x.
  for (int x = x0; x < x1; ++x) columns.push_back(model(x - o.x, s));
  for (int y = std::max(0, sy.from); y < std::min(device.Height(), sy.to); ++y) {
    const Taps ty = model(y - o.y, s);
    for (int x = x0; x < x1; ++x) {
      uint8_t p[3];
      Predict(page, columns[static_cast<size_t>(x - x0)], ty, p);
      e.Add(p, device.Row(y) + static_cast<size_t>(x) * kBpp, x, y);
    }
  }
  return e;
}

// Cheap score for the search: it samples every third pixel on both axes, about a ninth of the
// area, and averages over channels, not pixels.
double MeanError(const Bitmap& device, Point o, double s, const Page& page, const Rect& r, const Model& model) {
  long sum = 0, n = 0;
  const DeviceSpan sx = Span(o.x, s, r.left, r.right), sy = Span(o.y, s, r.top, r.bottom);
  for (int y = std::max(0, sy.from); y < std::min(device.Height(), sy.to); y += 3) {
    const Taps ty = model(y - o.y, s);
    for (int x = std::max(0, sx.from); x < std::min(device.Width(), sx.to); x += 3) {
      uint8_t p[3];
      Predict(page, model(x - o.x, s), ty, p);
      const uint8_t* d = device.Row(y) + static_cast<size_t>(x) * kBpp;
      for (int ch = 0; ch < 3; ++ch) sum += std::abs(p[ch] - d[ch]);
      n += 3;
    }
  }
  // A start with no samples scores far above 255, the largest real mean, so it loses to one that
  // has some.
  return n ? static_cast<double>(sum) / n : 1e9;
}

// A rebuild that samples the device picture: each page pixel a weighted sum
// of device pixels, the same rule on both axes.
Errors RebuildErrors(const Bitmap& device, Point o, double s, const Page& page, const Rect& r,
                     const std::function<Taps(int page, int origin, double s)>& rule) {
  Errors e;
  // Wrapping the device picture as a Page with no offset lets Predict run in the opposite
  // direction. Taps past the picture's border repeat its edge pixels.
  const Page dev{device, 0, 0, device.Width(), device.Height()};
  std::vector<Taps> columns;
  for (int X = r.left; X < r.right; ++X) columns.push_back(rule(X, o.x, s));
  for (int Y = r.top; Y < r.bottom; ++Y) {
    const Taps ty = rule(Y, o.y, s);
    for (int X = r.left; X < r.right; ++X) {
      uint8_t p[3];
      Predict(dev, columns[static_cast<size_t>(X - r.left)], ty, p);
      e.Add(p, page.At(X, Y), X, Y);
    }
  }
  return e;
}

}  // namespace

// Returns 2 for bad arguments or an unreadable picture, 1 when the output cannot be written and 0
// otherwise. The options must come after the five fixed arguments, as name and value pairs.
int Fit(int argc, char** argv) {
  if (argc < 7) return 2;
  const double s = std::atof(argv[2]);
  Bitmap device, flat;
  std::vector<int> d, p, search{4, 4}, area;
  if (!Load(argv[3], device) || !ParseInts(argv[4], d, 2) || !Load(argv[5], flat) || !ParseInts(argv[6], p, 2))
    return 2;
  std::string write;
  for (int i = 7; i + 1 < argc; i += 2) {
    const std::string opt = argv[i];
    // A value that does not parse falls through the tests below to the bad option message.
    if (opt == "--search" && ParseInts(argv[i + 1], search, 2)) continue;
    if (opt == "--area" && ParseInts(argv[i + 1], area, 4)) continue;
    if (opt == "--write") {
      write = argv[i + 1];
      continue;
    }
    std::fprintf(stderr, "scaleprobe: bad option %s\n", opt.c_str());
    return 2;
  }
  // A window picture holds one column and one row beyond the window, and
  // the frame's border is a pixel wide.
  const int pageW = std::min(flat.Width() - p[0] - 2, static_cast<int>((device.Width() - d[0] - 2) / s));
  // The page is as large as both pictures can show, with the device side divided by s to get page
  // pixels. A device height of 1074 below the start leaves 1072 after the margin, and at s = 1.5
  // that is 714 whole page pixels.
  const int pageH = std::min(flat.Height() - p[1] - 2, static_cast<int>((device.Height() - d[1] - 2) / s));
  const Page page{flat, p[0], p[1], pageW, pageH};
  // Stays two pixels off the page's edges, where Page::At repeats border pixels for taps that
  // reach outside.
  Rect r{2, 2, pageW - 2, pageH - 2};
  if (area.size() == 4) r = Rect{area[0], area[1], area[2], area[3]};
  std::printf("page %dx%d, compared over (%d,%d)-(%d,%d)\n", pageW, pageH, r.left, r.top, r.right, r.bottom);

  // Compares centres with centres: device pixel 0 at scale 1.5 has its centre at 0.5 / 1.5 - 0.5 =
  // -0.167, so it mixes page pixels -1 and 0 with weights 0.167 and 0.833.
  const Model bilinear = [](int x, double sc) { return Bilinear((x + 0.5) / sc - 0.5); };
  // The page's start: the best bilinear prediction over the middle of the area.
  const Rect probe{r.left + r.Width() / 4, r.top + r.Height() / 4, r.right - r.Width() / 4, r.bottom - r.Height() / 4};
  Point best{d[0], d[1]};
  // Above the 1e9 that MeanError gives without samples, so the first start tried is accepted in
  // any case.
  double bestError = 1e18;
  for (int oy = d[1] - search[1]; oy <= d[1] + search[1]; ++oy) {
    for (int ox = d[0] - search[0]; ox <= d[0] + search[0]; ++ox) {
      const double err = MeanError(device, {ox, oy}, s, page, probe, bilinear);
      // Strictly less, so among equal starts the topmost, then leftmost, wins. The default search
      // tries 9 x 9 = 81 starts.
      if (err < bestError) {
        bestError = err;
        best = {ox, oy};
      }
    }
  }
  std::printf("page starts at device (%d,%d): mean error %.3f per channel\n\n", best.x, best.y, bestError);

  Header("filter model (device from page)");
  const struct {
    const char* name;
    Model model;
  } models[] = {
      {"nearest",
       [](int x, double sc) {
         return Taps{{static_cast<int>(std::floor((x + 0.5) / sc)), 1.0}};
       }},
      {"bilinear, centres aligned", bilinear},
      {"bilinear, corners aligned", [](int x, double sc) { return Bilinear(x / sc); }},
      {"bilinear, weights in 1/16",
       [](int x, double sc) {
         // Rounds the fraction to sixteenths: 0.3 becomes 5/16 = 0.3125. If it rounds up to 1, the
         // first tap gets weight 0 and the second takes everything, so the weights still sum to 1.
         const double u = (x + 0.5) / sc - 0.5, w = std::floor(u), f = std::round((u - w) * 16) / 16;
         return Taps{{static_cast<int>(w), 1 - f}, {static_cast<int>(w) + 1, f}};
       }},
      {"bilinear, weights in 1/256",
       [](int x, double sc) {
         const double u = (x + 0.5) / sc - 0.5, w = std::floor(u), f = std::round((u - w) * 256) / 256;
         return Taps{{static_cast<int>(w), 1 - f}, {static_cast<int>(w) + 1, f}};
       }},
      {"bilinear, centres + 1/8 px", [](int x, double sc) { return Bilinear((x + 0.5) / sc - 0.375); }},
      {"bilinear, centres - 1/8 px", [](int x, double sc) { return Bilinear((x + 0.5) / sc - 0.625); }},
      {"box (area coverage)", Box},
      {"bicubic Catmull-Rom", [](int x, double sc) { return CubicTaps((x + 0.5) / sc - 0.5, 0, 0.5); }},
      {"bicubic Mitchell", [](int x, double sc) { return CubicTaps((x + 0.5) / sc - 0.5, 1.0 / 3, 1.0 / 3); }},
  };
  // Every model is judged from the start that the bilinear search chose; none gets a search of its
  // own.
  for (const auto& m : models) ForwardErrors(device, best, s, page, r, m.model).Print(m.name);

  std::printf("\n");
  Header("rebuild (page from device)");
  RebuildErrors(device, best, s, page, r, [](int X, int o, double sc) {
    // With o = 10 and s = 1.5, page pixel 3 has its centre at 10 + 5.25, inside device pixel 15.
    return Taps{{o + static_cast<int>(std::floor((X + 0.5) * sc)), 1.0}};
  }).Print("nearest device pixel to the page pixel's centre");
  RebuildErrors(device, best, s, page, r, [](int X, int o, double sc) {
    // The 0.5 moves from edge to centre coordinates, which Bilinear expects: the same page pixel
    // gives 14.75, so device pixels 14 and 15 weigh 0.25 and 0.75.
    return Bilinear(o + (X + 0.5) * sc - 0.5);
  }).Print("bilinear sample at the page pixel's centre");
  RebuildErrors(device, best, s, page, r, [](int X, int o, double sc) {
    // Here the footprint is s device pixels wide, so overlaps are divided by s to sum to 1. Page
    // pixel 3 covers 14.5 to 16, giving pixel 14 a third and pixel 15 two thirds.
    const double a = o + X * sc, e = o + (X + 1) * sc;
    Taps out;
    for (int i = static_cast<int>(std::floor(a)); i < e; ++i) {
      const double overlap = std::min<double>(e, i + 1) - std::max<double>(a, i);
      if (overlap > 0) out.push_back({i, overlap / sc});
    }
    return out;
  }).Print("area average over the footprint");
  // The rebuilt bitmap starts at r's top left corner, so the loops below subtract r.top and r.left
  // from page coordinates.
  const Bitmap rebuilt = UnscalePage(device, PageGrid{s, best}, r);
  Errors inverse;
  for (int Y = r.top; Y < r.bottom; ++Y)
    for (int X = r.left; X < r.right; ++X)
      inverse.Add(rebuilt.Row(Y - r.top) + static_cast<size_t>(X - r.left) * kBpp, page.At(X, Y), X, Y);
  inverse.Print("least-squares inverse of the bilinear filter (UnscalePage)");
  if (!write.empty()) {
    // The rebuild, and beside it where it differs from the page (white: by
    // more than 25).
    Bitmap both(rebuilt.Width() * 2, rebuilt.Height());
    for (int Y = r.top; Y < r.bottom; ++Y)
      for (int X = r.left; X < r.right; ++X) {
        const uint8_t* a = rebuilt.Row(Y - r.top) + static_cast<size_t>(X - r.left) * kBpp;
        const uint8_t* b = page.At(X, Y);
        int d = 0;
        for (int ch = 0; ch < 3; ++ch) d = std::max(d, std::abs(a[ch] - b[ch]));
        both.SetPixel(X - r.left, Y - r.top, MakeColour(a[2], a[1], a[0]));
        // Differences up to 25 show as greys up to 100, and larger ones jump to white, so the two
        // groups cannot be confused.
        const uint8_t v = d > 25 ? 255 : static_cast<uint8_t>(d * 4);
        both.SetPixel(rebuilt.Width() + X - r.left, Y - r.top, MakeColour(v, v, v));
      }
    // Exit code 1, because main prints the usage line for 2.
    if (!Save(write, both)) return 1;
  }
  return 0;
}

}  // namespace vz::probe
