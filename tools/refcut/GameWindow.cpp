/*
 * Finds the game's window and follows its log by polling through the active desktop. Both waits
 * look first and sleep afterwards, so even a zero timeout gets one full look.
 */
#include "tools/refcut/GameWindow.h"

#include "tools/refcut/GameLog.h"

namespace vz::game {

WindowId WaitForGameWindow(int timeoutMs) {
  Desktop& d = ActiveDesktop();
  const uint32_t start = d.TickCount();
  for (;;) {
    for (WindowId w : d.TopLevelWindows()) {
      if (d.Title(w) == std::optional<std::string>("Tulo Word Vexle") && d.IsVisible(w)) return w;
    }
    // Unsigned subtraction survives a wrap of the tick counter: from 0xFFFFFFF0 to 0x10 is 32 ms.
    if (static_cast<int>(d.TickCount() - start) > timeoutMs) return kNoWindow;
    d.SleepMs(50);
  }
}

std::optional<Point> PageOffset(WindowId window) {
  Desktop& d = ActiveDesktop();
  const auto outer = d.WindowRect(window);
  const auto client = d.ClientRect(window);
  if (!outer || !client) return std::nullopt;
  return Point{client->left - outer->left, client->top - outer->top};
}

// The log is read again from its start on every pass, so a line caught half written is skipped and
// found whole later.
std::optional<std::string> WaitForEvent(const std::filesystem::path& log, const std::string& ev, size_t index,
                                        int timeoutMs) {
  Desktop& d = ActiveDesktop();
  const uint32_t start = d.TickCount();
  for (;;) {
    size_t seen = 0;
    for (const std::string& e : ReadGameEvents(log)) {
      if (!IsEvent(e, ev)) continue;
      // Compares before counting: index 1 passes over the first match and returns the second.
      if (seen++ == index) return e;
    }
    if (static_cast<int>(d.TickCount() - start) > timeoutMs) return std::nullopt;
    d.SleepMs(20);
  }
}

size_t CountEvents(const std::filesystem::path& log, const std::string& ev) {
  size_t n = 0;
  for (const std::string& e : ReadGameEvents(log)) n += IsEvent(e, ev) ? 1 : 0;
  return n;
}

}  // namespace vz::game
