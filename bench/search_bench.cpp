// Sub-picture search over game-sized pictures: the locate pass searches the
// 424 x 300 game area, element detectors search small regions.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "image/Capture.h"
#include "image/ImageSearch.h"
#include "image/Toolkit.h"

namespace vz {
namespace {

// A textured picture: a colour gradient with per-pixel noise, so that the
// needle's first pixel matches by chance now and then, as on a real page.
Bitmap Textured(int w, int h, uint32_t seed) {
  std::mt19937 rng(seed);
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      auto channel = [&](int base) { return static_cast<uint8_t>((base + static_cast<int>(rng() % 32)) & 0xFF); };
      b.SetPixel(x, y, MakeColour(channel(x / 2), channel(y / 2), channel(96)));
    }
  return b;
}

// The 19 x 19 needle is cut from near the haystack's bottom-right corner;
// the not-found variant has every pixel of the cut shifted off by 40.
struct Scene {
  Bitmap hay;
  Bitmap needle;
};

Scene MakeScene(int size_w, int size_h, bool present) {
  Scene s{Textured(size_w, size_h, 7), Bitmap()};
  const int x = size_w - 19 - 3, y = size_h - 19 - 2;
  CutFromBitmap(s.hay, {x, y, x + 18, y + 18}, s.needle);
  if (!present) {
    for (int r = 0; r < 19; ++r)
      for (int c = 0; c < 19; ++c) {
        const Colour p = s.needle.GetPixel(c, r);
        s.needle.SetPixel(c, r, MakeColour(static_cast<uint8_t>(RedOf(p) + 40), GreenOf(p), BlueOf(p)));
      }
  }
  return s;
}

void BM_FindImage(benchmark::State& state) {
  const Scene s = MakeScene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0);
  SetMatchTolerance(kRestingMatchTolerance);
  for (auto _ : state) {
    Point p;
    const bool found = FindImage(s.hay, s.needle, p);
    benchmark::DoNotOptimize(found);
    benchmark::DoNotOptimize(p);
  }
}

void BM_FindImageFuzzy(benchmark::State& state) {
  const Scene s = MakeScene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0);
  SetMatchTolerance(kRestingMatchTolerance);
  for (auto _ : state) {
    Point p;
    const bool found = FindImageFuzzy(s.hay, s.needle, p, 20);
    benchmark::DoNotOptimize(found);
    benchmark::DoNotOptimize(p);
  }
}

// Arguments: haystack width, height, needle present (1) or absent (0).
BENCHMARK(BM_FindImage)
    ->Args({424, 300, 1})
    ->Args({424, 300, 0})
    ->Args({50, 50, 1})
    ->Args({50, 50, 0})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindImageFuzzy)
    ->Args({424, 300, 1})
    ->Args({424, 300, 0})
    ->Args({50, 50, 1})
    ->Args({50, 50, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vz
