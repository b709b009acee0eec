#pragma once

#include <QDialog>
#include <QFont>
#include <QRect>
#include <QString>

#include <array>

#include "app/ui/CBitmapBtn.h"
#include "platform/Bitmap.h"

class QFontMetrics;
class QMenuBar;
class QPainter;

namespace vz {

// A dialog without the standard look: a skin picture painted over its whole
// client area, five status panes drawn as text on it, and the four large
// picture buttons (AutoPlay, Play Hint, Show Hint, Collapse).
//
// The window is a menu bar (optional) above the client widget; positions
// are in client coordinates, pane rectangles in the skin's (the same unless
// SetScale enlarged the window). The dialog has a
// fixed size that only SetClientSize/ResizeDialog change. Without the skin
// picture the client is a plain colour of a default size.
//
// Ownership: owns its widgets, skin and font. Threads: UI thread only.
class CSkinDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kPaneCount = 5;
  static constexpr int kCollapseDistance = 232;
  static constexpr QSize kDefaultClientSize{228, 320};

  explicit CSkinDialog(int skinId, QWidget* parent = nullptr);
  ~CSkinDialog() override;

  // expanded := true and the buttons' first-row pictures.
  virtual void InitSkin();

  // Pane 0..4: stores the text and, with `redraw`, repaints the pane. A
  // larger pane number (or a negative one) changes nothing and returns false.
  bool SetStatusText(int pane, const QString& text, bool redraw);
  QString StatusText(int pane) const;
  QRect PaneRect(int pane) const;

  // The font of the status panes.
  static QFont StatusFont();
  // Where a pane's text is laid out, top-aligned: the pane itself, lifted
  // when the text's ink would otherwise cross the pane's bottom.
  static QRect PaneTextRect(const QRect& pane, const QString& text, const QFontMetrics& metrics);
  // Draws a pane's text with the painter's font and pen; the caller clips.
  static void DrawPaneText(QPainter& painter, const QRect& pane, const QString& text);

  virtual void UpdateAutoPlayButton(bool playing);
  virtual void UpdateCollapseButton(bool expanded);

  // The area the skin covers; children are placed in its coordinates.
  QWidget* Client() const { return client_; }
  QSize ClientSize() const;
  void SetClientSize(QSize size);
  // Draws the whole window `scale` times larger than the skin: the client
  // becomes the skin's size times `scale`, the skin, the panes' text and
  // the big buttons' pictures are drawn that much larger. Pane rectangles
  // stay in the skin's own (unscaled) coordinates.
  void SetScale(double scale);
  double Scale() const { return scale_; }
  // A rectangle of the skin's coordinates in client pixels.
  QRect ToClient(const QRect& skinRect) const;
  // Resizes the whole window (menu bar included), keeping its position.
  void ResizeDialog(QSize size);
  const Bitmap& Skin() const { return skin_; }
  bool Expanded() const { return expanded_; }

  CBitmapBtn* AutoPlayButton() const { return autoPlay_; }
  CBitmapBtn* PlayHintButton() const { return playHint_; }
  CBitmapBtn* ShowHintButton() const { return showHint_; }
  CBitmapBtn* CollapseButton() const { return collapse_; }

 protected:
  void SetMenuBar(QMenuBar* bar);
  // The menu bar and its menus take `font`, the one the skin's text uses,
  // so that they grow by the window's scale alone and not again by the
  // desktop's DPI; the window is sized to the bar's new height.
  void SetMenuFont(const QFont& font);
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

  bool expanded_ = true;

 private:
  void PaintClient();
  void LayOutPanes();
  int MenuHeight() const;

  QWidget* client_;
  QMenuBar* menuBar_ = nullptr;
  CBitmapBtn* autoPlay_;
  CBitmapBtn* playHint_;
  CBitmapBtn* showHint_;
  CBitmapBtn* collapse_;
  std::array<QString, kPaneCount> texts_;
  std::array<QRect, kPaneCount> panes_;
  QFont statusFont_;
  bool fontMade_ = false;
  double scale_ = 1.0;
  Bitmap skin_;
};

}  // namespace vz
