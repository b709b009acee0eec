#include "image/ImageSearch.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "image/Capture.h"
#include "image/ResourceBitmap.h"

// The pictures are walked in place through row pointers and the stride. A
// Bitmap is always 32-bit true colour, so the palette-image branches (exact
// comparison through per-pixel reads) never arise here.

namespace vz {

namespace {

constexpr int kBpp = Bitmap::kBytesPerPixel;

// Blue, green, red in memory order; stops at the first channel that fails.
inline bool PixelsMatch(const uint8_t* a, const uint8_t* b, int tolerance) {
  return std::abs(a[0] - b[0]) <= tolerance && std::abs(a[1] - b[1]) <= tolerance && std::abs(a[2] - b[2]) <= tolerance;
}

inline bool PixelMatchesColour(const uint8_t* p, int blue, int green, int red, int tolerance) {
  return std::abs(p[0] - blue) <= tolerance && std::abs(p[1] - green) <= tolerance && std::abs(p[2] - red) <= tolerance;
}

inline void StoreColour(uint8_t* p, Colour c) {
  p[0] = BlueOf(c);
  p[1] = GreenOf(c);
  p[2] = RedOf(c);
  p[3] = 0;
}

// Whether the needle placed at (x, y) differs in at most `allowance` pixels.
bool CandidateMatches(const Bitmap& hay, const Bitmap& needle, int x, int y, int tolerance, int allowance) {
  const int w = needle.Width(), h = needle.Height();
  int differing = 0;
  for (int r = 0; r < h; ++r) {
    const uint8_t* hp = hay.Row(y + r) + static_cast<size_t>(x) * kBpp;
    const uint8_t* np = needle.Row(r);
    for (int c = 0; c < w; ++c, hp += kBpp, np += kBpp) {
      if (!PixelsMatch(np, hp, tolerance) && ++differing > allowance) return false;
    }
  }
  return true;
}

#if defined(__SSE2__)

// Tries the four neighbouring candidates (x0 .. x0 + 3, y) at once: each
// needle pixel is compared with the four haystack pixels under it in one
// step. Whether a candidate matches does not depend on the order its pixels
// are compared in, so this gives the same answer as one-by-one checking.
// Returns a mask of the matching candidates, bit i for x0 + i. The caller
// guarantees x0 + 3 + w <= haystack width.
class GroupMatcher {
 public:
  GroupMatcher(const Bitmap& needle, int tolerance, int allowance)
      : w_(needle.Width()), h_(needle.Height()), allowance_(allowance) {
    pixels_.reserve(static_cast<size_t>(w_) * h_);
    for (int r = 0; r < h_; ++r) {
      const uint8_t* np = needle.Row(r);
      for (int c = 0; c < w_; ++c, np += kBpp) {
        uint32_t v;
        std::memcpy(&v, np, sizeof v);
        pixels_.push_back({_mm_set1_epi32(static_cast<int>(v & 0x00FFFFFFu))});
      }
    }
    // The unused fourth byte always passes: its threshold is the maximum.
    const int t = std::min(tolerance, 255);
    const uint32_t limit = static_cast<uint32_t>(t) * 0x010101u | 0xFF000000u;
    threshold_ = _mm_set1_epi32(static_cast<int>(limit));
  }

