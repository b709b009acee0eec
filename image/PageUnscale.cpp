#include "image/PageUnscale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vz {

namespace {

constexpr int kBpp = Bitmap::kBytesPerPixel;
// Page pixels solved beyond the area on each side, so that the area's edge
// pixels share the picture pixels between them and their neighbours.
constexpr int kMargin = 2;
// The same for a part of a larger rebuild, which must come out as that
// rebuild has it. Each page pixel solved beyond the part shrinks the
// difference at its edge by a factor of two to three; at 16 a few pixels
// of a random picture in a million still round the other way, at 20 none
// did (nor of the game's captures).
constexpr int kPartMargin = 20;
// The same for a part rebuilt for a reader that tolerates a level or two.
// On the game's captures (Chromium, tabbed, Firefox's per-axis grids) 5
// leaves no pixel more than one level off the whole rebuild at 1.25 to
// 1.75 (4 leaves three, 3 fourteen). At exactly 2 each pixel of margin
// shrinks the difference by a factor of three: 3 leaves two levels, 2
// five, at a part's edge (a letter's tile shows its flat ground there).
constexpr int kReadingMargin = 5;
constexpr int kReadingMarginAtTwo = 2;
// Keeps a page pixel no picture pixel sees solvable (it comes out 0); too
// small to move any other by a level.
constexpr double kRidge = 1e-4;

// One axis of the grid: which picture pixels see the page pixels
// [first, first + count) and with what weights, and the factor of the
// least-squares system they make (a tridiagonal one, as each picture pixel
// mixes two neighbouring page pixels).
// The picture pixels [begin, end) that show page pixels [first, first +
// count) on one axis.
std::pair<int, int> PictureSpan(double scale, double origin, int first, int count, int pictureSize) {
  const double lo = std::clamp(origin + first * scale, 0.0, static_cast<double>(pictureSize));
  const double hi =
      std::clamp(origin + (static_cast<double>(first) + count) * scale, 0.0, static_cast<double>(pictureSize));
  const int begin = static_cast<int>(std::floor(lo));
  return {begin, std::max(begin, static_cast<int>(std::ceil(hi)))};
}

class Axis {
 public:
  Axis(double scale, double origin, int first, int count, int pictureSize) : count_(count) {
    std::tie(begin_, end_) = PictureSpan(scale, origin, first, count, pictureSize);
    left_.assign(static_cast<size_t>(end_ - begin_), -1);
    weight_.assign(static_cast<size_t>(end_ - begin_), 0.0);
    std::vector<double> diag(static_cast<size_t>(count), kRidge);
    std::vector<double> below(static_cast<size_t>(count), 0.0);  // [k]: between k - 1 and k
    for (int x = begin_; x < end_; ++x) {
      const double u = (x - origin + 0.5) / scale - 0.5;
      const double whole = std::floor(u);
      const double k = whole - first;
      if (k < 0 || k + 1 >= count) continue;
      const auto i = static_cast<size_t>(k);
      const double f = u - whole;
      left_[static_cast<size_t>(x - begin_)] = static_cast<int>(i);
      weight_[static_cast<size_t>(x - begin_)] = f;
      diag[i] += (1 - f) * (1 - f);
      diag[i + 1] += f * f;
      below[i + 1] += (1 - f) * f;
    }
    l_.resize(static_cast<size_t>(count));
    m_.resize(static_cast<size_t>(count));
    inverse_.resize(static_cast<size_t>(count));
    for (size_t k = 0; k < l_.size(); ++k) {
      m_[k] = k > 0 ? below[k] / l_[k - 1] : 0.0;
      l_[k] = std::sqrt(diag[k] - m_[k] * m_[k]);
      inverse_[k] = 1 / l_[k];
    }
    after_.resize(static_cast<size_t>(count));
    squared_.resize(static_cast<size_t>(count));
    before_.resize(static_cast<size_t>(count));
    for (size_t k = 0; k < l_.size(); ++k) {
      after_[k] = k > 0 ? static_cast<float>(m_[k] / l_[k - 1]) : 0.0f;
      squared_[k] = static_cast<float>(inverse_[k] * inverse_[k]);
      before_[k] = k + 1 < l_.size() ? static_cast<float>(m_[k + 1] * inverse_[k]) : 0.0f;
    }
  }

  int Begin() const { return begin_; }
  int End() const { return end_; }
  int Count() const { return count_; }

