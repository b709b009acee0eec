/*
 * Composes a small game picture from a screen reading and the next planned action, then paints it
 * scaled. ShowState and ShowActions only store their input and ask for a repaint; Compose layers
 * background, element picture or letters, and marker into one frame. With a non-empty state,
 * Compose also advances the marker's blink and lifetime, so calling it outside a paint uses up one
 * step of both. Place gives pictures and markers the same unscaled coordinates.
 */
#include "app/ui/ZindyDisplay.h"

#include <QImage>
#include <QPainter>

#include <cmath>

#include "app/ui/BitmapImage.h"
#include "image/Drawing.h"
#include "image/ResourceBitmap.h"

namespace vz {

namespace {

constexpr int kSkinId = 156;
constexpr int kMarkerId = 158;
constexpr int kGlyphSheetId = 167;
constexpr int kTileSize = 16;
constexpr int kTilesPerRow = 8;
constexpr Point kUnused{-1, -1};

// Glyph sheet 167's tile for each of a..z.
constexpr std::array<int, 26> kLetterTiles = {9,  13, 6,  21, 1, 19, 15, 11, 5,  23, 7,  10, 3,
                                              14, 4,  18, 24, 8, 0,  2,  22, 20, 17, 16, 12, 25};

bool Used(Point p) { return p.x >= 0 && p.y >= 0; }

}  // namespace

ZindyDisplay::ZindyDisplay(const Settings* settings, QWidget* parent)
    : QWidget(parent), settings_(settings), skin_(LoadResourceBitmap(kSkinId)) {
  setObjectName(QStringLiteral("ZindyDisplay"));
  // The paint covers every pixel: no erase, no flicker.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  markers_.fill(kUnused);
  // Tiles 0 to 55 lie eight to a row, so tile 9, the letter a, starts at x 16, y 16 and its far
  // corner is passed as 31, 31.
  for (int i = 0; i < kSingleMarkerTile; ++i) {
    const int x = (i % kTilesPerRow) * kTileSize;
    const int y = (i / kTilesPerRow) * kTileSize;
    tiles_[i].Attach(CutResourceTile(x, y, x + kTileSize - 1, y + kTileSize - 1, kGlyphSheetId));
  }
  tiles_[kSingleMarkerTile].Attach(LoadResourceBitmap(kMarkerId));
  tiles_[kMultiMarkerTile].Attach(LoadResourceBitmap(kMarkerId));
}

// Letter slots are 24 pixels apart, so position 2 lies at x 78.
Point ZindyDisplay::Place(int position) {
  if (position >= 0 && position < vz::kTileCount) return {30 + 24 * position, 24};
  switch (position) {
    case kPlayAgainPosition: return {50, 30};
    case kWordFinishedPosition: return {69, 48};
    case kPosition18:
    case kPosition19: return {75, 50};
    default: return {60, 30};
  }
}

int ZindyDisplay::TileForLetter(char c) {
  if (c >= 'a' && c <= 'z') return kLetterTiles[c - 'a'];
  return kUnknownLetterTile;
}

void ZindyDisplay::ShowState(const ScreenState& state) {
  state_ = state;
  update();
}

void ZindyDisplay::ShowActions(const ActionList& actions) {
  paintCounter_ = 0;
  markers_.fill(kUnused);
  if (!actions.empty()) markers_[0] = Place(actions.front());
  // Only a moved marker restarts the blink, so repeating the same action does not make it visible
  // on every paint.
  for (int i = 0; i < kMarkerCount; ++i) {
    if (markers_[i] != previousMarkers_[i]) markerRepeat_ = false;
  }
  previousMarkers_ = markers_;
  update();
}

void ZindyDisplay::SetScale(double scale) {
  scale_ = scale;
  update();
}

Bitmap ZindyDisplay::Compose() {
  // Rounding up keeps the scaled frame from falling short of the widget: 101 pixels at scale 2
  // give 51 columns, which cover 102.
  Bitmap frame(static_cast<int>(std::ceil(width() / scale_)), static_cast<int>(std::ceil(height() / scale_)));
  if (frame.IsEmpty()) return frame;
  frame.Fill(kFallbackBackground);
  if (!skin_.IsEmpty()) {
    for (int y = 0; y < frame.Height(); ++y) {
      for (int x = 0; x < frame.Width(); ++x) {
        const int sx = kSkinOrigin.x + x;
        const int sy = kSkinOrigin.y + y;
        if (skin_.Contains(sx, sy)) frame.SetPixel(x, y, skin_.GetPixel(sx, sy));
      }
    }
  }
  if (state_.empty()) return frame;

  auto flag = [this](int i) { return static_cast<size_t>(i) < state_.size() && state_[i] == 'X'; };
  auto drawElement = [&](int i) {
    if (!elements_) return;
    const Point at = Place(i);
    (*elements_)[i].DrawTransparent(&frame, at.x, at.y);
  };

  int n = 0;
  for (const Point& p : markers_) n += Used(p) ? 1 : 0;

  // The first flagged position from 6 up wins and its picture replaces the letters, even when no
  // element pictures are set.
  int shown = -1;
  for (int i = 6; i <= kPlayAgainPosition && shown < 0; ++i) {
    if (flag(i)) shown = i;
  }
  if (shown < 0 && flag(kPosition19)) shown = kPosition19;
  if (shown >= 0) {
    drawElement(shown);
  } else {
    // These pictures need both their flag and the marker on their place; once Compose has dropped
    // the marker they are no longer drawn.
    if (markers_[0] == Place(kWordFinishedPosition) && flag(kWordFinishedPosition)) {
      drawElement(kWordFinishedPosition);
    } else if (markers_[0] == Place(kPosition18) && flag(kPosition18)) {
      drawElement(kPosition18);
    }
    for (int j = 0; j < vz::kTileCount && j < static_cast<int>(state_.size()); ++j) {
      if (state_[j] == '.') continue;
      const Point at = Place(j);
      tiles_[TileForLetter(state_[j])].DrawTransparent(&frame, at.x, at.y);
    }
  }

  const bool alwaysHint = settings_ && settings_->AlwaysHint;
  // With AlwaysHint and a fresh marker, paints 1, 3, 5 and 7 draw it; the seventh sees
  // paintCounter_ at 6 and drops it. Without AlwaysHint the first paint draws it and drops it at
  // once.
  for (Point& p : markers_) {
    if (!Used(p)) continue;
    if (!markerRepeat_ || !alwaysHint) {
      tiles_[n == 1 ? kSingleMarkerTile : kMultiMarkerTile].DrawTransparent(&frame, p.x, p.y - 12);
    }
    if (paintCounter_ > 5 || !alwaysHint) p = kUnused;
  }
  ++paintCounter_;
  markerRepeat_ = !markerRepeat_;
  return frame;
}

void ZindyDisplay::paintEvent(QPaintEvent*) {
  const Bitmap frame = Compose();
  QPainter painter(this);
  if (frame.IsEmpty()) return;
  painter.setRenderHint(QPainter::SmoothPixmapTransform, scale_ != std::floor(scale_));
  painter.scale(scale_, scale_);
  painter.drawImage(0, 0, ToQImage(frame));
}

}  // namespace vz
