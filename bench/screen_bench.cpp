// One screen reading of the board in a 1000 x 800 browser window, located
// (50 x 50 square) and cold (one sweep step), beside the bare capture of
// that window; and the located reading of a board shown at 1.25, whose
// page is rebuilt at every pass, and one scale tried on it. The window is an in-memory desktop window showing a real
// capture of the practice game in Chromium.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <span>

#include "image/Capture.h"
#include "image/ImageSearch.h"
#include "image/PictureFile.h"
#include "image/Toolkit.h"
#include "platform/FakeDesktop.h"
#include "screen/GameScreen.h"
#include "screen/ScaleFinder.h"

namespace {

using namespace vz;

constexpr Point kPatch170{989, 607};  // board origin (741, 405) + (248, 202)

// The desktop with the board window, installed for the whole run.
struct BoardDesktop {
  FakeDesktop desktop{Size{1280, 1024}};
  WindowId window = kNoWindow;
  Bitmap picture;

  BoardDesktop() {
    PictureResult p = ReadPictureFile(std::filesystem::path(VZ_SOURCE_DIR) / "tests/data/screens/board-1000x800.png");
    if (!p.Ok()) return;
    picture = std::move(p.Value());
    FakeWindow w;
    w.title = "Word Vexle - Chromium";
    w.className = "zindy-bench";
    w.rect = {100, 100, 100 + picture.Width() - 1, 100 + picture.Height() - 1};
    w.content = picture.Clone();
    window = desktop.AddWindow(std::move(w));
    SetActiveDesktop(&desktop);
  }
  ~BoardDesktop() { SetActiveDesktop(nullptr); }
};

BoardDesktop& Board() {
  static BoardDesktop board;
  return board;
}

void BM_WindowCapture(benchmark::State& state) {
  BoardDesktop& b = Board();
  if (b.window == kNoWindow) return state.SkipWithError("no board picture");
  Bitmap snapshot;
  for (auto _ : state) {
    SnapshotWindow(b.window, snapshot);
    benchmark::DoNotOptimize(snapshot.Data());
  }
}
BENCHMARK(BM_WindowCapture)->Unit(benchmark::kMillisecond);

void BM_ReadLocatedBoard(benchmark::State& state) {
  BoardDesktop& b = Board();
  if (b.window == kNoWindow) return state.SkipWithError("no board picture");
  GameScreen screen;
  // In a window this size the sweep meets the dark red patch before the
  // leaves; with the patch hidden the board is found as itself, and the
  // located square then keeps finding the leaves.
  Bitmap hidden = b.picture.Clone();
  hidden.FillRect({kPatch170.x - 10, kPatch170.y - 10, kPatch170.x + 10, kPatch170.y + 10}, 0);
  b.desktop.SetContent(b.window, std::move(hidden));
  for (int i = 0; i < 7 && !screen.IsLocated(); ++i) screen.ReadScreenState();
  b.desktop.SetContent(b.window, b.picture.Clone());
  if (screen.ReadScreenState().substr(0, 6) != "stream" || screen.ScreenMode() != ModeBoard)
    return state.SkipWithError("board not read");
  for (auto _ : state) benchmark::DoNotOptimize(screen.ReadScreenState());
}
BENCHMARK(BM_ReadLocatedBoard)->Unit(benchmark::kMillisecond);

// The home-icon search every pass makes at the window's right edge, on the
// board's snapshot (where the icon is not).
void BM_HomeIconSearch(benchmark::State& state) {
  BoardDesktop& b = Board();
  if (b.window == kNoWindow) return state.SkipWithError("no board picture");
  SnapshotWindow(b.window, WindowSnapshot());
  const int w = b.picture.Width() - 1;  // the window's own width
  ScopedMatchTolerance tolerance(45);
  Point found;
  for (auto _ : state)
    benchmark::DoNotOptimize(FindImageInRegionFuzzy(b.window, 988, found, Rect{w - 60, 70, w, 375}, 15));
}
BENCHMARK(BM_HomeIconSearch)->Unit(benchmark::kMicrosecond);

void BM_ReadCold(benchmark::State& state) {
  BoardDesktop& b = Board();
  if (b.window == kNoWindow) return state.SkipWithError("no board picture");
  for (auto _ : state) {
    GameScreen screen;  // sweep step 1: the top-left quarter
    benchmark::DoNotOptimize(screen.ReadScreenState());
  }
}
BENCHMARK(BM_ReadCold)->Unit(benchmark::kMillisecond);

void BM_ReadLocatedScaledBoard(benchmark::State& state) {
  PictureResult p =
      ReadPictureFile(std::filesystem::path(VZ_SOURCE_DIR) / "tests/data/screens/scaled/chromium-1.25-board.png");
  if (!p.Ok()) return state.SkipWithError("no scaled board picture");
  FakeDesktop desktop{Size{1920, 1080}};
  FakeWindow w;
  w.title = "Word Vexle - Chromium";
  w.className = "zindy-bench";
  w.rect = {0, 0, p.Value().Width() - 1, p.Value().Height() - 1};
  w.content = std::move(p.Value());
  desktop.AddWindow(std::move(w));
  SetActiveDesktop(&desktop);
  {
    GameScreen screen;
    for (int i = 0; i < 14 && !(screen.IsLocated() && screen.ScreenMode() == ModeBoard); ++i) screen.ReadScreenState();
    if (screen.ReadScreenState().substr(0, 6) != "stream") {
      state.SkipWithError("scaled board not read");
    } else {
      for (auto _ : state) benchmark::DoNotOptimize(screen.ReadScreenState());
    }
  }
  SetActiveDesktop(&Board().desktop);
}
BENCHMARK(BM_ReadLocatedScaledBoard)->Unit(benchmark::kMillisecond);

// What a locate pass still searching for the scale adds: one scale tried on
// the window's picture, the wrong one (1.5) and the right one (1.25).
void BM_TryOneScale(benchmark::State& state) {
  PictureResult p =
      ReadPictureFile(std::filesystem::path(VZ_SOURCE_DIR) / "tests/data/screens/scaled/chromium-1.25-board.png");
  if (!p.Ok()) return state.SkipWithError("no scaled board picture");
  const double scale = static_cast<double>(state.range(0)) / 100;
  for (auto _ : state) benchmark::DoNotOptimize(FindPageScale(p.Value(), std::span(&scale, 1)));
}
BENCHMARK(BM_TryOneScale)->Arg(150)->Arg(125)->Unit(benchmark::kMillisecond);

}  // namespace
