#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "image/PictureFile.h"
#include "platform/FakeDesktop.h"
#include "platform/Settings.h"
#include "recog/GlyphTable.h"
#include "screen/GameScreen.h"
#include "tools/zindy/Commands.h"
#include "tools/zindy/ScreenReport.h"

namespace vz::cli {

namespace {

constexpr const char* kUsage = "usage: zindy read IMAGE [--table FILE]\n";
// A window picture holds one column and one row beyond the window (see
// SnapshotWindow), and a game window is more than 450 x 400.
constexpr int kMinPictureWidth = 452;
constexpr int kMinPictureHeight = 402;
// Enough passes for the sweep to visit every part of the window.
constexpr int kMaxPasses = 7;

int UsageError(const std::string& message) {
  std::fprintf(stderr, "zindy read: %s\n%s", message.c_str(), kUsage);
  return 2;
}

// Installs a desktop for the length of one command.
class ScopedDesktop {
 public:
  explicit ScopedDesktop(Desktop& d) { SetActiveDesktop(&d); }
  ~ScopedDesktop() { SetActiveDesktop(nullptr); }
  ScopedDesktop(const ScopedDesktop&) = delete;
  ScopedDesktop& operator=(const ScopedDesktop&) = delete;
};

}  // namespace

int ReadCommand(const Args& args) {
  std::string image;
  std::optional<std::string> tableFile;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--table") {
      if (i + 1 >= args.size()) return UsageError("--table needs a file");
      tableFile = args[++i];
    } else if (!args[i].empty() && args[i][0] == '-') {
      return UsageError("unknown option '" + args[i] + "'");
    } else if (image.empty()) {
      image = args[i];
    } else {
      return UsageError("unexpected argument '" + args[i] + "'");
    }
  }
  if (image.empty()) return UsageError("name the picture to read");

  std::optional<GlyphTable> ownTable;
  if (tableFile) {
    std::ifstream in(*tableFile, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
      std::fprintf(stderr, "zindy read: cannot read the table '%s'\n", tableFile->c_str());
      return 1;
    }
    ownTable = GlyphTable::FromText(text.str());
    if (!ownTable) {
      std::fprintf(stderr, "zindy read: '%s' is not a glyph table\n", tableFile->c_str());
      return 1;
    }
  }

  PictureResult picture = ReadPictureFile(image);
  if (!picture.Ok()) {
    std::fprintf(stderr, "zindy read: %s: %s\n", image.c_str(), picture.error.c_str());
    return 1;
  }
  const int width = picture.bitmap.Width(), height = picture.bitmap.Height();
  if (width < kMinPictureWidth || height < kMinPictureHeight) {
    std::fprintf(stderr, "zindy read: %s: %dx%d is smaller than any game window picture (%dx%d)\n", image.c_str(),
                 width, height, kMinPictureWidth, kMinPictureHeight);
    return 1;
  }

  // The picture becomes the only window of an in-memory desktop; its class
  // is no browser's, so no keys are sent and nothing is resized.
  FakeDesktop desktop(Size{width, height});
  ScopedDesktop installed(desktop);
  FakeWindow window;
  window.title = std::filesystem::path(image).filename().string();
  window.className = "zindy-read";
  window.rect = Rect{0, 0, width - 1, height - 1};
  window.content = std::move(picture.bitmap);
  desktop.AddWindow(std::move(window));

  // Always count the markers, whatever the user's setting.
  const Settings saved = ProgramSettings();
  ProgramSettings().goldwordsonly = true;
  std::optional<ScreenState> state;
  {
    GameScreen screen(nullptr, ownTable ? *ownTable : GlyphTable::BuiltIn());
    ScreenState s = BlankScreenState();
    for (int pass = 0; pass < kMaxPasses && !screen.IsLocated(); ++pass) s = screen.ReadScreenState();
    std::printf("%s\n", ScreenReport(screen, s, "\n").c_str());
    if (screen.IsLocated()) state = s;
  }
  ProgramSettings() = saved;
  if (!state) {
    std::fprintf(stderr, "zindy read: no game found in %s\n", image.c_str());
    return 1;
  }
  return 0;
}

}  // namespace vz::cli
