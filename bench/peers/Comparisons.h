#pragma once

#include <filesystem>

#include "bench/peers/Measure.h"

namespace vz::peers {

// Where a run finds its inputs and keeps its scratch files.
struct Inputs {
  std::filesystem::path sourceDir;  // the repository: data/, bench/data/, tests/data/
  std::filesystem::path scratch;    // a private folder, removed after the run
  bool quick = false;               // fewer repetitions, for a smoke run
};

// Each comparison adds its rows to `report`, pending rows (with the reason)
// where an input or a peer is missing. None throws; all run on the calling
// thread, which must be the only one using the image toolkit.

// FindWords over a dictionary against `an -w` over the same file.
void CompareWords(const Inputs& in, Report& report);
// SnapshotWindow of a 1000x800 window on a private Xvfb against memcpy.
void CompareCapture(const Inputs& in, Report& report);
// FindImage / FindImageFuzzy against cv::matchTemplate on game captures.
void CompareSearch(const Inputs& in, Report& report);
// TextRecog against Tesseract on captured tiles.
void CompareLetters(const Inputs& in, Report& report);
// A located GameScreen::ReadScreenState against its bare window capture.
void CompareScreenReading(const Inputs& in, Report& report);
// The game at device scale 2 against scale 1: a cold locate, a located
// reading against its bare capture, one tile's letter read.
void CompareScaledScreen(const Inputs& in, Report& report);

}  // namespace vz::peers
