// Our X11 capture of a game-sized window against copying the same number of
// bytes with memcpy: how close the capture comes to the memory bandwidth.
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/peers/Comparisons.h"
#include "bench/peers/PictureWindow.h"
#include "image/Capture.h"
#include "platform/Desktop.h"
#include "platform/x11/X11Desktop.h"

namespace vz::peers {
namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 800;

// Noise, so no layer on the way can take a short cut over flat colour.
Bitmap NoisePicture() {
  Bitmap b(kWidth, kHeight);
  std::mt19937 random(800);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) b.SetPixel(x, y, static_cast<Colour>(random() & 0xFFFFFF));
  }
  return b;
}

}  // namespace

void CompareCapture(const Inputs& in, Report& report) {
  Row row;
  row.area = "capture";
  row.what = "window 1000x800 (3.2 MB)";
  row.ours = "SnapshotWindow (X11, MIT-SHM)";
  row.peer = "memcpy of the same bytes";
  row.goalRatio = 4;
  row.goal = "within 4x of memcpy";

  std::string error;
  auto server = test::XServer::Start({}, &error);
  if (!server) {
    row.note = "no private X server: " + error;
    report.Add(row);
    return;
  }
  auto window = PictureWindow::Show(*server, NoisePicture(), Point{100, 100}, "capture", "VzBench");
  auto desktop = OpenX11Desktop(server->Display().c_str(), &error);
  if (!window || !desktop) {
    row.note = "window or desktop did not come up: " + error;
    report.Add(row);
    return;
  }
  SetActiveDesktop(desktop.get());

  const int runs = in.quick ? 20 : 301;
  Bitmap shot;
  bool ok = true;
  SnapshotWindow(window->Id(), shot);  // warm the shared segment
  row.ourMs = MedianMs(runs, [&] { ok = SnapshotWindow(window->Id(), shot) && ok; });
  // The window's edges count inclusively, so the snapshot is 1001 x 801.
  const size_t bytes = static_cast<size_t>(shot.Width()) * shot.Height() * Bitmap::kBytesPerPixel;
  row.ourResult = ok ? std::to_string(shot.Width()) + "x" + std::to_string(shot.Height()) : "capture failed";
  row.qualityOk = ok && shot.Width() == kWidth + 1 && shot.Height() == kHeight + 1;

  // Like the capture, each copy goes into a new picture-sized buffer.
  std::vector<uint8_t> from(bytes, 0x5A);
  row.peerMs = MedianMs(runs, [&] {
    auto to = std::make_unique_for_overwrite<uint8_t[]>(bytes);
    std::memcpy(to.get(), from.data(), bytes);
    asm volatile("" : : "r"(to.get()) : "memory");
  });
  row.peerResult = std::to_string(bytes) + " bytes";
  report.Add(row);

  SetActiveDesktop(nullptr);
}

}  // namespace vz::peers
