#pragma once

#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Geometry.h"

namespace vz::probe {

inline constexpr int kBpp = Bitmap::kBytesPerPixel;

// "3,4" into {3, 4}; false unless there are exactly `count` whole numbers.
bool ParseInts(const std::string& text, std::vector<int>& out, size_t count);
// The same for numbers with a fraction ("1.5,-0.25").
bool ParseNumbers(const std::string& text, std::vector<double>& out, size_t count);
bool Load(const std::string& path, Bitmap& out);
bool Save(const std::string& path, const Bitmap& b);

// The worst channel's difference between two pixels.
int PixelDifference(const uint8_t* a, const uint8_t* b);

// Share of pixels whose worst channel differs by at most 0, 2, 10, 25, and
// the largest difference.
struct Errors {
  long count = 0;
  long within[4] = {};
  int max = 0;
  // Where the differences above 25 lie (page or device pixels).
  Rect far{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  void Add(const uint8_t* a, const uint8_t* b, int x, int y);
  void Add(const uint8_t* a, const uint8_t* b);
  double Share(int limit) const { return count ? 100.0 * static_cast<double>(within[limit]) / count : 0.0; }
  void Print(const std::string& name) const;
};

void Header(const char* first);

// Weights of the page pixels one device pixel shows under a filter model:
// (page index, weight) pairs.
using Taps = std::vector<std::pair<int, double>>;

// Bilinear taps at page position u (page pixel centres at whole numbers).
Taps Bilinear(double u);
// The browser's filter: device pixel x of a page starting at device
// position `origin` (which may hold a fraction) shows u = (x - origin +
// 0.5) / s - 0.5.
inline Taps BilinearAt(int x, double origin, double s) { return Bilinear((x - origin + 0.5) / s - 0.5); }

// The scale-1 page inside a picture, edges clamped.
struct Page {
  const Bitmap& picture;
  int px, py;  // where page pixel (0, 0) lies in the picture
  int width, height;
  const uint8_t* At(int x, int y) const;
};

// A device pixel predicted from the page with separable taps.
void Predict(const Page& page, const Taps& tx, const Taps& ty, uint8_t* out);

}  // namespace vz::probe