  int Match(const Bitmap& hay, int x0, int y) const {
    const __m128i zero = _mm_setzero_si128();
    const Broadcast* np = pixels_.data();
    if (allowance_ == 0) {
      int alive = 0xF;
      for (int r = 0; r < h_; ++r) {
        const uint8_t* hp = hay.Row(y + r) + static_cast<size_t>(x0) * kBpp;
        for (int c = 0; c < w_; ++c, hp += kBpp, ++np) {
          alive &= _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(Excess(hp, np->v), zero)));
          if (alive == 0) return 0;
        }
      }
      return alive;
    }
    // Lanes accumulate -1 per matching pixel; differing = compared + sum.
    __m128i matching = zero;
    const __m128i limit = _mm_set1_epi32(allowance_);
    int compared = 0;
    int alive = 0xF;
    for (int r = 0; r < h_; ++r) {
      const uint8_t* hp = hay.Row(y + r) + static_cast<size_t>(x0) * kBpp;
      for (int c = 0; c < w_; ++c, hp += kBpp, ++np)
        matching = _mm_add_epi32(matching, _mm_cmpeq_epi32(Excess(hp, np->v), zero));
      compared += w_;
      const __m128i differing = _mm_add_epi32(matching, _mm_set1_epi32(compared));
      alive = ~_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(differing, limit))) & 0xF;
      if (alive == 0) return 0;
    }
    return alive;
  }

  // Eight neighbouring candidates x0 .. x0 + 7 of a fuzzy search at once
  // (bit i for x0 + i); the two halves share each needle pixel and keep the
  // processor busier than one group of four. Needs x0 + 7 + w <= width.
  int MatchFuzzy8(const Bitmap& hay, int x0, int y) const {
    const __m128i zero = _mm_setzero_si128();
    const Broadcast* np = pixels_.data();
    __m128i matchingLo = zero, matchingHi = zero;
    const __m128i limit = _mm_set1_epi32(allowance_);
    int compared = 0;
    int alive = 0xFF;
    for (int r = 0; r < h_; ++r) {
      const uint8_t* hp = hay.Row(y + r) + static_cast<size_t>(x0) * kBpp;
      for (int c = 0; c < w_; ++c, hp += kBpp, ++np) {
        matchingLo = _mm_add_epi32(matchingLo, _mm_cmpeq_epi32(Excess(hp, np->v), zero));
        matchingHi =
            _mm_add_epi32(matchingHi, _mm_cmpeq_epi32(Excess(hp + static_cast<ptrdiff_t>(4) * kBpp, np->v), zero));
      }
      compared += w_;
      const __m128i done = _mm_set1_epi32(compared);
      const int overLo = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(_mm_add_epi32(matchingLo, done), limit)));
      const int overHi = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(_mm_add_epi32(matchingHi, done), limit)));
      alive = ~(overLo | overHi << 4) & 0xFF;
      if (alive == 0) return 0;
    }
    return alive;
  }

 private:
  // Per byte, how far the difference goes past the tolerance (0 = within).
  __m128i Excess(const uint8_t* hp, __m128i n) const {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hp));
    const __m128i diff = _mm_or_si128(_mm_subs_epu8(v, n), _mm_subs_epu8(n, v));
    return _mm_subs_epu8(diff, threshold_);
  }

  // One needle pixel in all four lanes.
  struct Broadcast {
    __m128i v;
  };

  int w_, h_, allowance_;
  std::vector<Broadcast> pixels_;
  __m128i threshold_;
};

#endif

// Colour bits spread to one count per 16-bit lane (bit k to lane k).
constexpr uint64_t ColourLanes(unsigned bits) {
  uint64_t v = 0;
  for (int k = 0; k < 4; ++k)
    if (bits & (1u << k)) v |= uint64_t{1} << (16 * k);
  return v;
}
// clang-format off
constexpr uint64_t kColourLanes[16] = {
    ColourLanes(0), ColourLanes(1), ColourLanes(2),  ColourLanes(3),  ColourLanes(4),  ColourLanes(5),
    ColourLanes(6), ColourLanes(7), ColourLanes(8),  ColourLanes(9),  ColourLanes(10), ColourLanes(11),
    ColourLanes(12), ColourLanes(13), ColourLanes(14), ColourLanes(15)};
// clang-format on

// Rules out most candidates of a fuzzy search for a needle drawn in a few
// flat colours (an icon) without comparing them pixel by pixel. A needle
// pixel of colour c can only match a haystack pixel within the tolerance of
// c, so a candidate whose window holds only s such pixels while the needle
// has n of colour c differs in at least n - s of them. When those shortfalls
// add up to more than the allowance, the candidate cannot match; otherwise
// it is compared in full. The answer is therefore the same as without it.
class FewColourBound {
 public:
  static constexpr int kMaxColours = 4;