  // Solve in floats for the reading rebuilds, with a multiply fewer a step
  // (the factor's diagonal folded in: w = r - after * w before it, then x =
  // w * squared - before * x after it). SolveLanes: Count() rows of `lanes`
  // side by side, as Solve. SolveRuns: `runs` runs of Count() pixels of
  // `Lanes` floats, `stride` floats apart, each along itself, a few side by
  // side so that the steps of one need not wait on each other.
  void SolveLanes(float* r, size_t lanes) const {
    const auto n = static_cast<size_t>(count_);
    if (n == 0) return;
    for (size_t k = 1; k < n; ++k) {
      float* __restrict row = r + k * lanes;
      const float* __restrict previous = row - lanes;
      const float a = after_[k];
      for (size_t i = 0; i < lanes; ++i) row[i] -= a * previous[i];
    }
    for (size_t i = 0; i < lanes; ++i) r[(n - 1) * lanes + i] *= squared_[n - 1];
    for (size_t k = n - 1; k-- > 0;) {
      float* __restrict row = r + k * lanes;
      const float* __restrict next = row + lanes;
      const float c = squared_[k], b = before_[k];
      for (size_t i = 0; i < lanes; ++i) row[i] = row[i] * c - b * next[i];
    }
  }
  template <size_t Lanes>
  void SolveRuns(float* r, size_t stride, size_t runs) const {
    if (count_ == 0) return;
    constexpr size_t kSide = 8;
    size_t first = 0;
    for (; first + kSide <= runs; first += kSide) SolveSide<Lanes, kSide>(r + first * stride, stride);
    SolveRest<Lanes, kSide - 1>(r + first * stride, stride, runs - first);
  }
  // The last fewer than `Side` + 1 runs, side by side.
  template <size_t Lanes, size_t Side>
  void SolveRest(float* r, size_t stride, size_t runs) const {
    if constexpr (Side > 0) {
      if (runs == Side) return SolveSide<Lanes, Side>(r, stride);
      SolveRest<Lanes, Side - 1>(r, stride, runs);
    }
  }
  // `Side` runs solved together, each step's neighbours carried in
  // registers: read back from memory, every step of a run would wait on
  // the store of the one before it. The same products and differences as
  // SolveLanes, so the same floats.
  template <size_t Lanes, size_t Side>
  void SolveSide(float* r, size_t stride) const {
    const auto n = static_cast<size_t>(count_);
#if defined(__SSE2__)
    if constexpr (Lanes == 4) {
      __m128 carry[Side];
      for (size_t b = 0; b < Side; ++b) carry[b] = _mm_loadu_ps(r + b * stride);
      for (size_t k = 1; k < n; ++k) {
        const __m128 a = _mm_set1_ps(after_[k]);
        for (size_t b = 0; b < Side; ++b) {
          float* run = r + b * stride + k * Lanes;
          carry[b] = _mm_sub_ps(_mm_loadu_ps(run), _mm_mul_ps(a, carry[b]));
          _mm_storeu_ps(run, carry[b]);
        }
      }
      const __m128 last = _mm_set1_ps(squared_[n - 1]);
      for (size_t b = 0; b < Side; ++b) {
        carry[b] = _mm_mul_ps(carry[b], last);
        _mm_storeu_ps(r + b * stride + (n - 1) * Lanes, carry[b]);
      }
      for (size_t k = n - 1; k-- > 0;) {
        const __m128 c = _mm_set1_ps(squared_[k]), a = _mm_set1_ps(before_[k]);
        for (size_t b = 0; b < Side; ++b) {
          float* run = r + b * stride + k * Lanes;
          carry[b] = _mm_sub_ps(_mm_mul_ps(_mm_loadu_ps(run), c), _mm_mul_ps(a, carry[b]));
          _mm_storeu_ps(run, carry[b]);
        }
      }
      return;
    }
#endif
    for (size_t b = 0; b < Side; ++b) {
      float* run = r + b * stride;
      for (size_t k = 1; k < n; ++k) {
        for (size_t i = 0; i < Lanes; ++i) run[k * Lanes + i] -= after_[k] * run[(k - 1) * Lanes + i];
      }
      for (size_t i = 0; i < Lanes; ++i) run[(n - 1) * Lanes + i] *= squared_[n - 1];
      for (size_t k = n - 1; k-- > 0;) {
        for (size_t i = 0; i < Lanes; ++i)
          run[k * Lanes + i] = run[k * Lanes + i] * squared_[k] - before_[k] * run[(k + 1) * Lanes + i];
      }
    }
  }

  // Adds the `lanes` values of the picture pixel at `position`
  // (begin..end) to the right-hand side `r`: Count() rows of `lanes`.
  template <class T, class V>
  void Add(int position, const V* values, size_t lanes, T* r) const {
    const auto p = static_cast<size_t>(position - begin_);
    const int k = left_[p];
    if (k < 0) return;
    const auto f = static_cast<T>(weight_[p]);
    const T g = 1 - f;
    T* a = r + static_cast<size_t>(k) * lanes;
    T* b = a + lanes;
    for (size_t i = 0; i < lanes; ++i) {
      a[i] += g * static_cast<T>(values[i]);
      b[i] += f * static_cast<T>(values[i]);
    }
  }

