#include <cerrno>
#include <cinttypes>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "image/Capture.h"
#include "image/PictureFile.h"
#include "screen/GameScreen.h"
#include "tools/zindy/Commands.h"
#include "tools/zindy/DesktopSession.h"
#include "tools/zindy/Options.h"

namespace vz::cli {

namespace {

// A window handle as `zindy windows` prints it (hex with 0x) or in decimal.
bool ParseHandle(const std::string& text, WindowId& out) {
  if (text.empty() || text[0] == '-') return false;
  errno = 0;
  char* end = nullptr;
  const unsigned long long v = std::strtoull(text.c_str(), &end, 0);
  if (errno != 0 || end == text.c_str() || *end != '\0' || v == 0) return false;
  out = static_cast<WindowId>(v);
  return true;
}

}  // namespace

// zindy capture [--window HANDLE] FILE: the window's picture as the
// assistant sees it (SnapshotWindow), written as PNG for a ".png" name and
// as BMP otherwise.
int CaptureCommand(const Args& args) {
  const StatusOr<ParsedOptions> parsed = ParseOptions(args, {{"--window", true}});
  if (!parsed.Ok()) return UsageError("capture", parsed.Message());
  WindowId window = kNoWindow;
  if (const std::optional<std::string> handle = parsed->Get("--window"); handle && !ParseHandle(*handle, window)) {
    return UsageError("capture", "--window needs a window handle such as 0x01a00007, got '" + *handle + "'");
  }
  if (parsed->operands.empty()) return UsageError("capture", "name the picture file to write");
  if (parsed->operands.size() > 1) return UsageError("capture", "unexpected argument '" + parsed->operands[1] + "'");
  const std::string& file = parsed->operands[0];

  DesktopSession session("capture");
  if (!session.Ok()) return 1;
  Desktop& d = session.desktop();

  if (window == kNoWindow) {
    GameScreen screen;
    if (!screen.ChooseGameWindow()) {
      std::fputs("zindy capture: no game window found (see 'zindy windows')\n", stderr);
      return 1;
    }
    window = screen.GameWindow();
  } else if (!d.IsWindow(window)) {
    std::fprintf(stderr, "zindy capture: no window 0x%08" PRIx64 "\n", static_cast<uint64_t>(window));
    return 1;
  }

  Bitmap picture;
  if (!SnapshotWindow(window, picture) || picture.IsEmpty()) {
    std::fprintf(stderr, "zindy capture: could not capture window 0x%08" PRIx64 "\n", static_cast<uint64_t>(window));
    return 1;
  }
  // Past a file-size limit the write then fails and is reported, instead of
  // the signal ending the program with its temporary file left behind.
  std::signal(SIGXFSZ, SIG_IGN);
  if (const Status written = WritePictureFile(file, picture); !written.Ok()) {
    std::fprintf(stderr, "zindy capture: %s\n", written.Message().c_str());
    return 1;
  }
  std::printf("window 0x%08" PRIx64 ": %dx%d picture written to %s\n", static_cast<uint64_t>(window), picture.Width(),
              picture.Height(), file.c_str());
  return 0;
}

}  // namespace vz::cli