  // False (and unusable) when the needle has more colours than kMaxColours
  // or is too large for the 16-bit counters.
  bool Init(const Bitmap& hay, const Bitmap& needle, int tolerance, int allowance) {
    w_ = needle.Width();
    h_ = needle.Height();
    W_ = hay.Width();
    const int64_t area = int64_t{w_} * h_;
    if (area >= 0xFFFF) return false;
    colourCount_ = 0;
    for (int r = 0; r < h_; ++r) {
      const uint8_t* np = needle.Row(r);
      for (int c = 0; c < w_; ++c, np += kBpp) {
        const uint32_t v = PixelValue(np);
        int k = 0;
        while (k < colourCount_ && colours_[k] != v) ++k;
        if (k == colourCount_) {
          if (colourCount_ == kMaxColours) return false;
          colours_[colourCount_++] = v;
          needleCounts_[k] = 0;
        }
        ++needleCounts_[k];
      }
    }
    // A candidate stays possible while its shortfall is at most this.
    allowance_ = allowance;
    area_ = static_cast<int>(area);
    BuildMasks(hay, tolerance);
    columns_.assign(static_cast<size_t>(W_), 0);
    windows_.assign(static_cast<size_t>(W_) - static_cast<size_t>(w_) + 1, 0);
    possible_.assign(static_cast<size_t>(W_ - w_ + 1) + 8, 0);
    return true;
  }

  // Marks which candidates of row y may match; rows are asked for in order
  // from 0, one after the other.
  void PrepareRow(int y) {
    if (y == 0) {
      for (int r = 0; r < h_; ++r) AddRow(r, +1);
    } else {
      AddRow(y - 1, -1);
      AddRow(y + h_ - 1, +1);
    }
    // Per colour window counts, four 16-bit lanes in one word, for every
    // candidate of the row; then the shortfall of each.
    const int lastX = W_ - w_;
    uint64_t window = 0;
    for (int i = 0; i < w_; ++i) window += columns_[static_cast<size_t>(i)];
    for (int x = 0;; ++x) {
      windows_[static_cast<size_t>(x)] = window;
      if (x == lastX) break;
      window += columns_[static_cast<size_t>(x) + static_cast<size_t>(w_)];
      window -= columns_[static_cast<size_t>(x)];
    }
    int x = 0;
#if defined(__SSE2__)
    // Two candidates a step: their eight lanes capped by the needle's counts
    // (unused colours count 0) and summed in pairs. The lanes are compared
    // as signed, which every count below 0x8000 allows.
    if (area_ < 0x8000) {
      const __m128i needle =
          _mm_set_epi16(static_cast<int16_t>(needleCounts_[3]), static_cast<int16_t>(needleCounts_[2]),
                        static_cast<int16_t>(needleCounts_[1]), static_cast<int16_t>(needleCounts_[0]),
                        static_cast<int16_t>(needleCounts_[3]), static_cast<int16_t>(needleCounts_[2]),
                        static_cast<int16_t>(needleCounts_[1]), static_cast<int16_t>(needleCounts_[0]));
      const __m128i ones = _mm_set1_epi16(1);
      for (; x + 1 <= lastX; x += 2) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(windows_.data() + x));
        const __m128i pairs = _mm_madd_epi16(_mm_min_epi16(v, needle), ones);
        const __m128i sums = _mm_add_epi32(pairs, _mm_srli_epi64(pairs, 32));
        const int first = _mm_cvtsi128_si32(sums);
        const int second = _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
        possible_[static_cast<size_t>(x)] = area_ - first <= allowance_ ? 1 : 0;
        possible_[static_cast<size_t>(x) + 1] = area_ - second <= allowance_ ? 1 : 0;
      }
    }
