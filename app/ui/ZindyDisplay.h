#pragma once

#include <QWidget>

#include <array>

#include "facts/ScreenState.h"
#include "image/CTransBmp.h"
#include "platform/Bitmap.h"
#include "platform/Geometry.h"
#include "platform/Settings.h"

namespace vz {

// The small picture of the game in the main window (control 1009): the six
// letters as glyph tiles, or the picture of the screen element the game
// shows, plus a blinking marker over the place the bot will click next.
//
// Each paint composes the whole control into a Bitmap off screen and shows
// it with one copy, so frequent repaints do not flicker. Pictures that are
// missing (resources 156, 158, 167 or an element not yet captured) draw
// nothing; without the skin the background is a plain colour.
//
// Ownership: owns its tiles and skin copy; borrows the settings and the
// element pictures, which must outlive it. Threads: UI thread only.
class ZindyDisplay : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMarkerCount = 5;
  static constexpr int kDisplayTileCount = 58;
  static constexpr int kSingleMarkerTile = 56;
  static constexpr int kMultiMarkerTile = 57;
  static constexpr int kUnknownLetterTile = 55;
  // Where the control sits on the skin; its background is cut from there.
  static constexpr Point kSkinOrigin{8, 11};
  static constexpr Colour kFallbackBackground = 0x00303828;

  using ElementPictures = std::array<CTransBmp, kScreenStateLength>;

  explicit ZindyDisplay(const Settings* settings = &ProgramSettings(), QWidget* parent = nullptr);

  void SetElementPictures(const ElementPictures* pictures) { elements_ = pictures; }

  // Stores the reading and repaints.
  void ShowState(const ScreenState& state);
  // Marks the place of the first action (none for an empty list); a marker
  // that did not move blinks on alternate paints.
  void ShowActions(const ActionList& actions);

  // Draws the picture `scale` times larger; it is composed at the
  // control's size divided by `scale`.
  void SetScale(double scale);

  // One paint's picture, of the control's unscaled size, with the same effect on the
  // marker state as a paint.
  Bitmap Compose();

  // Where the picture or glyph of an element position is drawn.
  static Point Place(int position);
  // The glyph tile of a letter: the sheet's table for a-z, else tile 55.
  static int TileForLetter(char c);

  const ScreenState& State() const { return state_; }
  const std::array<Point, kMarkerCount>& MarkerPoints() const { return markers_; }
  bool MarkerRepeat() const { return markerRepeat_; }
  int PaintCounter() const { return paintCounter_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const Settings* settings_;
  const ElementPictures* elements_ = nullptr;
  ScreenState state_;
  Bitmap skin_;
  std::array<CTransBmp, kDisplayTileCount> tiles_;
  std::array<Point, kMarkerCount> markers_;
  std::array<Point, kMarkerCount> previousMarkers_{};
  bool markerRepeat_ = false;
  int paintCounter_ = 0;
  double scale_ = 1.0;
};

}  // namespace vz