  // Turns the right-hand side into the page pixels, in place, every lane at
  // once.
  template <class T>
  void Solve(T* r, size_t lanes) const {
    const auto n = static_cast<size_t>(count_);
    for (size_t k = 0; k < n; ++k) {
      T* row = r + k * lanes;
      const auto inverse = static_cast<T>(inverse_[k]);
      const auto m = static_cast<T>(m_[k]);
      const T* previous = k > 0 ? row - lanes : nullptr;
      for (size_t i = 0; i < lanes; ++i) row[i] = (row[i] - (previous ? m * previous[i] : 0)) * inverse;
    }
    for (size_t k = n; k-- > 0;) {
      T* row = r + k * lanes;
      const auto inverse = static_cast<T>(inverse_[k]);
      const auto m = static_cast<T>(k + 1 < n ? m_[k + 1] : 0.0);
      const T* next = k + 1 < n ? row + lanes : nullptr;
      for (size_t i = 0; i < lanes; ++i) row[i] = (row[i] - (next ? m * next[i] : 0)) * inverse;
    }
  }

 private:
  int count_;
  int begin_ = 0;
  int end_ = 0;
  std::vector<int> left_;                        // per picture pixel: its left page pixel, -1 when unused
  std::vector<double> weight_;                   // per picture pixel: the right page pixel's share
  std::vector<double> l_, m_;                    // Cholesky factor: diagonal, and below it
  std::vector<double> inverse_;                  // 1 / l_, taken once rather than per lane
  std::vector<float> after_, squared_, before_;  // SolveLanes' and SolveRuns' factors
};

uint8_t ToLevel(float v) {
  if (!(v > 0.0f)) return 0;
  if (v >= 254.5f) return 255;
  return static_cast<uint8_t>(std::lround(v));
}

// ToLevel without its library call; a value a hair below a half may round
// up, which a reading part affords (a solve's values lie within a few
// times 255, so the conversion cannot overflow).
uint8_t FastLevel(float v) {
  // Truncation is rounding half up for every value not clamped to 0.
  const int level = static_cast<int>(v + 0.5f);  // NOLINT(bugprone-incorrect-roundings)
  return static_cast<uint8_t>(level < 0 ? 0 : level > 255 ? 255 : level);
}

// `count` solved values, kBpp a pixel, as pixels of levels with alpha
// cleared as the exact rebuild leaves it. Sixteen at a time where SSE2 is
// there: its saturating packs clamp for nothing, where a compiler's own
// vectorising spends more on the clamp than on the rest.
void ToPixels(const float* from, uint8_t* to, size_t count) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128 half = _mm_set1_ps(0.5f);
  const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
  for (; i + 16 <= count; i += 16) {
    const __m128i a = _mm_cvttps_epi32(_mm_add_ps(_mm_loadu_ps(from + i), half));
    const __m128i b = _mm_cvttps_epi32(_mm_add_ps(_mm_loadu_ps(from + i + 4), half));
    const __m128i c = _mm_cvttps_epi32(_mm_add_ps(_mm_loadu_ps(from + i + 8), half));
    const __m128i d = _mm_cvttps_epi32(_mm_add_ps(_mm_loadu_ps(from + i + 12), half));
    const __m128i levels = _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_and_si128(levels, colour));
  }
#endif
  for (; i < count; ++i) to[i] = i % kBpp == kBpp - 1 ? 0 : FastLevel(from[i]);
}

void CopyRegion(const Bitmap& picture, Point at, Bitmap& out) {
  for (int y = 0; y < out.Height(); ++y) {
    const int py = at.y + y;
    if (py < 0 || py >= picture.Height()) continue;
    const int from = std::max(0, -at.x);
    const int to = std::min(out.Width(), picture.Width() - at.x);
    if (from >= to) continue;
    std::memcpy(out.Row(y) + static_cast<size_t>(from) * kBpp,
                picture.Row(py) + (static_cast<size_t>(at.x) + from) * kBpp, static_cast<size_t>(to - from) * kBpp);
  }
}

}  // namespace

// The whole origin is added after the fraction's rounding, so a grid
// with no fraction maps exactly as whole-pixel arithmetic does.
Point PageToPicture(const PageGrid& grid, Point page) {
  return {grid.origin.x + static_cast<int>(std::floor((page.x + 0.5) * grid.scale + grid.fractionX)),
          grid.origin.y + static_cast<int>(std::floor((page.y + 0.5) * grid.ScaleY() + grid.fractionY))};
}