#endif
    for (; x <= lastX; ++x) {
      const uint64_t v = windows_[static_cast<size_t>(x)];
      int matchable = 0;
      for (int k = 0; k < colourCount_; ++k)
        matchable += std::min(needleCounts_[k], static_cast<int>((v >> (16 * k)) & 0xFFFF));
      possible_[static_cast<size_t>(x)] = area_ - matchable <= allowance_ ? 1 : 0;
    }
  }

  // Whether any of the `n` candidates from x on may match (n is 1, 4 or 8).
  bool AnyPossible(int x, int n) const {
    const uint8_t* p = possible_.data() + x;
    if (n == 8) {
      uint64_t v;
      std::memcpy(&v, p, sizeof v);
      return v != 0;
    }
    if (n == 4) {
      uint32_t v;
      std::memcpy(&v, p, sizeof v);
      return v != 0;
    }
    return *p != 0;
  }

 private:
  static uint32_t PixelValue(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v & 0x00FFFFFFu;
  }

  // One byte per haystack pixel: bit k set when it matches colour k.
  void BuildMasks(const Bitmap& hay, int tolerance) {
    const int H = hay.Height();
    masks_.assign(static_cast<size_t>(W_) * H, 0);
#if defined(__SSE2__)
    // Four pixels at a time: per channel, how far the difference goes past
    // the tolerance; the unused fourth byte always passes.
    const uint32_t limit = static_cast<uint32_t>(std::clamp(tolerance, 0, 255)) * 0x010101u | 0xFF000000u;
    const __m128i threshold = _mm_set1_epi32(static_cast<int>(limit));
    __m128i colour[kMaxColours], bit[kMaxColours];
    for (int k = 0; k < colourCount_; ++k) {
      colour[k] = _mm_set1_epi32(static_cast<int>(colours_[k]));
      bit[k] = _mm_set1_epi32(1 << k);
    }
    const bool simd = tolerance >= 0;
#endif
    for (int y = 0; y < H; ++y) {
      const uint8_t* hp = hay.Row(y);
      uint8_t* m = masks_.data() + static_cast<size_t>(y) * W_;
      int x = 0;
#if defined(__SSE2__)
      for (; simd && x + 4 <= W_; x += 4, hp += static_cast<ptrdiff_t>(4) * kBpp) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hp));
        __m128i bits = _mm_setzero_si128();
        for (int k = 0; k < colourCount_; ++k) {
          const __m128i diff = _mm_or_si128(_mm_subs_epu8(v, colour[k]), _mm_subs_epu8(colour[k], v));
          const __m128i within = _mm_cmpeq_epi32(_mm_subs_epu8(diff, threshold), _mm_setzero_si128());
          bits = _mm_or_si128(bits, _mm_and_si128(within, bit[k]));
        }
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(bits, bits), _mm_setzero_si128());
        const uint32_t four = static_cast<uint32_t>(_mm_cvtsi128_si32(bytes));
        std::memcpy(m + x, &four, sizeof four);
      }
#endif
      for (; x < W_; ++x, hp += kBpp) {
        uint8_t bits = 0;
        for (int k = 0; k < colourCount_; ++k) {
          const uint32_t c = colours_[k];
          if (PixelMatchesColour(hp, static_cast<int>(c & 0xFF), static_cast<int>(c >> 8 & 0xFF),
                                 static_cast<int>(c >> 16 & 0xFF), tolerance))
            bits |= static_cast<uint8_t>(1u << k);
        }
        m[x] = bits;
      }
    }
  }

  void AddRow(int y, int sign) {
    const uint8_t* m = masks_.data() + static_cast<size_t>(y) * W_;
    for (int x = 0; x < W_; ++x) {
      const uint64_t lanes = kColourLanes[m[x]];
      if (sign > 0) columns_[static_cast<size_t>(x)] += lanes;
      else columns_[static_cast<size_t>(x)] -= lanes;
    }
  }

  int w_ = 0, h_ = 0, W_ = 0, area_ = 0, allowance_ = 0;
  int colourCount_ = 0;
  uint32_t colours_[kMaxColours] = {};
  int needleCounts_[kMaxColours] = {};
  std::vector<uint8_t> masks_;
  std::vector<uint64_t> columns_;
  std::vector<uint64_t> windows_;  // the window counts of the row being prepared
  std::vector<uint8_t> possible_;
};

