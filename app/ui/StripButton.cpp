/*
 * Paints a clickable button from one frame of a picture, or as a bordered caption when no usable
 * picture was given. The base class tracks pressing, and the enter and leave handlers track hover;
 * CurrentFrame combines them, with pressing first, and paintEvent draws the result.
 */
#include "app/ui/StripButton.h"

#include <QApplication>
#include <QEnterEvent>
#include <QPainter>

namespace vz {

StripButton::StripButton(const QImage& strip, QSize frameSize, const QString& caption, QWidget* parent)
    : QAbstractButton(parent), frame_(frameSize) {
  // A strip too short for three frames cannot be drawn from.
  if (!strip.isNull() && strip.width() >= frameSize.width() && strip.height() >= frameSize.height() * 3) {
    strip_ = strip;
  }
  setText(caption);
  setToolTip(caption);
  setCursor(Qt::PointingHandCursor);
}

StripButton::Frame StripButton::CurrentFrame() const {
  if (isDown()) return kPressed;
  return hovered_ ? kHover : kNormal;
}

void StripButton::enterEvent(QEnterEvent* event) {
  // Entering with the left button held leaves hover off until the next enter, even if the button
  // is released inside.
  hovered_ = !(QApplication::mouseButtons() & Qt::LeftButton);
  update();
  QAbstractButton::enterEvent(event);
}

void StripButton::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

void StripButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (HasStrip()) {
    // With frames 20 pixels high, kHover (2) is cut from row 40.
    const QRect source(0, CurrentFrame() * frame_.height(), frame_.width(), frame_.height());
    painter.drawImage(QPoint(0, 0), strip_, source);
    return;
  }
  const QRect box = rect().adjusted(0, 0, -1, -1);
  painter.fillRect(rect(), palette().button());
  painter.setPen(palette().color(CurrentFrame() == kHover ? QPalette::Highlight : QPalette::Mid));
  painter.drawRect(box);
  painter.setPen(palette().color(QPalette::ButtonText));
  painter.drawText(rect().translated(isDown() ? QPoint(1, 1) : QPoint()), Qt::AlignCenter, text());
}

}  // namespace vz
