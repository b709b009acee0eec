#include "screen/ScaleFinder.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "facts/Anchors.h"
#include "image/Capture.h"
#include "image/ImageSearch.h"
#include "image/ResourceBitmap.h"
#include "image/Toolkit.h"
#include "screen/PageArea.h"

namespace vz {

namespace {

constexpr int kBpp = Bitmap::kBytesPerPixel;
constexpr int kLongestRepeat = 16;
// The first searches, on the binned page, whose grid may be off the page's
// by up to half a page pixel: how much wider their limits are than the
// anchor's.
constexpr int kGuessExtraTolerance = 40;
constexpr int kGuessFuzzyPercent = 15;
// How far, in page pixels, the place found on the binned page may lie from
// the anchor's place on the right grid.
constexpr int kSlack = 2;
// How far, in page pixels, a place found on the halved page may lie from
// the anchor's place on the binned page.
constexpr int kHalvedSlack = 3;
// Places found on the halved page tried per anchor and phase, and the
// colour a place is painted over with once tried (no anchor's colour is
// near it).
constexpr int kMaxGuesses = 16;
constexpr Colour kPaint = MakeColour(255, 0, 255);
// Picture rows below the page tried for its bottom edge: the browser's
// border and the window manager's frame.
constexpr int kBottomReach = 12;

struct Target {
  int image;
  int tolerance;
  int fuzzyPercent;
  Point originOffset;
  int mode;
};

// The anchors that tell the screen, in the locator's order, then the home
// icon of the site's page.
std::vector<Target> Targets() {
  std::vector<Target> t;
  for (const Anchor& a : kAnchors) {
    if (a.mode >= 0) t.push_back({a.image, a.tolerance, a.fuzzyPercent, a.originOffset, a.mode});
  }
  t.push_back({kHomeIconImage, kHomeIconTolerance, kHomeIconFuzzyPercent, {0, 0}, ModePageHome});
  return t;
}

// Differing pixels allowed, as FindImageFuzzy counts them.
int Allowance(const Bitmap& needle, int percent) {
  const float area = static_cast<float>(needle.Width()) * static_cast<float>(needle.Height());
  return static_cast<int>(static_cast<float>(percent) / 100.0f * area);
}

bool Search(const Bitmap& hay, const Bitmap& needle, int tolerance, int percent, Point& centre) {
  ScopedMatchTolerance scoped(tolerance);
  return FindImageFuzzy(hay, needle, centre, percent);
}

// The needle's best place in a small picture: fewest differing pixels, then
// the least sum of differences.
struct Fit {
  int differing = INT_MAX;
  long sum = LONG_MAX;
  Point at;  // top-left
};

// Places with more than `allowed` differing pixels are given up on at once:
// they can be no grid's answer.
Fit BestFit(const Bitmap& hay, const Bitmap& needle, int tolerance, int allowed) {
  Fit best;
  for (int y = 0; y + needle.Height() <= hay.Height(); ++y) {
    for (int x = 0; x + needle.Width() <= hay.Width(); ++x) {
      Fit f{0, 0, {x, y}};
      for (int r = 0; r < needle.Height() && f.differing <= allowed; ++r) {
        const uint8_t* h = hay.Row(y + r) + static_cast<size_t>(x) * kBpp;
        const uint8_t* n = needle.Row(r);
        for (int c = 0; c < needle.Width() * kBpp; c += kBpp) {
          int worst = 0;
          for (int ch = 0; ch < 3; ++ch) {
            const int d = std::abs(h[c + ch] - n[c + ch]);
            f.sum += d;
            worst = std::max(worst, d);
          }
          if (worst > tolerance) ++f.differing;
        }
      }
      if (f.differing < best.differing || (f.differing == best.differing && f.sum < best.sum)) best = f;
    }
  }
  return best;
}

FoundScale Found(const PageGrid& grid, const Target& t, Point anchorCentre) {
  FoundScale f;
  f.grid = grid;
  f.mode = t.mode;
  f.anchorImage = t.image;
  f.pageOrigin = {anchorCentre.x + t.originOffset.x, anchorCentre.y + t.originOffset.y};
  f.origin = PageToPicture(grid, f.pageOrigin);
  return f;
}

bool Better(const Fit& a, const Fit& b) {
  return a.differing < b.differing || (a.differing == b.differing && a.sum < b.sum);
}

// The needle's best place on `grid` near `guess` (its top-left, in device
// pixels), and its centre in the grid's page pixels.
Fit FitOn(const Bitmap& picture, const PageGrid& grid, const Bitmap& needle, int tolerance, int allowed, double guessX,
          double guessY, Point& centre) {
  const int left = static_cast<int>(std::lround((guessX - grid.CornerX()) / grid.scale));
  const int top = static_cast<int>(std::lround((guessY - grid.CornerY()) / grid.ScaleY()));
  const Rect patch{left - kSlack, top - kSlack, left + needle.Width() + kSlack, top + needle.Height() + kSlack};
  const Fit f = BestFit(UnscalePage(picture, grid, patch), needle, tolerance, allowed);
  centre = {patch.left + f.at.x + needle.Width() / 2, patch.top + f.at.y + needle.Height() / 2};
  return f;
}

// The anchor found near `guess` (its top-left, in device pixels) on the
// grid that matches it best with its own limits, if any does, and how well.
std::optional<FoundScale> Refine(const Bitmap& picture, double scale, const Target& t, const Bitmap& needle,
                                 double guessX, double guessY, Fit& bestFit) {
  const int repeat = GridRepeat(scale);
  std::optional<FoundScale> best;
  for (int oy = 0; oy < repeat; ++oy) {
    for (int ox = 0; ox < repeat; ++ox) {
      const PageGrid grid{scale, {ox, oy}};
      Point centre;
      const int allowed = Allowance(needle, t.fuzzyPercent);
      const Fit f = FitOn(picture, grid, needle, t.tolerance, allowed, guessX, guessY, centre);
      if (f.differing > allowed) continue;
      if (best && !Better(f, bestFit)) continue;
      bestFit = f;
      best = Found(grid, t, centre);
    }
  }
  return best;
}

// The pixel ratios a browser may draw at for a nominal scale: the scale
// itself, and Firefox's, which it keeps to whole app units (60 a page
// pixel; 30/17 at 175 %).
std::vector<double> Ratios(double scale) {
  std::vector<double> r{scale};
  const double units = 60.0 / std::round(60.0 / scale);
  if (units != scale) r.push_back(units);
  return r;
}

// `grid` with its page coordinates moved by whole page pixels so that it
// starts within a page pixel of the picture's corner, as the nominal grids
// do (page coordinates near picture coordinates over the scale, whatever
// the corner found); `moved` is what was added to them. An axis whose
// start can be a whole pixel within one repeat of the grid starts there,
// so a grid on whole page pixels is the nominal grid itself.
PageGrid Rebased(const PageGrid& grid, Point& moved) {
  const auto whole = [](double v) { return std::fabs(v - std::round(v)) < 1e-9; };
  const auto axis = [&whole](double corner, double scale, int& pages, int& origin, double& fraction) {
    const int last = static_cast<int>(std::floor(corner / scale));
    pages = last;
    for (int p = last; p >= 0 && p > last - kLongestRepeat; --p) {
      if (whole(corner - p * scale)) {
        pages = p;
        break;
      }
    }
    const double start = whole(corner - pages * scale) ? std::round(corner - pages * scale) : corner - pages * scale;
    origin = static_cast<int>(std::floor(start));
    fraction = start - origin;
  };
  PageGrid out = grid;
  axis(grid.CornerX(), grid.scale, moved.x, out.origin.x, out.fractionX);
  axis(grid.CornerY(), grid.ScaleY(), moved.y, out.origin.y, out.fractionY);
  return out;
}

// The anchor's place on grids other than the nominal one the finder found
// it on, `found`; `keep` tells, from a grid's fit and the best one so far
// (at first the nominal grid's), whether the grid is kept.
class OtherGrids {
 public:
  OtherGrids(const Bitmap& picture, const Target& t, const Bitmap& needle, const FoundScale& found, const Fit& foundFit)
      : picture_(picture), t_(t), needle_(needle), bestFit_(foundFit) {
    const double scale = found.grid.scale;
    const Point centre{found.pageOrigin.x - t.originOffset.x, found.pageOrigin.y - t.originOffset.y};
    const Point corner{centre.x - needle.Width() / 2, centre.y - needle.Height() / 2};
    guessX_ = found.grid.CornerX() + corner.x * scale;
    guessY_ = found.grid.CornerY() + corner.y * found.grid.ScaleY();
    anchorInPicture_ = PageToPicture(found.grid, centre);
  }