Rect PageToPicture(const PageGrid& grid, const Rect& area) {
  const auto edge = [](int origin, double fraction, double scale, int page) {
    return origin + static_cast<int>(std::ceil(page * scale + fraction - 0.5));
  };
  const double sx = grid.scale, sy = grid.ScaleY(), fx = grid.fractionX, fy = grid.fractionY;
  return {edge(grid.origin.x, fx, sx, area.left), edge(grid.origin.y, fy, sy, area.top),
          edge(grid.origin.x, fx, sx, area.right), edge(grid.origin.y, fy, sy, area.bottom)};
}

// A press hits page pixel `page` or later when u >= page, and before
// `page` under both roundings when u < page - 0.5. The slack keeps a
// pixel whose u lands on an edge, where the browser's own arithmetic may
// fall either side of it, out of the area.
Rect PageToPress(const PageGrid& grid, const Rect& area) {
  if (grid.IsUnscaled()) return PageToPicture(grid, area);
  constexpr double kSlack = 1e-3;
  const auto first = [](int origin, double fraction, double scale, int page) {
    return origin + static_cast<int>(std::ceil(page * scale + fraction + kSlack));
  };
  const auto end = [](int origin, double fraction, double scale, int page) {
    return origin + static_cast<int>(std::ceil((page - 0.5) * scale + fraction - kSlack));
  };
  const double sx = grid.scale, sy = grid.ScaleY(), fx = grid.fractionX, fy = grid.fractionY;
  return {first(grid.origin.x, fx, sx, area.left), first(grid.origin.y, fy, sy, area.top),
          end(grid.origin.x, fx, sx, area.right), end(grid.origin.y, fy, sy, area.bottom)};
}

Rect PictureToPage(const PageGrid& grid, const Rect& area) {
  const auto edge = [](int origin, double fraction, double scale, int picture) {
    return static_cast<int>(std::ceil((picture - origin - fraction) / scale - 0.5));
  };
  const double sx = grid.scale, sy = grid.ScaleY(), fx = grid.fractionX, fy = grid.fractionY;
  return {edge(grid.origin.x, fx, sx, area.left), edge(grid.origin.y, fy, sy, area.top),
          edge(grid.origin.x, fx, sx, area.right), edge(grid.origin.y, fy, sy, area.bottom)};
}

namespace {

// An axis of `pages` page pixels stretched to their size times `scale`,
// rounded half up to whole device pixels.
double StretchedScale(double pages, double scale) {
  return pages > 0 ? std::floor(pages * scale + 0.5) / pages : scale;
}

PageGrid StretchedGrid(double scale, Point corner, double columns, double rows) {
  PageGrid grid{StretchedScale(columns, scale), corner};
  grid.scaleY = StretchedScale(rows, scale);
  if (grid.scaleY == grid.scale) grid.scaleY = 0;
  return grid;
}

}  // namespace

PageGrid SnappedPageGrid(double scale, Point corner, Size device) {
  return StretchedGrid(scale, corner, std::round(device.width / scale), std::round(device.height / scale));
}

PageGrid EnclosedPageGrid(double scale, const Rect& screen, Point corner) {
  // A screen edge on a page pixel's edge stays there, whatever the division
  // leaves in the last bit.
  constexpr double kEdge = 1e-9;
  const auto pages = [scale](int first, int end) {
    return std::ceil(end / scale - kEdge) - std::floor(first / scale + kEdge);
  };
  return StretchedGrid(scale, corner, pages(screen.left, screen.right), pages(screen.top, screen.bottom));
}

PageGrid ResnappedPageGrid(const PageGrid& grid, double scale, Point corner, Size device) {
  return ResnappedPageGrid(grid, SnappedPageGrid(scale, corner, device));
}

PageGrid ResnappedPageGrid(const PageGrid& grid, const PageGrid& fresh) {
  PageGrid out = fresh;
  const Point corner = fresh.origin;
  // The corner's page coordinates are whole under a snapped grid.
  const double pageX = std::round((corner.x - grid.CornerX()) / grid.scale);
  const double pageY = std::round((corner.y - grid.CornerY()) / grid.ScaleY());
  // A start a rounding error off a whole pixel is that pixel: an unstretched
  // grid stays a whole-pixel one.
  const auto start = [](double at, int& origin, double& fraction) {
    const double whole = std::round(at);
    origin = static_cast<int>(std::abs(at - whole) < 1e-9 ? whole : std::floor(at));
    fraction = std::abs(at - whole) < 1e-9 ? 0 : at - origin;
  };
  start(corner.x - pageX * out.scale, out.origin.x, out.fractionX);
  start(corner.y - pageY * out.ScaleY(), out.origin.y, out.fractionY);
  return out;
}

