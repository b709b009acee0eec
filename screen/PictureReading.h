#pragma once

#include <optional>
#include <string>

#include "facts/ScreenState.h"
#include "platform/Bitmap.h"
#include "platform/Geometry.h"
#include "recog/GlyphTable.h"
#include "screen/GameScreen.h"

namespace vz {

// What the program makes of one picture of a game window: the screen mode,
// the origin, the 21-character state, the gold markers counted and, on the
// results screen, the score and the tokens.
struct PictureReading {
  bool located = false;
  int mode = ModeNone;
  Point origin;
  ScreenState state = BlankScreenState();
  int goldMarkers = 0;
  // Read only when the state shows Play Again (position 14).
  std::optional<int> score;
  std::optional<int> tokens;
  // The device scale the picture shows the game at; the origin is in the
  // picture's pixels, the regions the state was read from in the page's.
  double scale = 1.0;
};

struct PictureReadOptions {
  std::string title = "picture";
  // A class no browser has (the default) means no keys are sent and the
  // window is never resized. With a Chromium class and a `pageSize`, the
  // window gets a page child of that size, as a real Chromium window has,
  // so the page is fitted and the site's page screens are read too.
  std::string windowClass = "zindy-read";
  std::optional<Size> pageSize;
};

// The game window picture of `picture` at least this large: a window
// picture holds one column and one row beyond the window (see
// SnapshotWindow), and a game window is more than 450 x 400.
inline constexpr int kMinWindowPictureWidth = 452;
inline constexpr int kMinWindowPictureHeight = 402;

// Reads `picture`, a window picture frame included, as the game screen
// reader reads a live window: the picture becomes the only window of an
// in-memory desktop, and locate passes run until the game is found or the
// sweep has visited every part of the window. The gold markers are always
// counted. A picture below the minimum size reads as nothing located.
// A picture in which the game is not found at its own size is tried at
// the other device scales (FindPageScale) and, at the first that shows
// it, rebuilt at the page's own size (UnscalePage) and read once more.
//
// The in-memory desktop is installed as ActiveDesktop() for the call and
// none is installed afterwards, so call it where no other desktop is in use
// (tools, fuzzers). ProgramSettings() is changed during the call and put
// back. Not thread-safe. Failure: a reading with `located` false.
PictureReading ReadGamePicture(Bitmap picture, const GlyphTable& table = GlyphTable::BuiltIn(),
                               const PictureReadOptions& options = {});

// The reading `screen` has just made (`state` from its ReadScreenState),
// with the score and the tokens read when Play Again shows. At a device
// scale the origin is in the window's pixels, as ReadGamePicture gives it.
PictureReading DescribeReading(GameScreen& screen, const ScreenState& state);

}  // namespace vz