// The raster-order search shared by FindImage and FindImageFuzzy.
bool SearchImage(const Bitmap& hay, const Bitmap& needle, int allowance, Point& out) {
  const int W = hay.Width(), H = hay.Height();
  const int w = needle.Width(), h = needle.Height();
  if (needle.IsEmpty() || w > W || h > H) return false;
  if (allowance < 0) return false;
  const int tolerance = MatchTolerance();
  const int lastX = W - w, lastY = H - h;

  // Exact searches give up at the first differing pixel, which the bound
  // could not beat.
  FewColourBound bound;
  const bool bounded = allowance > 0 && bound.Init(hay, needle, tolerance, allowance);
  auto mayMatch = [&](int x, int n) { return !bounded || bound.AnyPossible(x, n); };

#if defined(__SSE2__)
  if (tolerance >= 0) {
    const GroupMatcher group(needle, tolerance, allowance);
    for (int y = 0; y <= lastY; ++y) {
      if (bounded) bound.PrepareRow(y);
      int x = 0;
      if (allowance > 0) {
        for (; x + 7 <= lastX; x += 8) {
          if (!mayMatch(x, 8)) continue;
          const int mask = group.MatchFuzzy8(hay, x, y);
          if (mask != 0) {
            out = {x + std::countr_zero(static_cast<unsigned>(mask)) + w / 2, y + h / 2};
            return true;
          }
        }
      }
      for (; x + 3 <= lastX; x += 4) {
        if (!mayMatch(x, 4)) continue;
        const int mask = group.Match(hay, x, y);
        if (mask != 0) {
          out = {x + std::countr_zero(static_cast<unsigned>(mask)) + w / 2, y + h / 2};
          return true;
        }
      }
      for (; x <= lastX; ++x) {
        if (mayMatch(x, 1) && CandidateMatches(hay, needle, x, y, tolerance, allowance)) {
          out = {x + w / 2, y + h / 2};
          return true;
        }
      }
    }
    return false;
  }
#endif

  for (int y = 0; y <= lastY; ++y) {
    if (bounded) bound.PrepareRow(y);
    for (int x = 0; x <= lastX; ++x) {
      if (mayMatch(x, 1) && CandidateMatches(hay, needle, x, y, tolerance, allowance)) {
        out = {x + w / 2, y + h / 2};
        return true;
      }
    }
  }
  return false;
}

bool FindInRegion(WindowId window, int resourceId, Point& out, const Rect& rect, int percentage, bool fuzzy) {
  const Bitmap needle = LoadResourceBitmap(resourceId);
  Bitmap hay;
  CaptureRegion(window, rect, hay);
  const bool found = fuzzy ? FindImageFuzzy(hay, needle, out, percentage) : FindImage(hay, needle, out);
  if (found) {
    out.x += rect.left;
    out.y += rect.top;
  }
  return found;
}

// A horizontal or vertical pen stroke from (x0, y0) towards (x1, y1), end
// point left out, clipped to the picture.
void DrawSegment(Bitmap& b, int32_t x0, int32_t y0, int32_t x1, int32_t y1, Colour colour) {
  if (x0 == x1 && y0 == y1) return;
  int64_t lo = 0;
  int64_t hi = 0;
  if (y0 == y1) {
    if (y0 < 0 || y0 >= b.Height()) return;
    lo = x1 > x0 ? x0 : int64_t{x1} + 1;
    hi = x1 > x0 ? int64_t{x1} - 1 : x0;
    lo = std::max<int64_t>(lo, 0);
    hi = std::min<int64_t>(hi, b.Width() - 1);
    for (int64_t x = lo; x <= hi; ++x) StoreColour(b.Row(y0) + x * kBpp, colour);
  } else {
    if (x0 < 0 || x0 >= b.Width()) return;
    lo = y1 > y0 ? y0 : int64_t{y1} + 1;
    hi = y1 > y0 ? int64_t{y1} - 1 : y0;
    lo = std::max<int64_t>(lo, 0);
    hi = std::min<int64_t>(hi, b.Height() - 1);
    for (int64_t y = lo; y <= hi; ++y) StoreColour(b.Row(static_cast<int>(y)) + int64_t{x0} * kBpp, colour);
  }
}

}  // namespace

int CountColour(const Bitmap& bitmap, Colour colour, int tolerance) {
  const int blue = BlueOf(colour), green = GreenOf(colour), red = RedOf(colour);
  int count = 0;
  for (int y = 0; y < bitmap.Height(); ++y) {
    const uint8_t* p = bitmap.Row(y);
    for (int x = 0; x < bitmap.Width(); ++x, p += kBpp)
      if (PixelMatchesColour(p, blue, green, red, tolerance)) ++count;
  }
  return count;
}

int CountColourInRegion(WindowId window, Colour colour, const Rect& rect, int tolerance) {
  Bitmap region;
  CaptureRegion(window, rect, region);
  return CountColour(region, colour, tolerance);
}

