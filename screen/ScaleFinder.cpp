#include "screen/ScaleFinder.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "facts/Anchors.h"
#include "image/ImageSearch.h"
#include "image/ResourceBitmap.h"
#include "image/Toolkit.h"
#include "screen/PageArea.h"

namespace vz {

namespace {

constexpr int kBpp = Bitmap::kBytesPerPixel;
constexpr int kLongestRepeat = 16;
// The first search of a rebuild on a guessed grid, which may be off by up
// to half a page pixel: how much wider its limits are than the anchor's.
constexpr int kGuessExtraTolerance = 40;
constexpr int kGuessFuzzyPercent = 15;
constexpr int kGuessesPerAxis = 2;
// How far, in page pixels, the place found on the guessed grid may lie from
// the anchor's place on the right one.
constexpr int kSlack = 2;
// Places found on the guessed grid tried per anchor, and the colour a place
// no grid confirms is painted over with (no anchor's colour is near it).
constexpr int kMaxGuesses = 8;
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

Fit BestFit(const Bitmap& hay, const Bitmap& needle, int tolerance) {
  Fit best;
  for (int y = 0; y + needle.Height() <= hay.Height(); ++y) {
    for (int x = 0; x + needle.Width() <= hay.Width(); ++x) {
      Fit f{0, 0, {x, y}};
      for (int r = 0; r < needle.Height(); ++r) {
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
Fit FitOn(const Bitmap& picture, const PageGrid& grid, const Bitmap& needle, int tolerance, double guessX,
          double guessY, Point& centre) {
  const int left = static_cast<int>(std::lround((guessX - grid.CornerX()) / grid.scale));
  const int top = static_cast<int>(std::lround((guessY - grid.CornerY()) / grid.ScaleY()));
  const Rect patch{left - kSlack, top - kSlack, left + needle.Width() + kSlack, top + needle.Height() + kSlack};
  const Fit f = BestFit(UnscalePage(picture, grid, patch), needle, tolerance);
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
      const Fit f = FitOn(picture, grid, needle, t.tolerance, guessX, guessY, centre);
      if (f.differing > Allowance(needle, t.fuzzyPercent)) continue;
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
// the corner found); `moved` is what was added to them.
PageGrid Rebased(const PageGrid& grid, Point& moved) {
  const auto axis = [](double corner, double scale, int& pages, int& origin, double& fraction) {
    pages = static_cast<int>(std::floor(corner / scale));
    const double start = corner - pages * scale;
    origin = static_cast<int>(std::floor(start));
    fraction = start - origin;
  };
  PageGrid out = grid;
  axis(grid.CornerX(), grid.scale, moved.x, out.origin.x, out.fractionX);
  axis(grid.CornerY(), grid.ScaleY(), moved.y, out.origin.y, out.fractionY);
  return out;
}

// Browsers stretch the page to fill a content area of whole device pixels,
// so each axis may have its own scale, and the grid no longer repeats every
// few pixels: it starts at the content area's corner. The corner and width
// come from the browser's bar line above the page; the bottom, which a
// frame or border of unknown width hides, is tried over the picture's last
// rows. Each such grid is kept only where the anchor fits it better than
// the nominal grid `found`. (A line on the page taken for the bar's gives
// a corner that is off, but a stretch so slight that near the anchor the
// grid is as good, and page coordinates are kept as the nominal grid's.)
std::optional<FoundScale> Snapped(const Bitmap& picture, const Target& t, const Bitmap& needle, const FoundScale& found,
                                  const Fit& foundFit) {
  const double scale = found.grid.scale;
  const Point centre{found.pageOrigin.x - t.originOffset.x, found.pageOrigin.y - t.originOffset.y};
  const Point corner{centre.x - needle.Width() / 2, centre.y - needle.Height() / 2};
  const double guessX = found.grid.CornerX() + corner.x * scale;
  const double guessY = found.grid.CornerY() + corner.y * found.grid.ScaleY();
  // A window's picture holds a row and a column beyond its right and
  // bottom edges, which are no part of its frame.
  const Rect whole{0, 0, picture.Width() - 1, picture.Height() - 1};
  const Rect page = FindPageArea(picture, whole, PageToPicture(found.grid, centre), static_cast<int>(std::ceil(scale)));
  if (page == whole || page.IsEmpty()) return std::nullopt;
  std::optional<FoundScale> best;
  Fit bestFit = foundFit;
  std::vector<PageGrid> tried;
  for (const double ratio : Ratios(scale)) {
    for (int bottom = picture.Height(); bottom > std::max(page.top, picture.Height() - kBottomReach); --bottom) {
      const PageGrid grid = SnappedPageGrid(ratio, {page.left, page.top}, {page.Width(), bottom - page.top});
      if (std::find(tried.begin(), tried.end(), grid) != tried.end()) continue;
      tried.push_back(grid);
      Point at;
      const Fit f = FitOn(picture, grid, needle, t.tolerance, guessX, guessY, at);
      if (f.differing > Allowance(needle, t.fuzzyPercent) || !Better(f, bestFit)) continue;
      bestFit = f;
      Point moved;
      const PageGrid rebased = Rebased(grid, moved);
      best = Found(rebased, t, {at.x + moved.x, at.y + moved.y});
      best->contentArea = page;
      best->nominalScale = ratio;
    }
  }
  return best;
}

// The anchors searched in the picture rebuilt on guessed grids at `scale`,
// each place found confirmed on the grids the scale allows. A guessed grid
// is off the right one by up to half a repeat, which makes every edge of
// the rebuilt picture a mix of its two sides: the first search allows for
// that with wider limits. More guesses per axis narrow the miss.
std::optional<FoundScale> FindAtScale(const Bitmap& picture, double scale, const std::vector<Target>& targets,
                                      const std::vector<Bitmap>& needles) {
  const int repeat = GridRepeat(scale);
  const int guesses = std::min(repeat, kGuessesPerAxis);
  const Size size = PageSizeIn(PageGrid{scale}, picture.Dimensions());
  const Rect whole{0, 0, size.width, size.height};
  for (int gy = 0; gy < guesses; ++gy) {
    for (int gx = 0; gx < guesses; ++gx) {
      const Point shift{gx * repeat / guesses, gy * repeat / guesses};
      Bitmap rebuilt = UnscalePage(picture, PageGrid{scale, shift}, whole);
      if (rebuilt.IsEmpty()) return std::nullopt;
      for (size_t i = 0; i < targets.size(); ++i) {
        const Target& t = targets[i];
        const Bitmap& needle = needles[i];
        if (needle.IsEmpty()) continue;
        // A place that the wide limits let through but no grid confirms is
        // painted over, so the next search goes on past it.
        Bitmap searched;
        const Bitmap* hay = &rebuilt;
        for (int guess = 0; guess < kMaxGuesses; ++guess) {
          Point centre;
          if (!Search(*hay, needle, t.tolerance + kGuessExtraTolerance, std::max(t.fuzzyPercent, kGuessFuzzyPercent),
                      centre)) {
            break;
          }
          const Point corner{centre.x - needle.Width() / 2, centre.y - needle.Height() / 2};
          const double guessX = shift.x + corner.x * scale;
          const double guessY = shift.y + corner.y * scale;
          Fit fit;
          if (std::optional<FoundScale> f = Refine(picture, scale, t, needle, guessX, guessY, fit)) {
            if (std::optional<FoundScale> snapped = Snapped(picture, t, needle, *f, fit)) return snapped;
            return f;
          }
          if (searched.IsEmpty()) {
            searched = rebuilt.Clone();
            hay = &searched;
          }
          const int half = std::max(needle.Width(), needle.Height()) / 3;
          searched.FillRect(Rect{centre.x - half, centre.y - half, centre.x + half + 1, centre.y + half + 1}, kPaint);
        }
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

std::optional<FoundScale> FindPageScale(const Bitmap& picture, std::span<const double> scales) {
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
    if (std::optional<FoundScale> f = FindAtScale(picture, scale, targets, needles)) return f;
  }
  return std::nullopt;
}

}  // namespace vz
