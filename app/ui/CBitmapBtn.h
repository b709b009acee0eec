#pragma once

#include <QAbstractButton>

#include <array>

#include "platform/Bitmap.h"

namespace vz {

// A large owner-drawn button of the main window: one picture each for
// normal, hover, pressed and disabled, copied unscaled at (0, 0) and
// clipped to the button. Over it the pointer becomes the desktop's hand.
// A missing picture leaves the button drawn as a plain framed caption.
//
// Ownership: owns its four pictures. Threads: UI thread only.
class CBitmapBtn : public QAbstractButton {
  Q_OBJECT

 public:
  enum class Look { kNormal, kHover, kPressed, kDisabled };

  explicit CBitmapBtn(const QString& caption, QWidget* parent = nullptr);

  // Replaces the four pictures with resources of these numbers and clears
  // the hover state.
  void LoadBitmaps(int normal, int hover, int pressed, int disabled);

  // The picture the next paint draws, and the numbers last loaded.
  Look CurrentLook() const;
  const Bitmap& CurrentBitmap() const;
  const std::array<int, 4>& BitmapIds() const { return ids_; }
  bool Hovering() const { return hovering_; }

  QSize sizeHint() const override { return {101, 31}; }

  // Draws the pictures (and the plain look) `scale` times larger.
  void SetScale(double scale);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void SetHovering(bool on);

  std::array<Bitmap, 4> bitmaps_;
  std::array<int, 4> ids_{0, 0, 0, 0};
  bool hovering_ = false;
  double scale_ = 1.0;
};

}  // namespace vz