Size PageSizeIn(const PageGrid& grid, Size picture) {
  return {static_cast<int>(picture.width / grid.scale), static_cast<int>(picture.height / grid.ScaleY())};
}

namespace {

Rect Grown(const Rect& r, int by) { return Rect{r.left - by, r.top - by, r.right + by, r.bottom + by}; }

// The page pixels `area`, solved over `solved` (which holds it): the page
// pixels beyond `area` share the picture pixels at its edges with it.
Bitmap Rebuild(const Bitmap& picture, const PageGrid& grid, const Rect& area, const Rect& solved) {
  Bitmap out(area.Width(), area.Height());
  if (out.IsEmpty()) return out;
  const int width = area.Width(), height = area.Height();
  const Axis across(grid.scale, grid.CornerX(), solved.left, solved.Width(), picture.Width());
  const Axis down(grid.ScaleY(), grid.CornerY(), solved.top, solved.Height(), picture.Height());
  const int rows = down.End() - down.Begin();
  if (rows == 0 || across.End() == across.Begin()) return out;
  const auto skipX = static_cast<size_t>(area.left - solved.left);
  const auto skipY = static_cast<size_t>(area.top - solved.top);

  // Each picture row solved along the page's columns (rows x width x 3),
  // a batch of rows at a time with their channels as lanes: the solve runs
  // along the row, one step after the other, and the lanes side by side.
  const size_t lanes = static_cast<size_t>(width) * 3;
  std::vector<float> partial(static_cast<size_t>(rows) * lanes);
  constexpr int kBatch = 8;
  std::vector<double> r(static_cast<size_t>(across.Count()) * 3 * kBatch);
  std::array<uint8_t, size_t{3} * kBatch> values{};
  for (int y0 = down.Begin(); y0 < down.End(); y0 += kBatch) {
    const int batch = std::min(kBatch, down.End() - y0);
    const auto batchLanes = static_cast<size_t>(batch) * 3;
    std::fill(r.begin(), r.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(across.Count()) * batchLanes), 0.0);
    for (int x = across.Begin(); x < across.End(); ++x) {
      for (int b = 0; b < batch; ++b) {
        const uint8_t* pixel = picture.Row(y0 + b) + static_cast<size_t>(x) * kBpp;
        for (size_t ch = 0; ch < 3; ++ch) values[static_cast<size_t>(b) * 3 + ch] = pixel[ch];
      }
      across.Add(x, values.data(), batchLanes, r.data());
    }
    across.Solve(r.data(), batchLanes);
    for (int b = 0; b < batch; ++b) {
      float* dst = partial.data() + static_cast<size_t>(y0 + b - down.Begin()) * lanes;
      for (size_t X = 0; X < static_cast<size_t>(width); ++X) {
        const double* result = r.data() + (X + skipX) * batchLanes + static_cast<size_t>(b) * 3;
        for (size_t ch = 0; ch < 3; ++ch) dst[X * 3 + ch] = static_cast<float>(result[ch]);
      }
    }
  }

  // Then down the rows, every column and channel as a lane.
  std::vector<float> columns(static_cast<size_t>(down.Count()) * lanes, 0.0f);
  for (int y = down.Begin(); y < down.End(); ++y) {
    down.Add(y, partial.data() + static_cast<size_t>(y - down.Begin()) * lanes, lanes, columns.data());
  }
  down.Solve(columns.data(), lanes);
  for (int Y = 0; Y < height; ++Y) {
    const float* result = columns.data() + (static_cast<size_t>(Y) + skipY) * lanes;
    uint8_t* dst = out.Row(Y);
    for (int X = 0; X < width; ++X) {
      for (int ch = 0; ch < 3; ++ch)
        dst[static_cast<size_t>(X) * kBpp + ch] = ToLevel(result[static_cast<size_t>(X) * 3 + ch]);
    }
  }
  return out;
}

// The axes of recent reading rebuilds, kept: a pass reads the same few
// regions each time, and making an axis (a division per picture pixel, a
// square root per page pixel) costs as much as a tenth of a small part's
// solve. Replaced in turn, so the axis last made is never the one dropped.
const Axis& ReadingAxis(double scale, double origin, int first, int count, int pictureSize) {
  struct Entry {
    std::tuple<double, double, int, int, int> key;
    Axis axis;
  };
  constexpr size_t kKept = 64;
  thread_local std::vector<Entry> kept;
  thread_local size_t next = 0;
  const auto key = std::make_tuple(scale, origin, first, count, pictureSize);
  for (const Entry& entry : kept) {
    if (entry.key == key) return entry.axis;
  }
  Entry made{key, Axis(scale, origin, first, count, pictureSize)};
  if (kept.size() < kKept) {
    kept.reserve(kKept);  // never moved, so axes handed out stay valid
    kept.push_back(std::move(made));
    return kept.back().axis;
  }
  Entry& slot = kept[next];
  next = (next + 1) % kKept;
  slot = std::move(made);
  return slot.axis;
}

