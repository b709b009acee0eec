#include "screen/PictureReading.h"

#include <utility>

#include "platform/FakeDesktop.h"
#include "platform/Settings.h"

namespace vz {

namespace {

// Enough passes for the sweep to visit every part of the window.
constexpr int kSweepPasses = 7;

class ScopedDesktop {
 public:
  explicit ScopedDesktop(Desktop& d) { SetActiveDesktop(&d); }
  ~ScopedDesktop() { SetActiveDesktop(nullptr); }
  ScopedDesktop(const ScopedDesktop&) = delete;
  ScopedDesktop& operator=(const ScopedDesktop&) = delete;
};

class ScopedSettings {
 public:
  ScopedSettings() : saved_(ProgramSettings()) {}
  ~ScopedSettings() { ProgramSettings() = saved_; }
  ScopedSettings(const ScopedSettings&) = delete;
  ScopedSettings& operator=(const ScopedSettings&) = delete;

 private:
  Settings saved_;
};

}  // namespace

PictureReading DescribeReading(GameScreen& screen, const ScreenState& state) {
  PictureReading r;
  r.located = screen.IsLocated();
  r.mode = screen.ScreenMode();
  r.origin = screen.GetOrigin();
  r.state = state;
  r.goldMarkers = screen.GoldMarkerCount();
  if (state.size() > kPlayAgainPosition && state[kPlayAgainPosition] == 'X') {
    r.score = screen.ReadScore();
    r.tokens = screen.ReadTokens();
  }
  return r;
}

PictureReading ReadGamePicture(Bitmap picture, const GlyphTable& table, const PictureReadOptions& options) {
  const int width = picture.Width(), height = picture.Height();
  if (width < kMinWindowPictureWidth || height < kMinWindowPictureHeight) return {};

  FakeDesktop desktop(Size{width, height});
  ScopedDesktop installed(desktop);
  FakeWindow window;
  window.title = options.title;
  window.className = options.windowClass;
  window.rect = Rect{0, 0, width - 1, height - 1};
  window.content = std::move(picture);
  const WindowId id = desktop.AddWindow(std::move(window));
  if (options.pageSize) {
    // Only its rectangle matters: what shows is the window's picture.
    FakeWindow page;
    page.className = "Chrome_RenderWidgetHostHWND";
    page.rect = Rect{4, 100, 4 + options.pageSize->width, 100 + options.pageSize->height};
    page.visible = false;
    desktop.AddChild(id, std::move(page));
  }

  ScopedSettings restored;
  ProgramSettings().goldwordsonly = true;
  GameScreen screen(nullptr, table);
  ScreenState state = BlankScreenState();
  for (int pass = 0; pass < kSweepPasses && !screen.IsLocated(); ++pass) state = screen.ReadScreenState();
  return DescribeReading(screen, state);
}

}  // namespace vz
