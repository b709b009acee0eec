#include <signal.h>

#include <atomic>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>

#include "platform/Settings.h"
#include "screen/GameScreen.h"
#include "tools/zindy/Commands.h"
#include "tools/zindy/DesktopSession.h"
#include "tools/zindy/Options.h"
#include "tools/zindy/ScreenReport.h"

namespace vz::cli {

namespace {

constexpr uint32_t kPeriodMs = 500;

std::atomic<bool> interrupted{false};

void OnInterrupt(int) { interrupted = true; }

// Catches SIGINT and SIGTERM for its lifetime so the loop can end cleanly,
// then puts the previous handlers back.
class InterruptCatcher {
 public:
  InterruptCatcher() {
    interrupted = false;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &oldInt_);
    sigaction(SIGTERM, &action, &oldTerm_);
  }
  ~InterruptCatcher() {
    sigaction(SIGINT, &oldInt_, nullptr);
    sigaction(SIGTERM, &oldTerm_, nullptr);
  }
  InterruptCatcher(const InterruptCatcher&) = delete;
  InterruptCatcher& operator=(const InterruptCatcher&) = delete;

 private:
  struct sigaction oldInt_ {};
  struct sigaction oldTerm_ {};
};

std::string Clock() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%H:%M:%S", &local);
  return text;
}

}  // namespace

int WatchCommand(const Args& args) {
  const StatusOr<ParsedOptions> parsed = ParseOptions(args, {{"--count", true}});
  if (!parsed.Ok()) return UsageError("watch", parsed.Message());
  if (!parsed->operands.empty()) return UsageError("watch", "unexpected argument '" + parsed->operands[0] + "'");
  long count = -1;  // readings to take; -1: until interrupted
  if (const std::optional<std::string> v = parsed->Get("--count")) {
    const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), count);
    if (ec != std::errc() || end != v->data() + v->size() || count < 1) {
      return UsageError("watch", "--count needs a positive number, got '" + *v + "'");
    }
  }

  DesktopSession session("watch");
  if (!session.Ok()) return 1;
  Desktop& d = session.desktop();
  InterruptCatcher catcher;
  ProgramSettings().goldwordsonly = true;  // always show the marker count

  // Like the assistant while AutoPlay is off, so a newly found browser gets
  // its zoom reset and a Chrome page its 848 x 600 size.
  GameScreen screen;
  std::string last;
  for (long n = 0; (count < 0 || n < count) && !interrupted; ++n) {
    if (n > 0) {
      const uint32_t start = d.TickCount();
      while (!interrupted && d.TickCount() - start < kPeriodMs) d.SleepMs(20);
      if (interrupted) break;
    }
    const ScreenState state = screen.ReadScreenState();
    if (d.ConnectionLost()) {
      std::fprintf(stderr, "zindy watch: lost the connection to the X display\n");
      return 1;
    }
    std::string line;
    if (!screen.HasGameWindow()) {
      line = "no game window";
    } else if (!screen.IsLocated()) {
      line = screen.ZoomResetPending() ? "searching for game area (zoom reset owed)" : "searching for game area";
    } else {
      line = ScreenReport(screen, state, " ");
    }
    // Only changes are printed, so a still screen stays one line.
    if (line != last) {
      std::printf("%s %s\n", Clock().c_str(), line.c_str());
      std::fflush(stdout);
      last = line;
    }
  }
  return 0;
}

}  // namespace vz::cli