// Buffers of the reading rebuilds, kept from call to call: a part's are
// large enough that the allocator maps and unmaps them each time, which
// cost more than the solve.
struct ReadingScratch {
  std::vector<float> down, across;
  std::vector<uint8_t> source;
  std::vector<uint16_t> rows;
};
ReadingScratch& Scratch() {
  thread_local ReadingScratch scratch;
  return scratch;
}

// The rest of a reading rebuild once `down` holds the solved rows' values
// down the columns (`lanes` floats a row, kBpp a column, `columns` columns
// from across.Begin(); or, `summed`, page columns from solved.left already
// carrying the picture's share, across's right-hand side): each of the
// area's rows solved along itself, a few side by side.
void FinishAcross(const Axis& across, bool summed, std::vector<float>& down, size_t lanes, const Rect& area,
                  const Rect& solved, ReadingScratch& scratch, Bitmap& out) {
  const int width = area.Width(), height = area.Height();
  const auto skipX = static_cast<size_t>(area.left - solved.left);
  const auto skipY = static_cast<size_t>(area.top - solved.top);
  float* r = down.data() + skipY * lanes;
  size_t stride = lanes;
  if (!summed) {
    stride = static_cast<size_t>(across.Count()) * kBpp;
    scratch.across.assign(static_cast<size_t>(height) * stride, 0.0f);
    for (size_t Y = 0; Y < static_cast<size_t>(height); ++Y) {
      const float* row = r + Y * lanes;
      float* to = scratch.across.data() + Y * stride;
      for (int x = across.Begin(); x < across.End(); ++x) {
        across.Add(x, row + static_cast<size_t>(x - across.Begin()) * kBpp, kBpp, to);
      }
    }
    r = scratch.across.data();
  }
  across.SolveRuns<kBpp>(r, stride, static_cast<size_t>(height));
  const auto bytes = static_cast<size_t>(width) * kBpp;
  for (int Y = 0; Y < height; ++Y) {
    const float* __restrict from = r + static_cast<size_t>(Y) * stride + skipX * kBpp;
    uint8_t* __restrict dst = out.Row(Y);
    ToPixels(from, dst, bytes);
  }
}

// The same result as Rebuild within float rounding, in the other order
// (down the columns first, every picture column and channel as a lane,
// then along the rows), so that each step runs over contiguous lanes. The
// picture's own bytes are the lanes, alpha among them: a row is then one
// run to convert, which costs less than the lane it wastes.
Bitmap RebuildFast(const Bitmap& picture, const PageGrid& grid, const Rect& area, const Rect& solved) {
  Bitmap out(area.Width(), area.Height());
  if (out.IsEmpty()) return out;
  const Axis& across = ReadingAxis(grid.scale, grid.CornerX(), solved.left, solved.Width(), picture.Width());
  const Axis& down = ReadingAxis(grid.ScaleY(), grid.CornerY(), solved.top, solved.Height(), picture.Height());
  const int columns = across.End() - across.Begin();
  if (columns == 0 || down.End() == down.Begin()) return out;
  const auto lanes = static_cast<size_t>(columns) * kBpp;
  ReadingScratch& scratch = Scratch();
  scratch.down.assign(static_cast<size_t>(down.Count()) * lanes, 0.0f);
  for (int y = down.Begin(); y < down.End(); ++y) {
    down.Add(y, picture.Row(y) + static_cast<size_t>(across.Begin()) * kBpp, lanes, scratch.down.data());
  }
  down.SolveLanes(scratch.down.data(), lanes);
  FinishAcross(across, false, scratch.down, lanes, area, solved, scratch, out);
  return out;
}

// Exactly 2 on both axes with the page on whole pixels: page pixel p is
// seen by picture pixels 2p - 1 .. 2p + 2 (from its corner) with weights
// 1, 3, 3, 1 quarters, so both axes' right-hand sides are summed in
// integers at once (at most 255 * 64, within 16 bits), and only then
// solved, at the page's own size rather than the picture's.
bool AtTwo(const PageGrid& grid) {
  return grid.scale == 2.0 && grid.ScaleY() == 2.0 && grid.fractionX == 0 && grid.fractionY == 0;
}

