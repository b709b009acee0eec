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
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "image/Capture.h"
#include "image/PageUnscale.h"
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
  if (rc == 2) std::fputs("usage: see the head of tools/scaleprobe/main.cpp\n", stderr);
  return rc;
}
