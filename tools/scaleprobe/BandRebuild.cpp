#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "facts/Anchors.h"
#include "facts/ScreenState.h"
#include "image/AnchorSearch.h"
#include "image/Capture.h"
#include "image/PageUnscale.h"
#include "screen/TileLetters.h"
#include "tools/scaleprobe/Commands.h"
#include "tools/scaleprobe/Probe.h"

namespace vz::probe {

namespace {

// Page pixels solved beyond the area on each side, as UnscalePage does.
constexpr int kMargin = 2;

// One axis of a grid whose scale and origin may hold fractions: page pixel
// k covers device positions origin + k * scale to origin + (k + 1) * scale.
// Solves the least-squares system of the device pixels that see page
// pixels [first, first + count) (tridiagonal, as each device pixel mixes
// two neighbours).
class FineAxis {
 public:
  FineAxis(double scale, double origin, int first, int count, int deviceSize) : first_(first), count_(count) {
    begin_ = std::clamp(static_cast<int>(std::floor(origin + first * scale)), 0, deviceSize);
    end_ = std::clamp(static_cast<int>(std::ceil(origin + (first + count) * scale)), begin_, deviceSize);
    left_.assign(static_cast<size_t>(end_ - begin_), -1);
    weight_.assign(left_.size(), 0.0);
    diag_.assign(static_cast<size_t>(count), 1e-4);
    off_.assign(static_cast<size_t>(count), 0.0);
    for (int x = begin_; x < end_; ++x) {
      const double u = (x - origin + 0.5) / scale - 0.5, whole = std::floor(u);
      const int k = static_cast<int>(whole) - first;
      if (k < 0 || k + 1 >= count) continue;
      const double f = u - whole;
      left_[static_cast<size_t>(x - begin_)] = k;
      weight_[static_cast<size_t>(x - begin_)] = f;
      diag_[static_cast<size_t>(k)] += (1 - f) * (1 - f);
      diag_[static_cast<size_t>(k) + 1] += f * f;
      off_[static_cast<size_t>(k) + 1] += (1 - f) * f;
    }
  }
  int Begin() const { return begin_; }
  int End() const { return end_; }

  // The page values along this axis from device values `v` (End() - Begin()).
  std::vector<double> Solve(const std::vector<double>& v) const {
    const auto n = static_cast<size_t>(count_);
    std::vector<double> r(n, 0.0);
    for (size_t i = 0; i < left_.size(); ++i) {
      if (left_[i] < 0) continue;
      const auto k = static_cast<size_t>(left_[i]);
      r[k] += (1 - weight_[i]) * v[i];
      r[k + 1] += weight_[i] * v[i];
    }
    // Thomas algorithm over the symmetric tridiagonal system.
    std::vector<double> c(n, 0.0), d(n, 0.0);
    for (size_t k = 0; k < n; ++k) {
      const double sub = k > 0 ? off_[k] : 0.0;
      const double m = diag_[k] - (k > 0 ? sub * c[k - 1] : 0.0);
      c[k] = k + 1 < n ? off_[k + 1] / m : 0.0;
      d[k] = (r[k] - (k > 0 ? sub * d[k - 1] : 0.0)) / m;
    }
    for (size_t k = n - 1; k-- > 0;) d[k] -= c[k] * d[k + 1];
    return d;
  }