  Point AnchorInPicture() const { return anchorInPicture_; }

  // Whether `grid` was kept.
  template <typename Keep>
  bool Try(const PageGrid& grid, Keep keep) {
    if (std::find(tried_.begin(), tried_.end(), grid) != tried_.end()) return false;
    tried_.push_back(grid);
    Point at;
    const int allowed = Allowance(needle_, t_.fuzzyPercent);
    const Fit f = FitOn(picture_, grid, needle_, t_.tolerance, allowed, guessX_, guessY_, at);
    if (f.differing > allowed || !keep(f, bestFit_)) return false;
    bestFit_ = f;
    Point moved;
    const PageGrid rebased = Rebased(grid, moved);
    best_ = Found(rebased, t_, {at.x + moved.x, at.y + moved.y});
    return true;
  }

  std::optional<FoundScale>& Best() { return best_; }

 private:
  const Bitmap& picture_;
  const Target& t_;
  const Bitmap& needle_;
  Fit bestFit_;
  double guessX_ = 0, guessY_ = 0;
  Point anchorInPicture_;
  std::vector<PageGrid> tried_;
  std::optional<FoundScale> best_;
};

// Browsers stretch the page to fill a content area of whole device pixels,
// so each axis may have its own scale, and the grid no longer repeats every
// few pixels: it starts at the content area's corner. The corner and width
// come from the browser's bar line above the page; the bottom, which a
// frame or border of unknown width hides, is tried over the picture's last
// rows. Each such grid is kept only where the anchor fits it better than
// the nominal grid `found`. (A line on the page taken for the bar's gives
// a corner that is off, but a stretch so slight that near the anchor the
// grid is as good, and page coordinates are kept as the nominal grid's.)
// With no bar line, a Chromium app window's page fills its client area as
// Chromium sizes it from the area's screen rectangle (EnclosedPageGrid):
// that grid is kept where the anchor fits it no worse, as a grid on whole
// page pixels is the nominal one.
std::optional<FoundScale> Snapped(const Bitmap& picture, const Target& t, const Bitmap& needle, const FoundScale& found,
                                  const Fit& foundFit, const std::optional<ClientPlace>& client) {
  const double scale = found.grid.scale;
  OtherGrids grids(picture, t, needle, found, foundFit);
  // A window's picture holds a row and a column beyond its right and
  // bottom edges, which are no part of its frame.
  const Rect whole{0, 0, picture.Width() - 1, picture.Height() - 1};
  const Rect page = FindPageArea(picture, whole, grids.AnchorInPicture(), scale);
  if (page == whole || page.IsEmpty()) {
    if (!client) return std::nullopt;
    if (grids.Try(EnclosedPageGrid(scale, client->onScreen, {client->inPicture.left, client->inPicture.top}),
                  [](const Fit& f, const Fit& best) { return !Better(best, f); })) {
      grids.Best()->clientOnScreen = client->onScreen;
    }
    return grids.Best();
  }
  for (const double ratio : Ratios(scale)) {
    for (int bottom = picture.Height(); bottom > std::max(page.top, picture.Height() - kBottomReach); --bottom) {
      if (grids.Try(SnappedPageGrid(ratio, {page.left, page.top}, {page.Width(), bottom - page.top}), Better)) {
        grids.Best()->contentArea = page;
        grids.Best()->nominalScale = ratio;
      }
    }
  }
  return grids.Best();
}

// The picture's 2 x 2 pixel blocks, each as its mean, from column `phaseX`
// and row `phaseY` on.
Bitmap Halved(const Bitmap& picture, int phaseX, int phaseY) {
  const int width = (picture.Width() - phaseX) / 2;
  const int height = (picture.Height() - phaseY) / 2;
  if (width <= 0 || height <= 0) return {};
  Bitmap out = Bitmap::WithoutClearing(width, height);
  for (int y = 0; y < height; ++y) {
    const uint8_t* a = picture.Row(phaseY + 2 * y) + static_cast<size_t>(phaseX) * kBpp;
    const uint8_t* b = picture.Row(phaseY + 2 * y + 1) + static_cast<size_t>(phaseX) * kBpp;
    uint8_t* o = out.Row(y);
    int x = 0;
#if defined(__SSE2__)
    // Two blocks at a time, in 16-bit lanes: a pixel at a time, per channel,
    // this took as long as all the searches on the halved page (the
    // picture is binned at 2 with it).
    const __m128i zero = _mm_setzero_si128();
    const __m128i two = _mm_set1_epi16(2);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xff000000u));
    constexpr ptrdiff_t kFour = ptrdiff_t{4} * kBpp;
    for (; x + 2 <= width; x += 2, a += kFour, b += kFour, o += kFour / 2) {
      const __m128i top = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
      const __m128i bottom = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
      const __m128i first = _mm_add_epi16(_mm_unpacklo_epi8(top, zero), _mm_unpacklo_epi8(bottom, zero));
      const __m128i second = _mm_add_epi16(_mm_unpackhi_epi8(top, zero), _mm_unpackhi_epi8(bottom, zero));
      const __m128i sums = _mm_add_epi16(_mm_unpacklo_epi64(first, second), _mm_unpackhi_epi64(first, second));
      const __m128i means = _mm_srli_epi16(_mm_add_epi16(sums, two), 2);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(o), _mm_or_si128(_mm_packus_epi16(means, means), opaque));
    }
#endif
    constexpr size_t kPair = size_t{2} * kBpp;
    for (; x < width; ++x, a += kPair, b += kPair, o += kBpp) {
      for (int ch = 0; ch < 3; ++ch) {
        o[ch] = static_cast<uint8_t>((a[ch] + a[ch + kBpp] + b[ch] + b[ch + kBpp] + 2) / 4);
      }
      o[3] = 255;
    }
  }
  return out;
}

