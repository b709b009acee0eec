// One whole located screen reading -- snapshot, anchor search in the 50x50
// square, tile letters, element detectors -- against the bare snapshot it
// starts with, on a private X server showing a game-window capture.
#include <string>
#include <tuple>

#include "bench/peers/Captures.h"
#include "bench/peers/Comparisons.h"
#include "bench/peers/PictureWindow.h"
#include "bench/peers/PrivateDesktop.h"
#include "bench/peers/ServerTraffic.h"
#include "image/Capture.h"
#include "image/ImageSearch.h"
#include "image/Toolkit.h"
#include "platform/Desktop.h"
#include "screen/GameScreen.h"

namespace vz::peers {

void CompareScreenReading(const Inputs& in, Report& report) {
  Row row{.area = "screen",
          .what = "located screen reading",
          .ours = "ReadScreenState (located)",
          .peer = "SnapshotWindow alone",
          .goalRatio = 2,
          .goal = "within 2x of the bare capture"};

  const std::vector<Capture> captures =
      LoadCaptures({in.sourceDir / "tests/data/screens", in.sourceDir / "bench/data/screens"});
  if (captures.empty()) {
    row.note = "no game-window captures in tests/data/screens or bench/data/screens";
    report.Add(row);
    return;
  }
  const auto desktop = PrivateDesktop::Open({}, report, {row});
  if (!desktop) return;
  test::XServer& server = desktop->Server();

  // The board (where all six tiles are read) when a capture shows one,
  // otherwise the first capture the locator recognises. One window at a
  // time, so the locator cannot pick another one.
  const Capture* chosen = nullptr;
  int chosenMode = -1;
  for (const Capture& cap : captures) {
    auto window = PictureWindow::Show(server, cap.picture, Point{0, 0}, "Tulo - " + cap.name, "VzBench");
    if (!window) continue;
    GameScreen probe;
    // A cold locator sweeps one part of the window per pass.
    for (int pass = 0; pass < 8 && !probe.IsLocated(); ++pass) probe.ReadScreenState();
    if (!probe.IsLocated()) continue;
    if (!chosen) {
      chosen = &cap;
      chosenMode = probe.ScreenMode();
    }
    if (probe.ScreenMode() == ModeBoard) {
      chosen = &cap;
      chosenMode = ModeBoard;
      break;
    }
  }
  auto window = chosen ? PictureWindow::Show(server, chosen->picture, Point{0, 0}, "Tulo", "VzBench") : nullptr;
  if (!window) {
    row.note = "the locator found the game in none of the captures";
    report.Add(row);
    return;
  }

  GameScreen screen;
  for (int pass = 0; pass < 8 && !screen.IsLocated(); ++pass) screen.ReadScreenState();
  const int runs = in.quick ? 10 : 201;
  ScreenState state;
  Bitmap shot;
  bool ok = true;
  const auto read = [&] { state = screen.ReadScreenState(); };
  const auto capture = [&] { ok = SnapshotWindow(window->Id(), shot) && ok; };
  // The server's traffic of each, counted apart; then the times, taken in
  // turn so that a change of the machine's load moves both.
  ServerTraffic before = TrafficSoFar();
  for (int i = 0; i < runs; ++i) read();
  const std::string readTraffic = TrafficPerCall(before, runs);
  before = TrafficSoFar();
  for (int i = 0; i < runs; ++i) capture();
  const std::string captureTraffic = TrafficPerCall(before, runs);
  std::tie(row.ourMs, row.peerMs) = PairedMedianMs(runs, read, capture);
  row.what += " (" + chosen->name + ", mode " + std::to_string(chosenMode) + ")";
  row.ourResult = "\"" + std::string(state) + "\"; X server per pass: " + readTraffic;
  row.qualityOk = screen.IsLocated();
  row.peerResult = ok ? std::to_string(shot.Width()) + "x" + std::to_string(shot.Height()) : "capture failed";
  row.peerResult += "; X server per capture: " + captureTraffic;
  report.Add(row);

  // The locator's home-icon search runs on every pass, located or not; its
  // share of the reading, measured on the snapshot just taken.
  Row home = row.Share("its home-icon search alone (988, fuzzy 15 %)", "FindImageInRegionFuzzy");
  const int w = shot.Width() - 1;  // the window's own width
  Point found;
  bool homeFound = false;
  {
    ScopedMatchTolerance tolerance(45);
    home.ourMs = MedianMs(runs, [&] {
      homeFound = FindImageInRegionFuzzy(window->Id(), 988, found, Rect{w - 60, 70, w, 375}, 15);
    });
  }
  home.ourResult = homeFound ? "found" : "not found (none on the board)";
  home.peerResult = "-";
  home.qualityOk = true;
  report.Add(home);
}

}  // namespace vz::peers
