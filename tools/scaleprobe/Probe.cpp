/*
 * Parses number lists, reads and writes pictures, predicts pixels from weighted taps and tallies
 * how far two pictures differ. Failed reads and writes are reported on stderr and returned as
 * false, leaving the exit code to the caller. A comparison usually runs from taps through Predict,
 * which reads pixels by way of Page::At, into Errors::Add, and ends in Errors::Print under a
 * Header row.
 */
#include "tools/scaleprobe/Probe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "image/PictureFile.h"

namespace vz::probe {

namespace {

// Strict: "3,4x" and "3,,4" fail, and so does a wrong number of values. `out` may hold the values
// read so far when the result is false.
template <class T, class Parse>
bool ParseList(const std::string& text, std::vector<T>& out, size_t count, Parse parse) {
  out.clear();
  size_t at = 0;
  // <= rather than < so that a trailing comma yields one more, empty part, which is rejected.
  while (at <= text.size()) {
    const size_t comma = text.find(',', at);
    const std::string part = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    char* end = nullptr;
    const T v = parse(part.c_str(), &end);
    if (part.empty() || *end != '\0') return false;
    out.push_back(v);
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  return out.size() == count;
}

}  // namespace

bool ParseInts(const std::string& text, std::vector<int>& out, size_t count) {
  return ParseList<int>(text, out, count,
                        [](const char* s, char** end) { return static_cast<int>(std::strtol(s, end, 10)); });
}

bool ParseNumbers(const std::string& text, std::vector<double>& out, size_t count) {
  return ParseList<double>(text, out, count, [](const char* s, char** end) { return std::strtod(s, end); });
}

bool Load(const std::string& path, Bitmap& out) {
  PictureResult p = ReadPictureFile(path);
  if (!p.Ok()) {
    std::fprintf(stderr, "scaleprobe: %s\n", p.Message().c_str());
    return false;
  }
  // Reached on success only, so a failed load leaves `out` as it was.
  out = std::move(p).Value();
  return true;
}

bool Save(const std::string& path, const Bitmap& b) {
  const Status s = WritePictureFile(path, b);
  if (!s.Ok()) std::fprintf(stderr, "scaleprobe: %s\n", s.Message().c_str());
  return s.Ok();
}

int PixelDifference(const uint8_t* a, const uint8_t* b) {
  int d = 0;
  for (int ch = 0; ch < 3; ++ch) d = std::max(d, std::abs(a[ch] - b[ch]));
  return d;
}

void Errors::Add(const uint8_t* a, const uint8_t* b, int x, int y) {
  Add(a, b);
  // The box is half-open: a first bad pixel at (7, 4) makes it (7,4)-(8,5).
  if (PixelDifference(a, b) > 25)
    far = {std::min(far.left, x), std::min(far.top, y), std::max(far.right, x + 1), std::max(far.bottom, y + 1)};
}

void Errors::Add(const uint8_t* a, const uint8_t* b) {
  const int d = PixelDifference(a, b);
  ++count;
  // The classes are cumulative: a difference of 2 counts for the limits 2, 10 and 25, but not for
  // 0.
  const int limits[4] = {0, 2, 10, 25};
  for (int i = 0; i < 4; ++i)
    if (d <= limits[i]) ++within[i];
  max = std::max(max, d);
}

void Errors::Print(const std::string& name) const {
  std::printf("| %s |", name.c_str());
  for (int i = 0; i < 4; ++i) std::printf(" %.2f |", Share(i));
  std::printf(" %d |", max);
  // False while the box still has its inverted start values, so nothing is printed when no large
  // difference was located.
  if (far.left <= far.right) std::printf(" above 25 in (%d,%d)-(%d,%d)", far.left, far.top, far.right, far.bottom);
  std::printf("\n");
}

void Header(const char* first) {
  std::printf("| %s | exact %% | <=2 %% | <=10 %% | <=25 %% | max |\n|---|---|---|---|---|---|\n", first);
}

Taps Bilinear(double u) {
  // floor, not a cast, keeps negative positions right: u = -0.25 gives pixels -1 and 0 with
  // weights 0.25 and 0.75, where a cast would start at 0.
  const double w = std::floor(u);
  return {{static_cast<int>(w), 1 - (u - w)}, {static_cast<int>(w) + 1, u - w}};
}

const uint8_t* Page::At(int x, int y) const {
  // Clamps in page coordinates before adding px and py, so a tap outside the page repeats its
  // border and does not pick up the picture around it.
  x = std::clamp(x, 0, width - 1);
  y = std::clamp(y, 0, height - 1);
  return picture.Row(py + y) + static_cast<size_t>(px + x) * kBpp;
}

void Predict(const Page& page, const Taps& tx, const Taps& ty, uint8_t* out) {
  for (int ch = 0; ch < 3; ++ch) {
    double v = 0;
    for (const auto& [j, wy] : ty)
      for (const auto& [i, wx] : tx) v += wx * wy * page.At(i, j)[ch];
    // Rounds once, after both axes are summed. The clamp matters for cubic taps, whose negative
    // weights can push a sum past either end and would wrap in a byte.
    out[ch] = static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
  }
}

}  // namespace vz::probe
