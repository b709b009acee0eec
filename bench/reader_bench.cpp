// Letter reader speed: one glyph against a full letter section, and one
// whole tile read from the window snapshot. Goal: a tile in under 15 us.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "facts/GameColours.h"
#include "image/Toolkit.h"
#include "platform/Bitmap.h"
#include "platform/FakeDesktop.h"
#include "recog/GlyphShape.h"
#include "recog/GlyphTable.h"
#include "recog/TextRecog.h"
#include "tests/recog/GlyphFixtures.h"

namespace vz {
namespace {

constexpr int kRecords = 34;
constexpr int kTileW = 52;
constexpr int kTileH = 48;
constexpr int kLetter = 20;  // the record drawn on the tile
constexpr Colour kPaper = MakeColour(255, 255, 255);

// Letter-like records of the game's sizes: 11 to 46 wide with margins,
// 33 to 38 rows, each row one to three strokes 3 to 6 pixels thick.
std::vector<test::Runs> LetterShapes() {
  // The fixed seed makes each call return the same shapes, so the letter drawn in a benchmark is
  // identical to record kLetter of the table built by a separate call.
  std::mt19937 random(2004);
  std::vector<test::Runs> shapes;
  for (int i = 0; i < kRecords; ++i) {
    const int width = 11 + static_cast<int>(random() % 36);
    const int rows = 33 + static_cast<int>(random() % 6);
    test::Runs shape;
    for (int r = 0; r < rows; ++r) {
      std::vector<int32_t> runs;
      int column = 0;
      const int strokes = 1 + static_cast<int>(random() % 3);
      for (int s = 0; s < strokes; ++s) {
        const int gap = 1 + static_cast<int>(random() % 8);
        const int ink = 3 + static_cast<int>(random() % 4);
        // The extra 1 keeps a background column free at the right edge, so the closing run is at
        // least 1.
        if (column + gap + ink + 1 > width) break;
        runs.push_back(gap);
        runs.push_back(ink);
        column += gap + ink;
      }
      // A first stroke can already be too wide: width 11 with gap 8 and ink 3 needs 12. The row
      // then gets one ink pixel after one background pixel, and a closing run of 9.
      if (runs.empty()) {
        runs = {1, 1};
        column = 2;
      }
      runs.push_back(width - column);
      shape.push_back(runs);
    }
    shapes.push_back(shape);
  }
  return shapes;
}

GlyphTable LetterSection() {
  std::vector<int32_t> entries = {kLetterFont, kDefaultThreshold, 0};
  const auto shapes = LetterShapes();
  for (int i = 0; i < kRecords; ++i) {
    // Letters repeat after 26 records, so records 26 to 33 are 'a' to 'h' again; record 20 is the
    // only 'u'.
    const std::vector<int32_t> record = test::RecordEntries(shapes[static_cast<size_t>(i)], -('a' + i % 26));
    entries.insert(entries.end(), record.begin(), record.end());
  }
  entries.push_back(kSectionEnd);
  return *GlyphTable::FromEntries(entries);
}

Bitmap Tile() {
  Bitmap tile = test::Canvas(kTileW, kTileH, kPaper);
  // Even the largest shape, 46 by 38, fits in the 52 by 48 tile at these offsets.
  test::DrawRuns(tile, LetterShapes()[kLetter], 3, 5, kTileInk);
  return tile;
}

void BM_ClassifyLetter(benchmark::State& state) {
  const GlyphTable table = LetterSection();
  TextRecog reader(table);
  reader.Setup(kNoWindow, kLetterFont);
  // The glyph as the reader cuts it: one background column each side.
  const auto shape = LetterShapes()[kLetter];
  Bitmap glyph = test::Canvas(test::RunsWidth(shape), static_cast<int>(shape.size()), kPaper);
  test::DrawRuns(glyph, shape, 0, 0, kTileInk);

  char c = 0;
  for (auto _ : state) {
    c = reader.ClassifyGlyph(glyph, kPaper, false);
    benchmark::DoNotOptimize(c);
  }
  // Checked after the loop, so the comparison with 'u' is not timed.
  if (c != 'a' + kLetter % 26) state.SkipWithError("the letter was not recognised");
}
BENCHMARK(BM_ClassifyLetter)->Unit(benchmark::kMicrosecond);

void BM_ReadTile(benchmark::State& state) {
  FakeDesktop desktop(Size{800, 600});
  FakeWindow game;
  game.rect = {0, 0, 400, 300};
  const WindowId window = desktop.AddWindow(std::move(game));
  SetActiveDesktop(&desktop);
  // The fake window has no content of its own; the tile goes straight into the shared snapshot, so
  // no capture is timed.
  WindowSnapshot() = Tile();

  const GlyphTable table = LetterSection();
  TextRecog reader(table);
  std::string text;
  for (auto _ : state) {
    // Setup is inside the loop, so its cost counts towards each tile.
    reader.Setup(window, kLetterFont);
    text = reader.ReadText(Rect{0, 0, kTileW - 1, kTileH - 1}, kTileInk, kPaper, false, 10, 1, true, false);
    benchmark::DoNotOptimize(text);
  }
  // The snapshot and the active desktop outlive this function, but `desktop` is a local: without
  // the reset the pointer would dangle.
  WindowSnapshot() = Bitmap();
  SetActiveDesktop(nullptr);
  if (text != std::string(1, static_cast<char>('a' + kLetter % 26))) state.SkipWithError("the tile was misread");
}
BENCHMARK(BM_ReadTile)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vz