bool FindImage(const Bitmap& haystack, const Bitmap& needle, Point& out) {
  return SearchImage(haystack, needle, 0, out);
}

bool FindImageFuzzy(const Bitmap& haystack, const Bitmap& needle, Point& out, int percentage) {
  const int64_t area = int64_t{needle.Width()} * needle.Height();
  // Single precision, division first, then truncation toward zero.
  const float allowed = static_cast<float>(percentage) / 100.0f * static_cast<float>(area);
  int allowance;
  if (allowed >= static_cast<float>(area)) allowance = static_cast<int>(area);
  else if (allowed <= -1.0f) allowance = -1;  // no candidate can stay at or below it
  else allowance = static_cast<int>(allowed);
  return SearchImage(haystack, needle, allowance, out);
}

bool FindImageInRegion(WindowId window, int resourceId, Point& out, const Rect& rect) {
  return FindInRegion(window, resourceId, out, rect, 0, false);
}

bool FindImageInRegionFuzzy(WindowId window, int resourceId, Point& out, const Rect& rect, int percentage) {
  return FindInRegion(window, resourceId, out, rect, percentage, true);
}

bool FindResourceImage(const Bitmap& haystack, int resourceId, Point& out) {
  return FindImage(haystack, LoadResourceBitmap(resourceId), out);
}

void MarkRectInBitmap(Bitmap& bitmap, const Rect& rect) { DrawRectOutline(bitmap, rect, MarkerPen()); }

void DrawRectOutline(Bitmap& target, const Rect& rect, const Pen& pen) {
  const auto [l, t, r, b] = rect;
  DrawSegment(target, l, t, r, t, pen.colour);
  DrawSegment(target, r, t, r, b, pen.colour);
  DrawSegment(target, r, b, l, b, pen.colour);
  DrawSegment(target, l, b, l, t, pen.colour);
}

bool FindColour(const Bitmap& bitmap, Colour colour, Point& out, const Rect& rect, int direction, bool inclusive) {
  const int64_t W = bitmap.Width(), H = bitmap.Height();
  int64_t right = int64_t{rect.right} + (inclusive ? 1 : 0);
  int64_t bottom = int64_t{rect.bottom} + (inclusive ? 1 : 0);
  right = std::min(right, W);
  bottom = std::min(bottom, H);
  // Negative starts are never passed by the program; they begin at the edge.
  const int64_t left = std::clamp<int64_t>(rect.left, 0, W);
  const int64_t top = std::clamp<int64_t>(rect.top, 0, H);
  if (left >= W || top >= H) return false;

  out = {-1, -1};
  if (direction != kSearchDown && direction != kSearchUp) return false;
  const int tolerance = MatchTolerance();
  const int blue = BlueOf(colour), green = GreenOf(colour), red = RedOf(colour);
  const int64_t rows = bottom - top;
  for (int64_t i = 0; i < rows; ++i) {
    const int y = static_cast<int>(direction == kSearchDown ? top + i : bottom - 1 - i);
    const uint8_t* p = bitmap.Row(y) + left * kBpp;
    for (int64_t x = left; x < right; ++x, p += kBpp) {
      if (PixelMatchesColour(p, blue, green, red, tolerance)) {
        out = {static_cast<int32_t>(x), y};
        return true;
      }
    }
  }
  return false;
}

bool IsolateColour(const Bitmap& source, Colour kept, Colour other, Bitmap& out, int tolerance) {
  Bitmap result(source.Width(), source.Height());
  const int blue = BlueOf(kept), green = GreenOf(kept), red = RedOf(kept);
  int count = 0;
  for (int y = 0; y < source.Height(); ++y) {
    const uint8_t* s = source.Row(y);
    uint8_t* d = result.Row(y);
    for (int x = 0; x < source.Width(); ++x, s += kBpp, d += kBpp) {
      if (PixelMatchesColour(s, blue, green, red, tolerance)) {
        StoreColour(d, kept);
        ++count;
      } else {
        StoreColour(d, other);
      }
    }
  }
  // `out` may be `source` itself; it is replaced only now, after the read.
  out = std::move(result);
  return count > 0;
}

}  // namespace vz
