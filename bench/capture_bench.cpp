// Screen capture through MIT-SHM and through plain GetImage, beside a plain
// memcpy of the same number of bytes, on a private Xvfb.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/x11/X11Desktop.h"

extern char** environ;

namespace {

constexpr vz::Rect kArea{100, 100, 1100, 900};  // 1000 x 800

// Xvfb on a display number of its own choosing, in its own session so the
// whole group can be stopped at exit. -noreset: a server that resets when
// its last client leaves refuses the next connection for a moment.
class PrivateXvfb {
 public:
  PrivateXvfb() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    const std::string fd = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen",  "0",
                          "1280x1024x24", "-nolisten",  "tcp",      "-noreset", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_adddup2(&actions, fds[1], fds[1]);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    if (posix_spawnp(&pid_, "Xvfb", &actions, &attr, const_cast<char**>(argv), environ) != 0) {
      pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char buf[16];
    while (pid_ > 0 && number.find('\n') == std::string::npos && poll(&p, 1, 15000) > 0) {
      const ssize_t n = read(fds[0], buf, sizeof buf);
      if (n <= 0) break;
      number.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    const size_t end = number.find('\n');
    if (end != std::string::npos) display_ = ":" + number.substr(0, end);
  }
  ~PrivateXvfb() {
    if (pid_ <= 0) return;
    kill(-pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  const std::string& Display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

PrivateXvfb& Server() {
  static PrivateXvfb server;
  return server;
}

void Capture(benchmark::State& state, bool sharedMemory) {
  std::string error;
  vz::X11DesktopOptions options;
  options.sharedMemoryCapture = sharedMemory;
  std::unique_ptr<vz::X11Desktop> desktop;
  if (!Server().Display().empty()) {
    auto opened = vz::X11Desktop::Open(Server().Display().c_str(), options);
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