 private:
  int first_, count_;
  int begin_ = 0, end_ = 0;
  std::vector<int> left_;
  std::vector<double> weight_, diag_, off_;
};

// The page area rebuilt from a device picture on a grid with a scale and
// origin of its own on each axis.
Bitmap RebuildFine(const Bitmap& device, double sx, double sy, double ox, double oy, const Rect& area) {
  const FineAxis across(sx, ox, area.left - kMargin, area.Width() + 2 * kMargin, device.Width());
  const FineAxis down(sy, oy, area.top - kMargin, area.Height() + 2 * kMargin, device.Height());
  const int rows = down.End() - down.Begin(), w = area.Width();
  std::vector<std::vector<double>> partial(static_cast<size_t>(rows) * 3);
  for (int y = down.Begin(); y < down.End(); ++y)
    for (int ch = 0; ch < 3; ++ch) {
      std::vector<double> v;
      for (int x = across.Begin(); x < across.End(); ++x)
        v.push_back(device.Row(y)[static_cast<size_t>(x) * kBpp + ch]);
      partial[static_cast<size_t>(y - down.Begin()) * 3 + ch] = across.Solve(v);
    }
  Bitmap out(w, area.Height());
  for (int X = 0; X < w; ++X)
    for (int ch = 0; ch < 3; ++ch) {
      std::vector<double> v;
      for (int y = 0; y < rows; ++y)
        v.push_back(partial[static_cast<size_t>(y) * 3 + ch][static_cast<size_t>(X) + kMargin]);
      const std::vector<double> page = down.Solve(v);
      for (int Y = 0; Y < area.Height(); ++Y)
        out.Row(Y)[static_cast<size_t>(X) * kBpp + ch] =
            static_cast<uint8_t>(std::clamp(std::lround(page[static_cast<size_t>(Y) + kMargin]), 0L, 255L));
    }
  return out;
}

// What the scale-1 readers make of a rebuilt board whose game origin is
// `origin`: the six letters and whether each board anchor is where it
// belongs.
void ReadBoard(const char* name, const Bitmap& rebuilt, Point origin) {
  const std::string letters = ReadBoardLetters(rebuilt, origin);
  const Anchor& leaves = *AnchorOf(217);
  const std::optional<Point> a157 = FindAnchor(rebuilt, *AnchorOf(157)), a217 = FindAnchor(rebuilt, leaves);
  const Point at217{origin.x - leaves.originOffset.x, origin.y - leaves.originOffset.y};
  std::printf("| %s | %s | %s | %s |\n", name, letters.c_str(), a157 && *a157 == origin ? "found" : "not found",
              a217 && *a217 == at217 ? "found" : "not found");
}

}  // namespace

int Rebuild(int argc, char** argv) {
  std::vector<double> scale, origin;
  std::vector<int> p;
  Bitmap device, flat;
  if (argc < 5 || !ParseNumbers(argv[2], scale, 2) || !Load(argv[3], device) || !ParseNumbers(argv[4], origin, 2))
    return 2;
  const bool compare = argc >= 7 && Load(argv[5], flat) && ParseInts(argv[6], p, 2);
  // The board's page pixels: the six tiles and both board anchors.
  const Rect area{50, 280, 760, 410};
  const Point gameOrigin{740 - area.left, 385 - area.top};
  const Bitmap fine = RebuildFine(device, scale[0], scale[1], origin[0], origin[1], area);
  const PageGrid one{scale[0], {static_cast<int>(std::lround(origin[0])), static_cast<int>(std::lround(origin[1]))}};
  const Bitmap single = UnscalePage(device, one, area);
  std::printf("| rebuild | six letters | 157 | 217 |\n|---|---|---|---|\n");
  ReadBoard("one scale (UnscalePage)", single, gameOrigin);
  ReadBoard("a scale per axis", fine, gameOrigin);
  if (compare) {
    const Page page{flat, p[0], p[1], 1000, 715};
    std::printf("\n");
    Header("rebuild of the board against the scale-1 page");
    for (const auto& [name, b] :
         {std::pair<const char*, const Bitmap*>{"one scale (UnscalePage)", &single}, {"a scale per axis", &fine}}) {
      Errors e;
      for (int Y = area.top; Y < area.bottom; ++Y)
        for (int X = area.left; X < area.right; ++X)
          e.Add(b->Row(Y - area.top) + static_cast<size_t>(X - area.left) * kBpp, page.At(X, Y), X, Y);
      e.Print(name);
    }
  }
  return 0;
}

}  // namespace vz::probe
