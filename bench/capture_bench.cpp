// Screen capture through MIT-SHM and through plain GetImage, beside a plain
// memcpy of the same number of bytes, on a private Xvfb.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/x11/X11Desktop.h"
#include "tests/support/XServer.h"

namespace {

constexpr vz::Rect kArea{100, 100, 1100, 900};  // 1000 x 800

// One private server for every benchmark of the run; empty when it did not
// come up, with the reason kept for the skip message.
struct Server {
  std::unique_ptr<vz::test::XServer> x;
  std::string error;
};

Server& PrivateServer() {
  static Server server = [] {
    Server s;
    s.x = vz::test::XServer::Start({}, &s.error);
    return s;
  }();
  return server;
}

void Capture(benchmark::State& state, bool sharedMemory) {
  std::string error = PrivateServer().error;
  vz::X11DesktopOptions options;
  options.sharedMemoryCapture = sharedMemory;
  std::unique_ptr<vz::X11Desktop> desktop;
  if (PrivateServer().x) {
    auto opened = vz::X11Desktop::Open(PrivateServer().x->Display().c_str(), options);
    error = opened.Message();
    desktop = std::move(opened).Value();
  }
  if (!desktop || desktop->UsesSharedMemory() != sharedMemory) {
    state.SkipWithError(("no private X server: " + error).c_str());
    return;
  }
  for (auto _ : state) {
    vz::Bitmap shot = desktop->CaptureScreen(kArea);
    benchmark::DoNotOptimize(shot.Data());
  }
  state.SetBytesProcessed(state.iterations() * int64_t{kArea.Width()} * kArea.Height() * 4);
}

void BM_CaptureSharedMemory(benchmark::State& state) { Capture(state, true); }
void BM_CaptureGetImage(benchmark::State& state) { Capture(state, false); }

void BM_MemcpySameBytes(benchmark::State& state) {
  const size_t bytes = size_t{1000} * 800 * 4;
  std::vector<uint8_t> from(bytes, 0x5A);
  for (auto _ : state) {
    // A fresh destination each time, as a capture gets a fresh Bitmap.
    std::vector<uint8_t> to(bytes);
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

BENCHMARK(BM_CaptureSharedMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaptureGetImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpySameBytes)->Unit(benchmark::kMillisecond);

}  // namespace
