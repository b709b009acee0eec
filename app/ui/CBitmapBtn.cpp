#include "app/ui/CBitmapBtn.h"

#include <QEvent>
#include <QPainter>

#include "app/ui/BitmapImage.h"
#include "image/ResourceBitmap.h"

namespace vz {

CBitmapBtn::CBitmapBtn(const QString& caption, QWidget* parent) : QAbstractButton(parent) {
  setText(caption);
  setFocusPolicy(Qt::NoFocus);  // out of the tab order, like the original
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_Hover);
  resize(CBitmapBtn::sizeHint());  // our own size; no subclass is set up yet
}

void CBitmapBtn::LoadBitmaps(int normal, int hover, int pressed, int disabled) {
  ids_ = {normal, hover, pressed, disabled};
  for (size_t i = 0; i < ids_.size(); ++i) bitmaps_[i] = LoadResourceBitmap(ids_[i]);
  hovering_ = false;
  update();
}

CBitmapBtn::Look CBitmapBtn::CurrentLook() const {
  if (isDown()) return Look::kPressed;
  if (hovering_) return Look::kHover;
  if (!isEnabled()) return Look::kDisabled;
  return Look::kNormal;
}

const Bitmap& CBitmapBtn::CurrentBitmap() const { return bitmaps_[static_cast<size_t>(CurrentLook())]; }

void CBitmapBtn::SetScale(double scale) {
  scale_ = scale;
  update();
}

void CBitmapBtn::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const Bitmap& picture = CurrentBitmap();
  if (!picture.IsEmpty()) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform, scale_ != static_cast<int>(scale_));
    painter.scale(scale_, scale_);
    painter.drawImage(0, 0, ToQImage(picture));
    return;
  }
  // No artwork: a plain button that still shows its state.
  const Look look = CurrentLook();
  const QColor face = look == Look::kPressed ? QColor(90, 110, 70)
                      : look == Look::kHover ? QColor(150, 175, 110)
                                             : QColor(120, 145, 90);
  painter.fillRect(rect(), face);
  painter.setPen(look == Look::kDisabled ? QColor(80, 80, 80) : QColor(255, 255, 255));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  painter.drawText(rect(), Qt::AlignCenter, text());
}

void CBitmapBtn::SetHovering(bool on) {
  if (hovering_ == on) return;
  hovering_ = on;
  update();
}

// Qt tracks the pointer itself, so enter and leave replace the original's
// mouse capture.
void CBitmapBtn::enterEvent(QEnterEvent* event) {
  QAbstractButton::enterEvent(event);
  if (window() && window()->isActiveWindow()) SetHovering(true);
}

void CBitmapBtn::leaveEvent(QEvent* event) {
  QAbstractButton::leaveEvent(event);
  SetHovering(false);
}

void CBitmapBtn::focusOutEvent(QFocusEvent* event) {
  QAbstractButton::focusOutEvent(event);
  SetHovering(false);
}

void CBitmapBtn::changeEvent(QEvent* event) {
  QAbstractButton::changeEvent(event);
  // A disabled window gets no pointer events, so it cannot stay hovered.
  if (event->type() == QEvent::EnabledChange && !isEnabled()) SetHovering(false);
}

}  // namespace vz
