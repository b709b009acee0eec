#pragma once

#include <QAbstractButton>
#include <QImage>

namespace vz {

// An owner-drawn button painted from a vertical strip of equal frames:
// frame 0 normal, 1 pressed, 2 while the pointer is over it (unless the
// left button is held). Without a strip it draws a framed caption.
//
// Ownership: owns its picture. Threads: UI thread only.
class StripButton : public QAbstractButton {
  Q_OBJECT

 public:
  enum Frame { kNormal = 0, kPressed = 1, kHover = 2 };

  // `strip` holds the frames top to bottom, each `frameSize` large.
  StripButton(const QImage& strip, QSize frameSize, const QString& caption, QWidget* parent = nullptr);

  Frame CurrentFrame() const;
  bool HasStrip() const { return !strip_.isNull(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QImage strip_;
  QSize frame_;
  bool hovered_ = false;
};

}  // namespace vz
