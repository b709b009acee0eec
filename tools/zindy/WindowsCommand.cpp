/*
 * Lists top-level desktop windows on stdout, one row each, from two separate judgements:
 * CandidateRejection sorts candidates from the rest, while GameScreen names the one to star.
 * Arguments are checked before the desktop session opens, and the session must be up before its
 * Desktop can be queried. Finding no candidate still returns 0; a session that fails returns 1.
 */
#include <cinttypes>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "screen/GameScreen.h"
#include "screen/WindowDiscovery.h"
#include "tools/zindy/Commands.h"
#include "tools/zindy/DesktopSession.h"
#include "tools/zindy/Options.h"

namespace vz::cli {

namespace {

// A property that can't be read becomes "?" or a default Rect, so the window keeps its row.
void PrintWindow(Desktop& d, WindowId w, const char* mark, const std::string& note) {
  const std::string cls = d.ClassName(w).value_or("?");
  const std::string title = d.Title(w).value_or("?");
  const Rect r = d.WindowRect(w).value_or(Rect{});
  std::printf("%s 0x%08" PRIx64 "  %-24s \"%s\"  (%d,%d)-(%d,%d) %dx%d%s%s\n", mark, static_cast<uint64_t>(w),
              cls.c_str(), title.c_str(), r.left, r.top, r.right, r.bottom, r.Width(), r.Height(),
              note.empty() ? "" : "  -- ", note.c_str());
}

}  // namespace

// zindy windows [--all]: the candidate game windows, topmost first, the one
// the assistant would choose marked with "*". --all also lists every other
// top-level window with the reason it is passed over.
int WindowsCommand(const Args& args) {
  const StatusOr<ParsedOptions> parsed = ParseOptions(args, {{"--all", false}});
  if (!parsed.Ok()) return UsageError("windows", parsed.Message());
  if (!parsed->operands.empty()) return UsageError("windows", "unexpected argument '" + parsed->operands[0] + "'");
  const bool all = parsed->Has("--all");

  DesktopSession session("windows");
  if (!session.Ok()) return 1;
  Desktop& d = session.desktop();

  GameScreen screen;
  const WindowId chosen = screen.ChooseGameWindow() ? screen.GameWindow() : kNoWindow;

  int candidates = 0;
  for (WindowId w : d.TopLevelWindows()) {
    // An empty result means the window is accepted; otherwise the text is the reason shown under
    // --all.
    const std::optional<std::string> rejection = CandidateRejection(w);
    if (!rejection) {
      ++candidates;
      PrintWindow(d, w, w == chosen ? "*" : " ", "");
    } else if (all) {
      PrintWindow(d, w, "-", *rejection);
    }
  }
  // Counts accepted windows only, so under --all this line can follow rows marked "-".
  if (candidates == 0) std::puts("no candidate game window");
  return 0;
}

}  // namespace vz::cli