// The page at `scale` with no grid guessed: page pixel (X, Y) is the mean
// of the picture pixels whose middles fall in [X, X + 1) * scale (the same
// down the rows). Wherever the grid really starts, each page pixel comes out
// a mix of itself and at most its neighbours, as the browser's own filter
// mixes them, at a small share of the cost of a rebuild on each guessed grid.
Bitmap BinnedPage(const Bitmap& picture, double scale) {
  // At 2 each bin is a 2 x 2 block, and the fixed-point mean below rounds
  // as Halved's does.
  if (scale == 2.0) return Halved(picture, 0, 0);
  const int width = static_cast<int>(picture.Width() / scale);
  const int height = static_cast<int>(picture.Height() / scale);
  if (width <= 0 || height <= 0) return {};
  auto bins = [scale](int size, int count, std::vector<int>& of, std::vector<int>& per) {
    of.assign(static_cast<size_t>(size), -1);
    per.assign(static_cast<size_t>(count), 0);
    for (int i = 0; i < size; ++i) {
      const int bin = static_cast<int>((i + 0.5) / scale);
      if (bin >= count) break;
      of[static_cast<size_t>(i)] = bin;
      ++per[static_cast<size_t>(bin)];
    }
  };
  std::vector<int> columnBin, perColumn, rowBin, perRow;
  bins(picture.Width(), width, columnBin, perColumn);
  bins(picture.Height(), height, rowBin, perRow);
  Bitmap page = Bitmap::WithoutClearing(width, height);
  std::vector<uint32_t> sums(static_cast<size_t>(width) * 3);
  int y = 0;
  for (int row = 0; row < height; ++row) {
    std::fill(sums.begin(), sums.end(), 0u);
    for (; y < picture.Height() && rowBin[static_cast<size_t>(y)] == row; ++y) {
      const uint8_t* p = picture.Row(y);
      for (int x = 0; x < picture.Width(); ++x, p += kBpp) {
        const int bin = columnBin[static_cast<size_t>(x)];
        if (bin < 0) break;
        uint32_t* sum = &sums[static_cast<size_t>(bin) * 3];
        sum[0] += p[0];
        sum[1] += p[1];
        sum[2] += p[2];
      }
    }
    uint8_t* out = page.Row(row);
    for (int x = 0; x < width; ++x, out += kBpp) {
      const int n = perColumn[static_cast<size_t>(x)] * perRow[static_cast<size_t>(row)];
      // 1 / n in 16-bit fixed point: a multiply where a divide per channel
      // cost more than the binning's sums.
      const uint32_t inverse = n > 0 ? (1u << 16) / static_cast<uint32_t>(n) : 0;
      const uint32_t* sum = &sums[static_cast<size_t>(x) * 3];
      for (int ch = 0; ch < 3; ++ch) out[ch] = static_cast<uint8_t>((sum[ch] * inverse + (1u << 15)) >> 16);
      out[3] = 255;
    }
  }
  return page;
}

