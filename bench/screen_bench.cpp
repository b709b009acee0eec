// One screen reading of the board in a 1000 x 800 browser window, located
// (50 x 50 square) and cold (one sweep step), beside the bare capture of
// that window; the located reading of a board shown at 1.25 and at 2, the
// cold locate at 1, 1.25 and 2, one scale tried, and one tile's letter
// read at 2 from a page made anew. The window is an
// in-memory desktop window showing a real capture of the practice game in
// Chromium.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "image/Capture.h"
#include "image/ImageSearch.h"
#include "image/PictureFile.h"
#include "image/PageUnscale.h"
#include "image/Toolkit.h"
#include "facts/BoardLayout.h"
#include "recog/TextRecog.h"
#include "screen/TileLetters.h"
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

// A Chromium window capture of the board at `percent` % (100: scale 1) as
// the only window of an in-memory desktop, for the length of a case.
class ScaledBoardDesktop {
 public:
  explicit ScaledBoardDesktop(int64_t percent) : desktop_(Size{2560, 1600}) {
    const std::string name =
        percent == 100 ? "board.png" : "scaled/chromium-" + std::string(percent == 125 ? "1.25" : "2") + "-board.png";
    PictureResult p = ReadPictureFile(std::filesystem::path(VZ_SOURCE_DIR) / "tests/data/screens" / name);
    if (!p.Ok()) return;
    FakeWindow w;
    w.title = "Word Vexle - Chromium";
    w.className = "zindy-bench";
    w.rect = {0, 0, p.Value().Width() - 1, p.Value().Height() - 1};
    picture_ = p.Value().Clone();
    w.content = std::move(p.Value());
    window_ = desktop_.AddWindow(std::move(w));
    SetActiveDesktop(&desktop_);
    ok_ = true;
  }
  ~ScaledBoardDesktop() { SetActiveDesktop(&Board().desktop); }
  bool Ok() const { return ok_; }
  const Bitmap& Picture() const { return picture_; }
  WindowId Window() const { return window_; }
  // Shows the picture with the lowest bit of every level flipped on odd
  // turns: every pixel changes, nothing the reader sees does.
  void Flicker(int turn) {
    Bitmap shown = picture_.Clone();
    if (turn % 2 != 0) {
      for (int y = 0; y < shown.Height(); ++y) {
        uint8_t* row = shown.Row(y);
        for (int x = 0; x < shown.Width() * Bitmap::kBytesPerPixel; ++x) row[x] ^= (x % 4 == 3) ? 0 : 1;
      }
    }
    desktop_.SetContent(window_, std::move(shown));
  }

 private:
  FakeDesktop desktop_;
  Bitmap picture_;
  WindowId window_ = kNoWindow;
  bool ok_ = false;
};

bool HasBoard(const GameScreen& screen) { return screen.IsLocated() && screen.ScreenMode() == ModeBoard; }

// A located pass on the board at 1.25 and at 2: the pass reads the page
// rebuilt only where it looks, and takes over what the last pass rebuilt
// where the window did not change. Second argument 1: every pixel of the
// window changes between passes (so every part read is solved again).
void BM_ReadLocatedScaledBoard(benchmark::State& state) {
  ScaledBoardDesktop shown(state.range(0));
  if (!shown.Ok()) return state.SkipWithError("no scaled board picture");
  GameScreen screen;
  for (int i = 0; i < 14 && !HasBoard(screen); ++i) screen.ReadScreenState();
  if (screen.ReadScreenState().substr(0, 6) != "stream") return state.SkipWithError("scaled board not read");
  const bool changing = state.range(1) != 0;
  int turn = 0;
  for (auto _ : state) {
    if (changing) {
      state.PauseTiming();
      shown.Flicker(++turn);
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(screen.ReadScreenState());
  }
  state.counters["solved_px"] = static_cast<double>(WindowSnapshotRebuiltPixels());
}
BENCHMARK(BM_ReadLocatedScaledBoard)->Args({125, 0})->Args({200, 0})->Args({200, 1})->Unit(benchmark::kMillisecond);

// One tile's letter read at 2 as the located pass reads it: a page made
// from the capture (taking over from the last page what has not changed),
// then the tile's text rebuilt as a reading part and read. The capture
// moves a page pixel right on every other turn, so each read solves its
// part again.
void BM_ScaledTileRead(benchmark::State& state) {
  ScaledBoardDesktop shown(200);
  if (!shown.Ok()) return state.SkipWithError("no scaled board picture");
  GameScreen screen;
  for (int i = 0; i < 14 && !HasBoard(screen); ++i) screen.ReadScreenState();
  if (!HasBoard(screen)) return state.SkipWithError("scaled board not located");
  const PageGrid grid = screen.Grid();
  const Bitmap& picture = shown.Picture();
  Bitmap moved(picture.Width(), picture.Height());
  CutFromBitmap(picture, Rect{-2, 0, picture.Width() - 3, picture.Height() - 1}, moved);
  const std::shared_ptr<const Bitmap> devices[] = {std::make_shared<const Bitmap>(picture.Clone()),
                                                   std::make_shared<const Bitmap>(std::move(moved))};
  const Point origins[] = {screen.GetOrigin(), Point{screen.GetOrigin().x + 1, screen.GetOrigin().y}};
  const Size page = PageSizeIn(grid, picture.Dimensions());
  TextRecog recog;
  recog.Setup(shown.Window(), kLetterFont);
  const int tile = static_cast<int>(state.range(0));
  int turn = 0;
  for (auto _ : state) {
    turn ^= 1;
    SetRebuiltWindowSnapshot(devices[turn], grid, page);
    benchmark::DoNotOptimize(ReadTileText(recog, TileTextRect(origins[turn], tile)));
  }
  SetWindowSnapshot(Bitmap());
}
BENCHMARK(BM_ScaledTileRead)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);

// A fresh locator over the window until it has the board, at scale 1, 1.25
// and 2 (the scale unknown): every pass's work, the waits between passes
// left out. The passes it took are the "passes" counter.
void BM_ColdLocate(benchmark::State& state) {
  ScaledBoardDesktop shown(state.range(0));
  if (!shown.Ok()) return state.SkipWithError("no board picture");
  int passes = 0;
  for (auto _ : state) {
    GameScreen screen;
    passes = 0;
    while (passes < 20 && !HasBoard(screen)) {
      screen.ReadScreenState();
      ++passes;
    }
  }
  state.counters["passes"] = passes;
}
BENCHMARK(BM_ColdLocate)->Arg(100)->Arg(125)->Arg(200)->Unit(benchmark::kMillisecond);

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
