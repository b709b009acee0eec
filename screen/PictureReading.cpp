#include "screen/PictureReading.h"

#include <algorithm>
#include <optional>
#include <span>
#include <cstring>
#include <utility>

#include "platform/BrowserClass.h"
#include "platform/FakeDesktop.h"
#include "platform/Settings.h"
#include "image/PageUnscale.h"
#include "screen/ScaleFinder.h"

namespace vz {

namespace {

// Enough passes for the sweep to visit every part of the window.
constexpr int kSweepPasses = 7;

// The picture's window alone on a screen of its size. A capture copies the
// picture's rows where FakeDesktop composes the scene pixel by pixel; the
// result is the same, since bare screen and window fill are both black.
// Every locate pass captures the whole window, so this sets the pace of
// reading a picture.
class PictureDesktop final : public FakeDesktop {
 public:
  using FakeDesktop::FakeDesktop;
  void SetPictureWindow(WindowId w) { window_ = w; }

  Bitmap CaptureScreen(const Rect& screen) override {
    const FakeWindow* w = Find(window_);
    if (w == nullptr || !w->visible || w->minimised) return FakeDesktop::CaptureScreen(screen);
    if (screen.IsEmpty()) return {};
    Bitmap out(screen.Width(), screen.Height());
    if (out.IsEmpty()) return out;
    const Size size = ScreenSize();
    const Bitmap& c = w->content;
    const Rect r = w->rect;
    const int left = std::max({screen.left, 0, r.left});
    const int top = std::max({screen.top, 0, r.top});
    const int right = std::min({screen.right, size.width, r.right, r.left + c.Width()});
    const int bottom = std::min({screen.bottom, size.height, r.bottom, r.top + c.Height()});
    for (int y = top; left < right && y < bottom; ++y) {
      std::memcpy(out.Row(y - screen.top) + static_cast<size_t>(left - screen.left) * Bitmap::kBytesPerPixel,
                  c.Row(y - r.top) + static_cast<size_t>(left - r.left) * Bitmap::kBytesPerPixel,
                  static_cast<size_t>(right - left) * Bitmap::kBytesPerPixel);
    }
    return out;
  }

 private:
  WindowId window_ = kNoWindow;
};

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
  // At a device scale the origin is given where the window shows it, as a
  // reading of a picture gives it.
  const PageGrid grid = screen.Grid();
  r.scale = grid.scale;
  r.origin = r.located && !grid.IsUnscaled() ? PageToPicture(grid, screen.GetOrigin()) : screen.GetOrigin();
  r.state = state;
  r.goldMarkers = screen.GoldMarkerCount();
  if (state.size() > kPlayAgainPosition && state[kPlayAgainPosition] == 'X') {
    r.score = screen.ReadScore();
    r.tokens = screen.ReadTokens();
  }
  return r;
}

namespace {

// Reads `picture` at the game's own size; the picture is handed back
// through `picture` afterwards. `rebuilt`: it is a page rebuilt from a
// device scale.
PictureReading ReadAtPageSize(Bitmap& picture, const GlyphTable& table, const PictureReadOptions& options,
                              bool rebuilt) {
  const int width = picture.Width(), height = picture.Height();
  if (width < kMinWindowPictureWidth || height < kMinWindowPictureHeight) return {};

  PictureDesktop desktop(Size{width, height});
  ScopedDesktop installed(desktop);
  FakeWindow window;
  window.title = options.title;
  window.className = options.windowClass;
  window.rect = Rect{0, 0, width - 1, height - 1};
  window.content = std::move(picture);
  const WindowId id = desktop.AddWindow(std::move(window));
  desktop.SetPictureWindow(id);
  if (options.pageSize) {
    // Only its rectangle matters: what shows is the window's picture.
    FakeWindow page;
    page.className = std::string(kChromePageClass);
    page.rect = Rect{4, 100, 4 + options.pageSize->width, 100 + options.pageSize->height};
    page.visible = false;
    desktop.AddChild(id, std::move(page));
  }

  ScopedSettings restored;
  ProgramSettings().goldwordsonly = true;
  GameScreen screen(nullptr, table);
  // The caller looks for a device scale itself, in the whole picture.
  screen.SetScaleSearch(false);
  screen.SetPageRebuilt(rebuilt);
  ScreenState state = BlankScreenState();
  for (int pass = 0; pass < kSweepPasses && !screen.IsLocated(); ++pass) state = screen.ReadScreenState();
  PictureReading reading = DescribeReading(screen, state);
  picture = std::move(desktop.Find(id)->content);
  return reading;
}

}  // namespace

PictureReading ReadGamePicture(Bitmap picture, const GlyphTable& table, const PictureReadOptions& options) {
  PictureReading reading = ReadAtPageSize(picture, table, options, false);
  // Anchor 170 alone tells no screen; a scaled board shows it whole too.
  if ((reading.located && reading.mode != ModeNone) || picture.IsEmpty()) return reading;

  // Not at the game's own size: perhaps at a device scale, which the
  // picture's anchors tell. The page is rebuilt at its own size and read
  // as before; the origin is given back in the picture's pixels.
  const std::optional<FoundScale> found = FindPageScale(picture, std::span(kDeviceScales).subspan(1));
  if (!found) return reading;
  const PageGrid& grid = found->grid;
  const Size size = PageSizeIn(grid, picture.Dimensions());
  Bitmap page = UnscalePage(picture, grid, Rect{0, 0, size.width, size.height});
  PictureReading scaled = ReadAtPageSize(page, table, options, true);
  if (!scaled.located) return reading;
  scaled.scale = grid.scale;
  scaled.origin = PageToPicture(grid, scaled.origin);
  return scaled;
}

}  // namespace vz