// With AVX2 where the processor has it: the integer sums are most of the
// work here, and twice as wide. (The rest of a reading rebuild ran slower
// so built.) The clones' resolver runs while the program is being loaded,
// before ThreadSanitizer has started, and its instrumented entry crashes
// there: that build keeps the one default body.
#if defined(__SANITIZE_THREAD__)
#define VZ_AVX2_CLONES
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VZ_AVX2_CLONES
#endif
#endif
#ifndef VZ_AVX2_CLONES
#define VZ_AVX2_CLONES __attribute__((target_clones("avx2", "default")))
#endif
VZ_AVX2_CLONES Bitmap RebuildAtTwo(const Bitmap& picture, const PageGrid& grid, const Rect& area, const Rect& solved) {
  // Every byte is written below (ToPixels clears alpha).
  Bitmap out = Bitmap::WithoutClearing(area.Width(), area.Height());
  if (out.IsEmpty()) return out;
  const Axis& across = ReadingAxis(2.0, grid.CornerX(), solved.left, solved.Width(), picture.Width());
  const Axis& down = ReadingAxis(2.0, grid.CornerY(), solved.top, solved.Height(), picture.Height());
  const int rows = solved.Height(), columns = solved.Width();
  const int across2 = 2 * columns + 2, down2 = 2 * rows + 2;
  ReadingScratch& scratch = Scratch();
  // The picture rows from 2 * first - 1, each from 2 * first - 1 along
  // it, zero where the solve leaves them out: its first and last page
  // pixels' outer neighbours' shares (two rows, two columns at each end),
  // and what lies beyond the picture. A block inside the picture is read
  // where it lies, its end columns cleared once summed down.
  const auto n = static_cast<size_t>(across2) * kBpp;
  const int x0 = grid.origin.x + 2 * solved.left - 1, y0 = grid.origin.y + 2 * solved.top - 1;
  const bool inside = x0 >= 0 && y0 >= 0 && x0 + across2 <= picture.Width() && y0 + down2 <= picture.Height();
  scratch.source.resize(inside ? n : static_cast<size_t>(down2) * n);
  if (inside) {
    std::fill(scratch.source.begin(), scratch.source.end(), 0);
  } else {
    const int fromX = std::clamp(-x0, 2, across2 - 2), toX = std::clamp(picture.Width() - x0, fromX, across2 - 2);
    const int fromY = std::clamp(-y0, 2, down2 - 2), toY = std::clamp(picture.Height() - y0, fromY, down2 - 2);
    for (int i = 0; i < down2; ++i) {
      uint8_t* row = scratch.source.data() + static_cast<size_t>(i) * n;
      if (i < fromY || i >= toY) {
        std::memset(row, 0, n);
        continue;
      }
      const auto left = static_cast<size_t>(fromX) * kBpp, right = static_cast<size_t>(toX) * kBpp;
      std::memset(row, 0, left);
      std::memcpy(row + left, picture.Row(y0 + i) + static_cast<size_t>(x0) * kBpp + left, right - left);
      std::memset(row + right, 0, n - right);
    }
  }
  const auto sourceRow = [&](int i) -> const uint8_t* {
    if (!inside) return scratch.source.data() + static_cast<size_t>(i) * n;
    if (i < 2 || i >= down2 - 2) return scratch.source.data();
    return picture.Row(y0 + i) + static_cast<size_t>(x0) * kBpp;
  };
  constexpr auto kPixel = static_cast<size_t>(kBpp);
  const auto lanes = static_cast<size_t>(columns) * kPixel;
  scratch.rows.resize(n);
  scratch.down.resize(static_cast<size_t>(rows) * lanes);
  for (int q = 0; q < rows; ++q) {
    const uint8_t* __restrict s0 = sourceRow(2 * q);
    const uint8_t* __restrict s1 = sourceRow(2 * q + 1);
    const uint8_t* __restrict s2 = sourceRow(2 * q + 2);
    const uint8_t* __restrict s3 = sourceRow(2 * q + 3);
    uint16_t* __restrict t = scratch.rows.data();
    for (size_t i = 0; i < n; ++i) t[i] = static_cast<uint16_t>(s0[i] + 3 * (s1[i] + s2[i]) + s3[i]);
    std::fill(t, t + 2 * kPixel, 0);
    std::fill(t + n - 2 * kPixel, t + n, 0);
    // Along the row at every other picture column, the page pixels' own:
    // the 64-bit pixels of two page pixels' four picture columns regrouped
    // by weight, two page pixels a step.
    float* __restrict z = scratch.down.data() + static_cast<size_t>(q) * lanes;
    size_t j = 0;
#if defined(__SSE2__)
    const __m128 sixteenth = _mm_set1_ps(1.0f / 16);
    for (; j + 2 <= static_cast<size_t>(columns); j += 2) {
      const uint16_t* at = t + 2 * j * kPixel;
      const __m128i l0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
      const __m128i l1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 2 * kPixel));
      const __m128i l2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 4 * kPixel));
      const __m128i inner = _mm_add_epi16(_mm_unpackhi_epi64(l0, l1), _mm_unpacklo_epi64(l1, l2));
      const __m128i outer = _mm_add_epi16(_mm_unpacklo_epi64(l0, l1), _mm_unpackhi_epi64(l1, l2));
      const __m128i sum = _mm_add_epi16(outer, _mm_add_epi16(inner, _mm_add_epi16(inner, inner)));
      const __m128i none = _mm_setzero_si128();
      _mm_storeu_ps(z + j * kPixel, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(sum, none)), sixteenth));
      _mm_storeu_ps(z + (j + 1) * kPixel, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(sum, none)), sixteenth));
    }
