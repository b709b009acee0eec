// Our X11 capture of a game-sized window against copying the same number of
// bytes with memcpy: how close the capture comes to the memory bandwidth.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "bench/peers/Comparisons.h"
#include "bench/peers/PictureWindow.h"
#include "bench/peers/PrivateDesktop.h"
#include "bench/peers/ServerTraffic.h"
#include "image/Capture.h"
#include "platform/Desktop.h"
#include "platform/x11/SharedMemorySegment.h"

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
  Row row{.area = "capture",
          .what = "window 1000x800 (3.2 MB)",
          .ours = "SnapshotWindow (X11, MIT-SHM)",
          .peer = "memcpy of the same bytes",
          .goalRatio = 3,
          .goal = "within 3x of memcpy"};

  const auto desktop = PrivateDesktop::Open({}, report, {row});
  if (!desktop) return;
  test::XServer& server = desktop->Server();
  auto window = PictureWindow::Show(server, NoisePicture(), Point{100, 100}, "capture", "VzBench");
  if (!window) {
    row.note = "the window did not come up";
    report.Add(row);
    return;
  }

  const int runs = in.quick ? 20 : 301;
  Bitmap shot;
  bool ok = true;
  SnapshotWindow(window->Id(), shot);  // warm the shared segment
  // The window's edges count inclusively, so the snapshot is 1001 x 801.
  const size_t bytes = static_cast<size_t>(shot.Width()) * shot.Height() * Bitmap::kBytesPerPixel;
  const ServerTraffic before = TrafficSoFar();
  // Like the capture, each copy goes into a new picture-sized buffer.
  std::vector<uint8_t> from(bytes, 0x5A);
  const auto copy = [&] {
    auto to = std::make_unique_for_overwrite<uint8_t[]>(bytes);
    std::memcpy(to.get(), from.data(), bytes);
    asm volatile("" : : "r"(to.get()) : "memory");
  };
  // Each row's figures are taken in turn with the memcpy's, so a change of
  // the machine's load during the run moves both.
  std::tie(row.ourMs, row.peerMs) = PairedMedianMs(
      runs, [&] { ok = SnapshotWindow(window->Id(), shot) && ok; }, copy);
  row.ourResult = ok ? std::to_string(shot.Width()) + "x" + std::to_string(shot.Height()) : "capture failed";
  row.ourResult += "; X server per capture: " + TrafficPerCall(before, runs);
  row.qualityOk = ok && shot.Width() == kWidth + 1 && shot.Height() == kHeight + 1;

  row.peerResult = std::to_string(bytes) + " bytes";
  report.Add(row);

  // The X server's share of a capture: it fills a shared segment with the
  // same rectangle. What our capture adds to this is the window's questions.
  Row server_share = row.Share("the X server's share alone (no copy out)", "MIT-SHM GetImage round trip");
  xcb_connection_t* c = server.Connection();
  auto segment = x11::SharedMemorySegment::Create(c, bytes);
  if (segment) {
    bool got = true;
    const ServerTraffic start = TrafficSoFar();
    std::tie(server_share.ourMs, server_share.peerMs) = PairedMedianMs(
        runs,
        [&] {
          auto* reply =
              xcb_shm_get_image_reply(c,
                                      xcb_shm_get_image(c, server.Root(), 100, 100, static_cast<uint16_t>(shot.Width()),
                                                        static_cast<uint16_t>(shot.Height()), ~0u,
                                                        XCB_IMAGE_FORMAT_Z_PIXMAP, segment->Segment(), 0),
                                      nullptr);
          got = got && reply != nullptr;
          std::free(reply);
        },
        copy);
    server_share.ourResult = got ? "filled" : "refused";
    server_share.ourResult += "; X server per capture: " + TrafficPerCall(start, runs);
  } else {
    server_share.note = "MIT-SHM not available";
  }
  report.Add(server_share);

  // Capturing by copying out, as before: the server's share, then one
  // plain copy out into a warm buffer -- no window query, no new picture.
  Row bare = server_share;
  bare.what = "a bare MIT-SHM capture (GetImage + memcpy out)";
  bare.ours = "GetImage round trip + memcpy";
  if (segment) {
    std::vector<uint8_t> out(bytes);
    std::tie(bare.ourMs, bare.peerMs) = PairedMedianMs(
        runs,
        [&] {
          std::free(
              xcb_shm_get_image_reply(c,
                                      xcb_shm_get_image(c, server.Root(), 100, 100, static_cast<uint16_t>(shot.Width()),
                                                        static_cast<uint16_t>(shot.Height()), ~0u,
                                                        XCB_IMAGE_FORMAT_Z_PIXMAP, segment->Segment(), 0),
                                      nullptr));
          std::memcpy(out.data(), segment->Data(), bytes);
          asm volatile("" : : "r"(out.data()) : "memory");
        },
        copy);
  }
  report.Add(bare);
}

}  // namespace vz::peers
