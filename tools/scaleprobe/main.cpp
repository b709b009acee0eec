// scaleprobe: measures how a browser shows the practice game's page at a
// device scale, against the same page captured at scale 1, and how well
// each way of taking the scale back out rebuilds the page.
//
//   scaleprobe fit SCALE DEVICE.png DX,DY PAGE.png PX,PY [--search RX,RY]
//                  [--area L,T,R,B] [--write OUT.png]
//       DEVICE.png is a window picture at SCALE whose page starts near
//       (DX, DY); PAGE.png the scale-1 picture whose page starts at
//       (PX, PY). Finds the page's start within RX, RY (default 4, 4),
//       then prints, as markdown rows, how each filter model predicts the
//       device picture from the page and how each rebuild matches the page.
//   scaleprobe map SCALE DEVICE.png OX,OY PAGE.png PX,PY --area L,T,R,B
//                  [--block W,H] [--scale-y SY] [--reach N] [--fixed 1]
//       Per block of the page area (default 100 x 20 page pixels) with
//       edges in it, the grid origin that predicts it best: whole device
//       pixels within N (default 3) of (OX, OY), then 1/24 steps; the rows
//       at SY when given (SCALE and SY may be fractions: 1073/715). With
//       --fixed 1, only the grid given.
//   scaleprobe rebuild SX,SY DEVICE.png OX,OY [PAGE.png PX,PY]
//       Rebuilds the board with a scale and origin of its own on each axis
//       and on UnscalePage's one grid, and reads both with the scale-1
//       readers; against the scale-1 page when given.
//   scaleprobe crop IN.png L,T,R,B OUT.png
//   scaleprobe unscale SCALE IN.png OX,OY L,T,R,B OUT.png
//   scaleprobe match SCALE IN.png OX,OY L,T,R,B ID...
//       Rebuilds page area L,T,R,B of IN.png (page at OX, OY) and, for each
//       resource picture ID, prints over every placement in it the fewest
//       pixels whose worst channel differs by more than 2, 10, 25, 50, 75
//       and 100 levels, and where the fewest differ by more than 50: the
//       placement, its largest difference and the largest of those within 50.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "image/Capture.h"
#include "image/PageUnscale.h"
#include "image/PictureFile.h"
#include "image/ResourceBitmap.h"
#include "tools/scaleprobe/Commands.h"
#include "tools/scaleprobe/Probe.h"

namespace vz::probe {
namespace {

int Crop(int argc, char** argv) {
  Bitmap in, out;
  std::vector<int> r;
  if (argc != 5 || !Load(argv[2], in) || !ParseInts(argv[3], r, 4)) return 2;
  CutFromBitmap(in, Rect{r[0], r[1], r[2] - 1, r[3] - 1}, out);
  return Save(argv[4], out) ? 0 : 1;
}

int Unscale(int argc, char** argv) {
  Bitmap in;
  std::vector<int> o, r;
  if (argc != 7 || !Load(argv[3], in) || !ParseInts(argv[4], o, 2) || !ParseInts(argv[5], r, 4)) return 2;
  const Bitmap out = UnscalePage(in, PageGrid{std::atof(argv[2]), {o[0], o[1]}}, Rect{r[0], r[1], r[2], r[3]});
  if (out.IsEmpty()) return 1;
  return Save(argv[6], out) ? 0 : 1;
}

int Match(int argc, char** argv) {
  Bitmap in;
  std::vector<int> o, r;
  if (argc < 7 || !Load(argv[3], in) || !ParseInts(argv[4], o, 2) || !ParseInts(argv[5], r, 4)) return 2;
  const Bitmap page = UnscalePage(in, PageGrid{std::atof(argv[2]), {o[0], o[1]}}, Rect{r[0], r[1], r[2], r[3]});
  if (page.IsEmpty()) return 1;
  constexpr int kLimits[] = {2, 10, 25, 50, 75, 100};
  constexpr int kAt = 3;  // the placement reported is the one with the fewest beyond 50
  std::printf("| picture | fewest beyond 2 | 10 | 25 | 50 | 75 | 100 | at | largest | largest within 50 |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
  for (int i = 6; i < argc; ++i) {
    const Bitmap needle = LoadResourceBitmap(std::atoi(argv[i]));
    if (needle.IsEmpty() || needle.Width() > page.Width() || needle.Height() > page.Height()) return 2;
    long fewest[6] = {LONG_MAX, LONG_MAX, LONG_MAX, LONG_MAX, LONG_MAX, LONG_MAX};
    int largest = 0, largestWithin = 0;
    Point at;
    for (int y = 0; y + needle.Height() <= page.Height(); ++y)
      for (int x = 0; x + needle.Width() <= page.Width(); ++x) {
        long beyond[6] = {};
        int worst = 0, worstWithin = 0;
        for (int ny = 0; ny < needle.Height(); ++ny)
          for (int nx = 0; nx < needle.Width(); ++nx) {
            const uint8_t* a = needle.Row(ny) + static_cast<size_t>(nx) * kBpp;
            const uint8_t* b = page.Row(y + ny) + static_cast<size_t>(x + nx) * kBpp;
            int d = 0;
            for (int ch = 0; ch < 3; ++ch) d = std::max(d, std::abs(a[ch] - b[ch]));
            worst = std::max(worst, d);
            if (d <= kLimits[kAt]) worstWithin = std::max(worstWithin, d);
            for (int k = 0; k < 6; ++k) beyond[k] += d > kLimits[k] ? 1 : 0;
          }
        if (beyond[kAt] < fewest[kAt]) {
          at = {r[0] + x, r[1] + y};
          largest = worst;
          largestWithin = worstWithin;
        }
        for (int k = 0; k < 6; ++k) fewest[k] = std::min(fewest[k], beyond[k]);
      }
    const double n = needle.Width() * needle.Height();
    std::printf("| %s |", argv[i]);
    for (const long f : fewest) std::printf(" %ld (%.1f %%) |", f, 100.0 * static_cast<double>(f) / n);
    std::printf(" %d,%d | %d | %d |\n", at.x, at.y, largest, largestWithin);
  }
  return 0;
}

}  // namespace
}  // namespace vz::probe

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  int rc = 2;
  if (command == "fit") rc = vz::probe::Fit(argc, argv);
  else if (command == "map") rc = vz::probe::Map(argc, argv);
  else if (command == "rebuild") rc = vz::probe::Rebuild(argc, argv);
  else if (command == "crop") rc = vz::probe::Crop(argc, argv);
  else if (command == "unscale") rc = vz::probe::Unscale(argc, argv);
  else if (command == "match") rc = vz::probe::Match(argc, argv);
  if (rc == 2) std::fputs("usage: see the head of tools/scaleprobe/main.cpp\n", stderr);
  return rc;
}