#endif
    for (; j < static_cast<size_t>(columns); ++j) {
      const uint16_t* __restrict at = t + 2 * j * kPixel;
      for (size_t ch = 0; ch < kPixel; ++ch) {
        const auto sum =
            static_cast<uint16_t>(at[ch] + 3 * (at[ch + kPixel] + at[ch + 2 * kPixel]) + at[ch + 3 * kPixel]);
        z[j * kPixel + ch] = static_cast<float>(sum) * (1.0f / 16);
      }
    }
  }
  down.SolveLanes(scratch.down.data(), lanes);
  FinishAcross(across, true, scratch.down, lanes, area, solved, scratch, out);
  return out;
}

bool Undoable(const Bitmap& picture, const PageGrid& grid, const Rect& area) {
  const auto within = [](double s) { return s >= kMinPageScale && s <= kMaxPageScale; };
  return !picture.IsEmpty() && !area.IsEmpty() && within(grid.scale) && within(grid.ScaleY()) &&
         std::isfinite(grid.fractionX) && std::isfinite(grid.fractionY);
}

}  // namespace

Bitmap UnscalePage(const Bitmap& picture, const PageGrid& grid, const Rect& area) {
  if (!Undoable(picture, grid, area)) return {};
  if (grid.IsUnscaled()) {
    Bitmap out(area.Width(), area.Height());
    if (!out.IsEmpty()) CopyRegion(picture, Point{grid.origin.x + area.left, grid.origin.y + area.top}, out);
    return out;
  }
  return Rebuild(picture, grid, area, Grown(area, kMargin));
}

namespace {

Rect Clipped(const Rect& r, const Rect& to) {
  return Rect{std::max(r.left, to.left), std::max(r.top, to.top), std::min(r.right, to.right),
              std::min(r.bottom, to.bottom)};
}

// The page pixels solved for `area` of the whole: the whole rebuild's own
// bounds where the part reaches them, so that its edge pixels are solved as
// there.
Rect SolvedFor(const PageGrid& grid, const Rect& whole, const Rect& area, PartUse use) {
  const int reading = AtTwo(grid) ? kReadingMarginAtTwo : kReadingMargin;
  return Clipped(Grown(area, use == PartUse::kReading ? reading : kPartMargin), Grown(whole, kMargin));
}

}  // namespace

Bitmap UnscalePagePart(const Bitmap& picture, const PageGrid& grid, const Rect& whole, const Rect& part, PartUse use) {
  const Rect area = Clipped(part, whole);
  if (!Undoable(picture, grid, area) || whole.IsEmpty()) return {};
  if (grid.IsUnscaled()) return UnscalePage(picture, grid, area);
  if (use == PartUse::kReading) {
    const Rect solved = SolvedFor(grid, whole, area, use);
    return AtTwo(grid) ? RebuildAtTwo(picture, grid, area, solved) : RebuildFast(picture, grid, area, solved);
  }
  return Rebuild(picture, grid, area, SolvedFor(grid, whole, area, use));
}

Rect UnscalePagePartSource(Size picture, const PageGrid& grid, const Rect& whole, const Rect& part, PartUse use) {
  const Rect area = Clipped(part, whole);
  if (area.IsEmpty()) return {};
  if (grid.IsUnscaled()) {
    const Rect moved{area.left + grid.origin.x, area.top + grid.origin.y, area.right + grid.origin.x,
                     area.bottom + grid.origin.y};
    return Clipped(moved, Rect{0, 0, picture.width, picture.height});
  }
  const Rect solved = SolvedFor(grid, whole, area, use);
  const auto [left, right] = PictureSpan(grid.scale, grid.CornerX(), solved.left, solved.Width(), picture.width);
  const auto [top, bottom] = PictureSpan(grid.ScaleY(), grid.CornerY(), solved.top, solved.Height(), picture.height);
  return Rect{left, top, right, bottom};
}

}  // namespace vz
