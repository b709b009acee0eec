#include "image/PageUnscale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace vz {

namespace {

constexpr int kBpp = Bitmap::kBytesPerPixel;
// Page pixels solved beyond the area on each side, so that the area's edge
// pixels share the picture pixels between them and their neighbours.
constexpr int kMargin = 2;
// Keeps a page pixel no picture pixel sees solvable (it comes out 0); too
// small to move any other by a level.
constexpr double kRidge = 1e-4;

// One axis of the grid: which picture pixels see the page pixels
// [first, first + count) and with what weights, and the factor of the
// least-squares system they make (a tridiagonal one, as each picture pixel
// mixes two neighbouring page pixels).
class Axis {
 public:
  Axis(double scale, int origin, int first, int count, int pictureSize) : count_(count) {
    const double lo = std::clamp(origin + first * scale, 0.0, static_cast<double>(pictureSize));
    const double hi =
        std::clamp(origin + (static_cast<double>(first) + count) * scale, 0.0, static_cast<double>(pictureSize));
    begin_ = static_cast<int>(std::floor(lo));
    end_ = std::max(begin_, static_cast<int>(std::ceil(hi)));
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
    for (size_t k = 0; k < l_.size(); ++k) {
      m_[k] = k > 0 ? below[k] / l_[k - 1] : 0.0;
      l_[k] = std::sqrt(diag[k] - m_[k] * m_[k]);
    }
  }

  int Begin() const { return begin_; }
  int End() const { return end_; }
  int Count() const { return count_; }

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
      const auto inverse = static_cast<T>(1 / l_[k]);
      const auto m = static_cast<T>(m_[k]);
      const T* previous = k > 0 ? row - lanes : nullptr;
      for (size_t i = 0; i < lanes; ++i) row[i] = (row[i] - (previous ? m * previous[i] : 0)) * inverse;
    }
    for (size_t k = n; k-- > 0;) {
      T* row = r + k * lanes;
      const auto inverse = static_cast<T>(1 / l_[k]);
      const auto m = static_cast<T>(k + 1 < n ? m_[k + 1] : 0.0);
      const T* next = k + 1 < n ? row + lanes : nullptr;
      for (size_t i = 0; i < lanes; ++i) row[i] = (row[i] - (next ? m * next[i] : 0)) * inverse;
    }
  }

 private:
  int count_;
  int begin_ = 0;
  int end_ = 0;
  std::vector<int> left_;       // per picture pixel: its left page pixel, -1 when unused
  std::vector<double> weight_;  // per picture pixel: the right page pixel's share
  std::vector<double> l_, m_;   // Cholesky factor: diagonal, and below it
};

uint8_t ToLevel(float v) {
  if (!(v > 0.0f)) return 0;
  if (v >= 254.5f) return 255;
  return static_cast<uint8_t>(std::lround(v));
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

Point PageToPicture(const PageGrid& grid, Point page) {
  return {grid.origin.x + static_cast<int>(std::floor((page.x + 0.5) * grid.scale)),
          grid.origin.y + static_cast<int>(std::floor((page.y + 0.5) * grid.scale))};
}

Rect PageToPicture(const PageGrid& grid, const Rect& area) {
  const auto edge = [&grid](int origin, int page) {
    return origin + static_cast<int>(std::ceil(page * grid.scale - 0.5));
  };
  return {edge(grid.origin.x, area.left), edge(grid.origin.y, area.top), edge(grid.origin.x, area.right),
          edge(grid.origin.y, area.bottom)};
}

Rect PictureToPage(const PageGrid& grid, const Rect& area) {
  const auto edge = [&grid](int origin, int picture) {
    return static_cast<int>(std::ceil((picture - origin) / grid.scale - 0.5));
  };
  return {edge(grid.origin.x, area.left), edge(grid.origin.y, area.top), edge(grid.origin.x, area.right),
          edge(grid.origin.y, area.bottom)};
}

Bitmap UnscalePage(const Bitmap& picture, const PageGrid& grid, const Rect& area) {
  if (picture.IsEmpty() || area.IsEmpty()) return {};
  if (!(grid.scale >= kMinPageScale && grid.scale <= kMaxPageScale)) return {};
  Bitmap out(area.Width(), area.Height());
  if (out.IsEmpty()) return out;
  if (grid.scale == 1.0) {
    CopyRegion(picture, Point{grid.origin.x + area.left, grid.origin.y + area.top}, out);
    return out;
  }

  const int width = area.Width(), height = area.Height();
  const Axis across(grid.scale, grid.origin.x, area.left - kMargin, width + 2 * kMargin, picture.Width());
  const Axis down(grid.scale, grid.origin.y, area.top - kMargin, height + 2 * kMargin, picture.Height());
  const int rows = down.End() - down.Begin();
  if (rows == 0 || across.End() == across.Begin()) return out;

  // Each picture row solved along the page's columns (rows x width x 3),
  // the three channels as lanes.
  const size_t lanes = static_cast<size_t>(width) * 3;
  std::vector<float> partial(static_cast<size_t>(rows) * lanes);
  std::vector<double> r(static_cast<size_t>(across.Count()) * 3);
  for (int y = down.Begin(); y < down.End(); ++y) {
    const uint8_t* row = picture.Row(y);
    std::fill(r.begin(), r.end(), 0.0);
    for (int x = across.Begin(); x < across.End(); ++x) across.Add(x, row + static_cast<size_t>(x) * kBpp, 3, r.data());
    across.Solve(r.data(), 3);
    float* dst = partial.data() + static_cast<size_t>(y - down.Begin()) * lanes;
    const double* solved = r.data() + static_cast<size_t>(kMargin) * 3;
    for (size_t i = 0; i < lanes; ++i) dst[i] = static_cast<float>(solved[i]);
  }

  // Then down the rows, every column and channel as a lane.
  std::vector<float> columns(static_cast<size_t>(down.Count()) * lanes, 0.0f);
  for (int y = down.Begin(); y < down.End(); ++y) {
    down.Add(y, partial.data() + static_cast<size_t>(y - down.Begin()) * lanes, lanes, columns.data());
  }
  down.Solve(columns.data(), lanes);
  for (int Y = 0; Y < height; ++Y) {
    const float* solved = columns.data() + (static_cast<size_t>(Y) + kMargin) * lanes;
    uint8_t* dst = out.Row(Y);
    for (int X = 0; X < width; ++X) {
      for (int ch = 0; ch < 3; ++ch)
        dst[static_cast<size_t>(X) * kBpp + ch] = ToLevel(solved[static_cast<size_t>(X) * 3 + ch]);
    }
  }
  return out;
}

}  // namespace vz