// Copies the pixels `r` (within both pictures) of `from` back into `to`.
void Restore(Bitmap& to, const Bitmap& from, const Rect& r) {
  for (int y = r.top; y < r.bottom; ++y) {
    std::copy_n(from.Row(y) + static_cast<size_t>(r.left) * kBpp, static_cast<size_t>(r.Width()) * kBpp,
                to.Row(y) + static_cast<size_t>(r.left) * kBpp);
  }
}

// Rows `top` on of `picture`, over its own pixels (it must outlive them).
Bitmap RowsFrom(Bitmap& picture, int top) {
  return Bitmap::Over(picture.Width(), picture.Height() - top, picture.Stride(),
                      std::shared_ptr<uint8_t>(picture.Row(top), [](uint8_t*) {}));
}

// The anchor searched on the binned page near `guess` (its top-left, in
// page pixels), then confirmed on the grids the scale allows.
std::optional<FoundScale> Confirm(const Bitmap& picture, const Bitmap& binned, double scale, const Target& t,
                                  const Bitmap& needle, Point guess, Fit& fit) {
  const Rect near{guess.x - kHalvedSlack, guess.y - kHalvedSlack, guess.x + needle.Width() + kHalvedSlack - 1,
                  guess.y + needle.Height() + kHalvedSlack - 1};
  Bitmap patch;
  CutFromBitmap(binned, near, patch);
  Point centre;
  if (!Search(patch, needle, t.tolerance + kGuessExtraTolerance, std::max(t.fuzzyPercent, kGuessFuzzyPercent),
              centre)) {
    return std::nullopt;
  }
  const Point corner{near.left + centre.x - needle.Width() / 2, near.top + centre.y - needle.Height() / 2};
  return Refine(picture, scale, t, needle, corner.x * scale, corner.y * scale, fit);
}

