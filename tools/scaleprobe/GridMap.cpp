/*
 * Splits a page area into blocks and finds, for each, the grid origin at which bilinear prediction
 * best matches the device picture, to show whether one grid fits the whole area. Blocks with too
 * few edges are dropped first, as their origin cannot be told. For the rest, BestOrigin scores
 * many candidates through Measure, and the winner is printed beside the score on the common grid.
 * The scales stay as given throughout; the search moves just the origin.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/scaleprobe/Commands.h"
#include "tools/scaleprobe/Probe.h"

namespace vz::probe {

namespace {

// A grid with its origin anywhere, not only on a whole device pixel.
struct FineGrid {
  // Origins are in device pixels, scales in device pixels per page pixel, and each axis has its
  // own.
  double ox, oy, sx, sy;
};

// Device pixels whose taps all fall inside page rectangle `r`.
void DeviceSpan(double origin, double s, int lo, int hi, int limit, int& from, int& to) {
  // The half pixels keep both bilinear taps inside lo to hi - 1. Origin 10, s = 1.5 and page
  // pixels 0 to 100 give 11 to 159: device pixel 158 sits at u = 98.5 and uses 98 and 99, while
  // 159 would need page pixel 100.
  from = std::max(0, static_cast<int>(std::ceil(origin + (lo + 0.5) * s)));
  to = std::min(limit, static_cast<int>(std::floor(origin + (hi - 0.5) * s)));
}

// Mean difference per channel between the device picture and the page
// shown on `g`, over the device pixels of page rectangle `r`, with the
// shares exact and within 2.
struct Score {
  // Kept when no device pixel could be compared, so such a grid loses to one with a real mean,
  // which is at most 255.
  double mean = 1e9;
  Errors errors;
};

Score Measure(const Bitmap& device, const Page& page, const Rect& r, const FineGrid& g) {
  Score out;
  int x0, x1, y0, y1;
  DeviceSpan(g.ox, g.sx, r.left, r.right, device.Width(), x0, x1);
  DeviceSpan(g.oy, g.sy, r.top, r.bottom, device.Height(), y0, y1);
  // Leaves before the division below, which needs at least one counted pixel.
  if (x0 >= x1 || y0 >= y1) return out;
  std::vector<Taps> columns;
  for (int x = x0; x < x1; ++x) columns.push_back(BilinearAt(x, g.ox, g.sx));
  long sum = 0;
  for (int y = y0; y < y1; ++y) {
    const Taps ty = BilinearAt(y, g.oy, g.sy);
    for (int x = x0; x < x1; ++x) {
      uint8_t p[3];
      Predict(page, columns[static_cast<size_t>(x - x0)], ty, p);
      const uint8_t* d = device.Row(y) + static_cast<size_t>(x) * kBpp;
      for (int ch = 0; ch < 3; ++ch) sum += std::abs(p[ch] - d[ch]);
      // The form without a position is enough, as only the shares are printed and not where large
      // differences lie.
      out.errors.Add(p, d);
    }
  }
  out.mean = static_cast<double>(sum) / (3.0 * out.errors.count);
  return out;
}

// Page pixels in `r` at an edge across each axis: an axis with none
// leaves its origin open.
void Edges(const Page& page, const Rect& r, int& across, int& down) {
  across = down = 0;
  for (int Y = r.top; Y < r.bottom; ++Y)
    for (int X = r.left; X < r.right; ++X) {
      // The neighbour must lie in the block too, so a step exactly between two blocks counts for
      // neither.
      if (X + 1 < r.right && PixelDifference(page.At(X, Y), page.At(X + 1, Y)) > 30) ++across;
      if (Y + 1 < r.bottom && PixelDifference(page.At(X, Y), page.At(X, Y + 1)) > 30) ++down;
    }
}

// The origin that predicts rectangle `r` best: whole device pixels within
// `reach` of the start, then each axis in steps of 1/24 within a pixel.
FineGrid BestOrigin(const Bitmap& device, const Page& page, const Rect& r, FineGrid start, int reach) {
  // Whole-pixel steps come first because the fine steps reach one pixel to each side and could not
  // correct a larger offset. With reach 3 the search costs 49 coarse and 196 fine measurements per
  // block.
  FineGrid best = start;
  double bestMean = 1e18;
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx) {
      const FineGrid g{start.ox + dx, start.oy + dy, start.sx, start.sy};
      const double m = Measure(device, page, r, g).mean;
      if (m < bestMean) {
        bestMean = m;
        best = g;
      }
    }
  // The second round repeats both axes because the best x was found before y was refined.
  for (int round = 0; round < 2; ++round) {
    // The pointer aims into best itself, so each trial value is written there and Measure sees it
    // with the other axis at its current value. The axis is set to its best value once the steps
    // end.
    for (double* axis : {&best.ox, &best.oy}) {
      // A fixed copy, since the steps overwrite *axis; adding to the live value would make them
      // pile up.
      const double centre = *axis;
      double bestValue = centre;
      for (int k = -24; k <= 24; ++k) {
        *axis = centre + k / 24.0;
        const double m = Measure(device, page, r, best).mean;
        // The small margin stops rounding noise between equal fits from moving the origin.
        if (m < bestMean - 1e-9) {
          bestMean = m;
          bestValue = *axis;
        }
      }
      *axis = bestValue;
    }
  }
  return best;
}

// Accepts a plain number or a quotient: "1073/715" gives about 1.5007 without rounding the scale
// by hand.
double ParseScale(const std::string& text) {
  const size_t slash = text.find('/');
  if (slash == std::string::npos) return std::atof(text.c_str());
  return std::atof(text.substr(0, slash).c_str()) / std::atof(text.substr(slash + 1).c_str());
}

}  // namespace

int Map(int argc, char** argv) {
  if (argc < 7) return 2;
  const double s = ParseScale(argv[2]);
  Bitmap device, flat;
  std::vector<int> d, p, area, block{100, 20};
  std::vector<double> origin;
  // Both axes share SCALE unless --scale-y replaces it for the rows.
  double sy = s;
  int reach = 3;
  bool fixed = false;  // only the given grid, no search
  if (!Load(argv[3], device) || !ParseNumbers(argv[4], origin, 2) || !Load(argv[5], flat) || !ParseInts(argv[6], p, 2))
    return 2;
  for (int i = 7; i + 1 < argc; i += 2) {
    const std::string opt = argv[i];
    if (opt == "--area" && ParseInts(argv[i + 1], area, 4)) continue;
    if (opt == "--block" && ParseInts(argv[i + 1], block, 2)) continue;
    if (opt == "--scale-y") {
      sy = ParseScale(argv[i + 1]);
      continue;
    }
    if (opt == "--reach") {
      reach = std::atoi(argv[i + 1]);
      continue;
    }
    if (opt == "--fixed") {
      fixed = std::string(argv[i + 1]) == "1";
      continue;
    }
    std::fprintf(stderr, "scaleprobe: bad option %s\n", opt.c_str());
    return 2;
  }
  if (area.size() != 4) return 2;
  // Page::At clamps to two pixels past the area's right and bottom, not to the picture's own size.
  const Page page{flat, p[0], p[1], area[2] + 2, area[3] + 2};
  const FineGrid global{origin[0], origin[1], s, sy};
  std::printf(
      "| page rows | page columns | edges x/y | best origin | mean | exact %% | <=2 %% | on (%.3f, %.3f): exact %% | "
      "<=2 %% |\n",
      global.ox, global.oy);
  std::printf("|---|---|---|---|---|---|---|---|---|\n");
  for (int top = area[1]; top < area[3]; top += block[1]) {
    for (int left = area[0]; left < area[2]; left += block[0]) {
      // The last block in a row or column is cut at the area's border, so it may be smaller than
      // the rest.
      const Rect r{left, top, std::min(area[2], left + block[0]), std::min(area[3], top + block[1])};
      int ex, ey;
      Edges(page, r, ex, ey);
      // A nearly flat block is predicted equally well from almost any origin, so its best one
      // would mean nothing.
      if (ex + ey < 10) continue;
      const FineGrid g = fixed ? global : BestOrigin(device, page, r, global, reach);
      const Score best = Measure(device, page, r, g), there = Measure(device, page, r, global);
      char ox[16], oy[16];
      // Brackets and fewer decimals mark an axis with under 5 edges, whose origin is weakly
      // determined. Edge counts 12/3 print x like 101.250 and y like (57.50).
      std::snprintf(ox, sizeof ox, ex >= 5 ? "%.3f" : "(%.2f)", g.ox);
      std::snprintf(oy, sizeof oy, ey >= 5 ? "%.3f" : "(%.2f)", g.oy);
      // Row and column ranges are printed with their last pixel included, hence the - 1. Share(0)
      // is the exact share and Share(1) the share within 2.
      std::printf("| %d-%d | %d-%d | %d/%d | %s, %s | %.3f | %.2f | %.2f | %.2f | %.2f |\n", r.top, r.bottom - 1,
                  r.left, r.right - 1, ex, ey, ox, oy, best.mean, best.errors.Share(0), best.errors.Share(1),
                  there.errors.Share(0), there.errors.Share(1));
    }
  }
  return 0;
}

}  // namespace vz::probe
