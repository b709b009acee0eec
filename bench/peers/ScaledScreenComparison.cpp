// The game shown at a device scale against the same game at scale 1, on a
// private X server showing Chromium window captures (tests/data/screens:
// board.png at 1, scaled/chromium-2-board.png at 2): a cold locate, a
// located pass beside its bare capture, and one tile's letter read.
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "bench/peers/Comparisons.h"
#include "bench/peers/PictureWindow.h"
#include "bench/peers/PrivateDesktop.h"
#include "facts/BoardLayout.h"
#include "image/Capture.h"
#include "image/PictureFile.h"
#include "image/Toolkit.h"
#include "platform/Desktop.h"
#include "platform/FakeDesktop.h"
#include "recog/TextRecog.h"
#include "screen/TileLetters.h"
#include "screen/GameScreen.h"

namespace vz::peers {
namespace {

constexpr double kScale = 2.0;
constexpr int kMaxPasses = 20;
constexpr int kWatchPassMs = 500;  // the program's watch timer

struct ColdLocate {
  int passes = 0;  // 0: not located within kMaxPasses
  double ms = 0;
};

// A fresh locator over the one window, pass after pass, until it has the
// board: the passes it took and their work (the waits between them left
// out).
ColdLocate LocateCold(int runs, double desktopScale) {
  ColdLocate result;
  result.ms = MedianMs(runs, [&] {
    GameScreen screen;
    screen.SetDesktopScale(desktopScale);
    result.passes = 0;
    for (int pass = 1; pass <= kMaxPasses; ++pass) {
      screen.ReadScreenState();
      if (screen.IsLocated() && screen.ScreenMode() == ModeBoard) {
        result.passes = pass;
        break;
      }
    }
  });
  return result;
}

std::string Passes(const ColdLocate& c) {
  if (c.passes == 0) return "not located in " + std::to_string(kMaxPasses) + " passes";
  return std::to_string(c.passes) + " passes (" + std::to_string(c.passes * kWatchPassMs / 1000.0).substr(0, 4) +
         " s at the watch timer's 500 ms) + " + std::to_string(c.ms).substr(0, 6) + " ms work";
}

// The tile's letter as the board reader takes it from the text read.
char Letter(const std::string& text) {
  const size_t at = text.find_first_not_of('.');
  return at == std::string::npos ? '.' : text[at];
}

Bitmap Load(const std::filesystem::path& path) {
  PictureResult p = ReadPictureFile(path);
  return p.Ok() ? std::move(p).Value() : Bitmap();
}

void CompareColdAndLocated(const Inputs& in, const Bitmap& plain, const Bitmap& scaled, Report& report) {
  Row cold{.area = "screen",
           .what = "cold locate at 2, scale unknown",
           .ours = "fresh GameScreen until the board, at 2",
           .peer = "the same at scale 1",
           .goalRatio = 3,
           .goal = "within 3x the scale-1 cold locate (work; the passes are in the results)"};
  Row located{.area = "screen",
              .what = "located screen reading at 2",
              .ours = "ReadScreenState (located, 2)",
              .peer = "SnapshotWindow alone (at 2)",
              .goalRatio = 3,
              .goal = "within 3x of the bare capture"};
  const auto desktop = PrivateDesktop::Open({.width = 2560, .height = 1600}, report, {cold, located});
  if (!desktop) return;
  test::XServer& server = desktop->Server();
  const int coldRuns = in.quick ? 3 : 7;

  // One window at a time, so the locator cannot pick another one.
  ColdLocate atOne, atScale, hinted;
  {
    auto window = PictureWindow::Show(server, plain, Point{0, 0}, "Tulo", "VzBench");
    if (window) {
      LocateCold(1, 0);
      atOne = LocateCold(coldRuns, 0);
    }
  }
  auto window = PictureWindow::Show(server, scaled, Point{0, 0}, "Tulo", "VzBench");
  if (window) {
    LocateCold(1, 0);
    atScale = LocateCold(coldRuns, 0);
    hinted = LocateCold(coldRuns, kScale);
  }
  cold.ourMs = atScale.ms;
  cold.peerMs = atOne.ms;
  cold.ourResult = Passes(atScale);
  cold.peerResult = Passes(atOne);
  cold.qualityOk = atScale.passes > 0 && atOne.passes > 0;
  report.Add(cold);
  Row hint = cold.Share("the same, the desktop's scale 2 given", "fresh GameScreen, SetDesktopScale(2)");
  hint.ourMs = hinted.ms;
  hint.ourResult = Passes(hinted);
  hint.qualityOk = hinted.passes > 0;
  report.Add(hint);

  GameScreen screen;
  for (int pass = 0; pass < kMaxPasses && !(screen.IsLocated() && screen.ScreenMode() == ModeBoard); ++pass)
    screen.ReadScreenState();
  if (!window || !screen.IsLocated()) {
    located.note = "the board at 2 was not located";
    report.Add(located);
    return;
  }
  const int runs = in.quick ? 10 : 201;
  ScreenState state;
  Bitmap shot;
  bool ok = true;
  int64_t rebuilt = 0;
  std::tie(located.ourMs, located.peerMs) = PairedMedianMs(
      runs,
      [&] {
        state = screen.ReadScreenState();
        rebuilt = WindowSnapshotRebuiltPixels();
      },
      [&] { ok = SnapshotWindow(window->Id(), shot) && ok; });
  const Size page{static_cast<int>(shot.Width() / kScale), static_cast<int>(shot.Height() / kScale)};
  located.ourResult = "\"" + std::string(state) + "\"; page pixels solved in the last pass " + std::to_string(rebuilt) +
                      " of " + std::to_string(int64_t{page.width} * page.height) +
                      " (the parts read are taken over from the pass before where the window is unchanged)";
  located.qualityOk = state.substr(0, 6) == "stream";
  located.peerResult = ok ? std::to_string(shot.Width()) + "x" + std::to_string(shot.Height()) : "capture failed";
  report.Add(located);
}

// One tile's letter read the way the board reader reads it: at scale 1 from
// the window snapshot, at 2 from the page rebuilt from the scaled capture
// as the read asks for it (each run from a page not yet rebuilt there).
void CompareTileRead(const Bitmap& plain, const Bitmap& scaled, Report& report) {
  Row row{.area = "letters",
          .what = "one tile read at 2 (its page rebuilt)",
          .ours = "TextRecog on the page rebuilt as read",
          .peer = "TextRecog at scale 1",
          .goalRatio = 3,
          .goal = "within 3x the scale-1 tile read"};
  FakeDesktop desktop{Size{2560, 1600}};
  SetActiveDesktop(&desktop);
  const auto add = [&desktop](const Bitmap& picture) {
    FakeWindow w;
    w.title = "Tulo";
    w.className = "VzBench";
    w.rect = {0, 0, picture.Width() - 1, picture.Height() - 1};
    w.content = picture.Clone();
    return desktop.AddWindow(std::move(w));
  };
  // Where each board lies, as the locator finds it.
  const auto origin = [](PageGrid& grid) {
    GameScreen screen;
    for (int pass = 0; pass < kMaxPasses && !(screen.IsLocated() && screen.ScreenMode() == ModeBoard); ++pass)
      screen.ReadScreenState();
    grid = screen.Grid();
    return screen.IsLocated() ? screen.GetOrigin() : Point{};
  };
  PageGrid grid;
  const WindowId plainWindow = add(plain);
  const Point plainOrigin = origin(grid);
  desktop.CloseWindow(plainWindow);
  const WindowId scaledWindow = add(scaled);
  const Point scaledOrigin = origin(grid);
  if (plainOrigin == Point{} || scaledOrigin == Point{} || grid.scale != kScale) {
    row.note = "a board was not located";
    report.Add(row);
    SetActiveDesktop(nullptr);
    return;
  }
  TextRecog recog;
  recog.Setup(scaledWindow, kLetterFont);
  // A page made from the last one takes over its unchanged parts, so the
  // runs take turns with the capture moved one page pixel right (two
  // device pixels, the same grid): every read rebuilds its tile.
  Bitmap moved(scaled.Width(), scaled.Height());
  CutFromBitmap(scaled, Rect{-2, 0, scaled.Width() - 3, scaled.Height() - 1}, moved);
  const std::shared_ptr<const Bitmap> devices[] = {std::make_shared<const Bitmap>(scaled.Clone()),
                                                   std::make_shared<const Bitmap>(std::move(moved))};
  const Point origins[] = {scaledOrigin, Point{scaledOrigin.x + 1, scaledOrigin.y}};
  int turn = 0;
  const Size page{static_cast<int>(scaled.Width() / kScale), static_cast<int>(scaled.Height() / kScale)};
  std::vector<double> ours, theirs;
  std::string ourLetters, theirLetters;
  for (int tile = 0; tile < kTileCount; ++tile) {
    std::string text;
    SetWindowSnapshot(plain.Clone());
    theirs.push_back(MedianMs(101, [&] { text = ReadTileText(recog, TileTextRect(plainOrigin, tile)); }));
    theirLetters += Letter(text);
    ours.push_back(MedianMs(101, [&] {
      turn ^= 1;
      SetRebuiltWindowSnapshot(devices[turn], grid, page);
      text = ReadTileText(recog, TileTextRect(origins[turn], tile));
    }));
    ourLetters += Letter(text);
  }
  SetWindowSnapshot(Bitmap());
  row.ourMs = Median(ours);
  row.peerMs = Median(theirs);
  row.ourResult = ourLetters;
  row.peerResult = theirLetters;
  row.qualityOk = ourLetters == theirLetters;
  report.Add(row);
  SetActiveDesktop(nullptr);
}

}  // namespace

void CompareScaledScreen(const Inputs& in, Report& report) {
  const Bitmap plain = Load(in.sourceDir / "tests/data/screens/board.png");
  const Bitmap scaled = Load(in.sourceDir / "tests/data/screens/scaled/chromium-2-board.png");
  if (plain.IsEmpty() || scaled.IsEmpty()) {
    Row row{.area = "screen", .what = "the game at a device scale", .note = "no board captures in tests/data/screens"};
    report.Add(row);
    return;
  }
  CompareColdAndLocated(in, plain, scaled, report);
  CompareTileRead(plain, scaled, report);
}

}  // namespace vz::peers