// The anchors looked for at `scale` in three steps, each cheaper than the
// next and letting fewer places through. The picture is binned to the page
// (BinnedPage) and halved; the halved anchor is searched on the halved page
// with wider limits, at two of its four phases (the other two lie a page
// pixel off on one axis, which the wide limits allow for); each place found
// is searched with the whole anchor on the binned page around it and then
// confirmed on every grid the scale allows (Refine).
std::optional<FoundScale> FindAtScale(const Bitmap& picture, double scale, const std::vector<Target>& targets,
                                      const std::vector<Bitmap>& needles, const std::optional<ClientPlace>& client) {
  const Bitmap binned = BinnedPage(picture, scale);
  const Bitmap halved = binned.IsEmpty() ? Bitmap() : Halved(binned, 0, 0);
  if (halved.IsEmpty()) return std::nullopt;
  // A place tried is painted over, so the next search goes on past it; the
  // paint is taken off again before the next search.
  Bitmap searched;  // made at the first paint
  std::vector<Rect> painted;
  for (size_t i = 0; i < targets.size(); ++i) {
    const Target& t = targets[i];
    const Bitmap& needle = needles[i];
    if (needle.IsEmpty()) continue;
    for (const int phase : {0, 1}) {
      const Bitmap small = Halved(needle, phase, phase);
      if (small.IsEmpty()) continue;
      for (const Rect& r : painted) Restore(searched, halved, r);
      painted.clear();
      // The search goes in raster order and the paint only adds differing
      // pixels: rows above the last place found need no second look.
      int top = 0;
      for (int guess = 0; guess < kMaxGuesses; ++guess) {
        const Bitmap below = top > 0 ? RowsFrom(searched, top) : Bitmap();
        const Bitmap& hay = top > 0 ? below : searched.IsEmpty() ? halved : searched;
        Point centre;
        if (!Search(hay, small, t.tolerance + kGuessExtraTolerance, std::max(t.fuzzyPercent, kGuessFuzzyPercent),
                    centre)) {
          break;
        }
        centre.y += top;
        const Point corner{centre.x - small.Width() / 2, centre.y - small.Height() / 2};
        Fit fit;
        if (std::optional<FoundScale> f =
                Confirm(picture, binned, scale, t, needle, {corner.x * 2 - phase, corner.y * 2 - phase}, fit)) {
          if (std::optional<FoundScale> snapped = Snapped(picture, t, needle, *f, fit, client)) return snapped;
          return f;
        }
        if (searched.IsEmpty()) searched = halved.Clone();
        const int half = std::max(small.Width(), small.Height()) / 3;
        const Rect r{std::max(0, centre.x - half), std::max(0, centre.y - half),
                     std::min(searched.Width(), centre.x + half + 1), std::min(searched.Height(), centre.y + half + 1)};
        searched.FillRect(r, kPaint);
        painted.push_back(r);
        top = corner.y;
      }
    }
  }
  return std::nullopt;
}

}  // namespace

int GridRepeat(double scale) {
  for (int n = 1; n < kLongestRepeat; ++n) {
    const double pages = n / scale;
    if (std::fabs(pages - std::round(pages)) < 1e-6) return n;
  }
  return kLongestRepeat;
}

bool HoldsPageAt(Size window, Size page, double scale) {
  return window.width >= page.width * scale && window.height >= page.height * scale;
}

std::vector<double> ScalesToTry(Size window, Size page, double first) {
  std::vector<double> order;
  if (first != 0 && first != 1.0) order.push_back(first);
  const auto add = [&order](double s) {
    if (s != 1.0 && std::find(order.begin(), order.end(), s) == order.end()) order.push_back(s);
  };
  for (auto s = std::rbegin(kDeviceScales); s != std::rend(kDeviceScales); ++s) {
    if (HoldsPageAt(window, page, *s)) add(*s);
  }
  for (const double s : kDeviceScales) add(s);
  return order;
}

std::optional<FoundScale> FindPageScale(const Bitmap& picture, std::span<const double> scales,
                                        const std::optional<ClientPlace>& client) {
  if (picture.IsEmpty()) return std::nullopt;
  const std::vector<Target> targets = Targets();
  std::vector<Bitmap> needles;
  for (const Target& t : targets) needles.push_back(LoadResourceBitmap(t.image));

  for (const double scale : scales) {
    if (scale == 1.0) {
      for (size_t i = 0; i < targets.size(); ++i) {
        Point centre;
        if (Search(picture, needles[i], targets[i].tolerance, targets[i].fuzzyPercent, centre)) {
          return Found(PageGrid{}, targets[i], centre);
        }
      }
      continue;
    }
    if (!(scale > kMinPageScale && scale <= kMaxPageScale)) continue;
    if (std::optional<FoundScale> f = FindAtScale(picture, scale, targets, needles, client)) return f;
  }
  return std::nullopt;
}

}  // namespace vz
