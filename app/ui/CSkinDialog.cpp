/*
 * Paints a fixed-size dialog as one skin picture with status texts and four picture buttons on
 * top. Size changes go through ResizeDialog or the resize event; both put the menu bar at the top,
 * give the client widget the rest and recompute the pane rectangles. An event filter on the client
 * does the painting from the stored texts, scale and expanded flag, so setters just store a value
 * and ask for a repaint. The constructor creates the buttons without pictures; they draw as plain
 * captions until InitSkin loads them.
 */
#include "app/ui/CSkinDialog.h"

#include <algorithm>
#include <cmath>

#include <QEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QResizeEvent>

#include "app/ui/BitmapImage.h"
#include "app/ui/DpiScaling.h"
#include "image/ResourceBitmap.h"

namespace vz {

namespace {

const QColor kFallbackSkin(56, 72, 40);

// A rectangle given as left, top, right, bottom with exclusive right/bottom.
QRect Ltrb(int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r - 1, b - 1)); }

}  // namespace

CSkinDialog::CSkinDialog(int skinId, QWidget* parent)
    : QDialog(parent), client_(new QWidget(this)), skin_(LoadResourceBitmap(skinId)) {
  // A fixed-size window with title bar, system menu and minimise box only.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  client_->setObjectName(QStringLiteral("skinClient"));
  // PaintClient fills the whole client first, so Qt need not erase the background before it.
  client_->setAttribute(Qt::WA_OpaquePaintEvent);
  client_->installEventFilter(this);
  autoPlay_ = new CBitmapBtn(QStringLiteral("AutoPlay"), client_);
  autoPlay_->setObjectName(QStringLiteral("button1003"));
  showHint_ = new CBitmapBtn(QStringLiteral("Show Hint"), client_);
  showHint_->setObjectName(QStringLiteral("button1004"));
  playHint_ = new CBitmapBtn(QStringLiteral("Play Hint"), client_);
  playHint_->setObjectName(QStringLiteral("button1005"));
  collapse_ = new CBitmapBtn(QStringLiteral("Collapse"), client_);
  collapse_->setObjectName(QStringLiteral("button1006"));
  SetClientSize(skin_.IsEmpty() ? kDefaultClientSize : QSize(skin_.Width(), skin_.Height()));
}

CSkinDialog::~CSkinDialog() = default;

void CSkinDialog::InitSkin() {
  expanded_ = true;
  autoPlay_->LoadBitmaps(150, 151, 152, 164);
  playHint_->LoadBitmaps(144, 145, 146, 162);
  showHint_->LoadBitmaps(147, 148, 149, 163);
  collapse_->LoadBitmaps(138, 139, 140, 160);
}

// The text is kept even without `redraw` and then appears at the next repaint. Pane rectangles are
// in skin coordinates, while update() wants client pixels, hence ToClient.
bool CSkinDialog::SetStatusText(int pane, const QString& text, bool redraw) {
  if (pane < 0 || pane >= kPaneCount) return false;
  texts_[pane] = text;
  if (redraw) client_->update(ToClient(panes_[pane]));
  return true;
}

QString CSkinDialog::StatusText(int pane) const { return pane >= 0 && pane < kPaneCount ? texts_[pane] : QString(); }

QRect CSkinDialog::PaneRect(int pane) const { return pane >= 0 && pane < kPaneCount ? panes_[pane] : QRect(); }

void CSkinDialog::UpdateAutoPlayButton(bool playing) {
  if (playing) {
    autoPlay_->LoadBitmaps(153, 154, 155, 159);
  } else {
    autoPlay_->LoadBitmaps(150, 151, 152, 164);
  }
  // Show Hint also needs the expanded window, so ending play while collapsed leaves it disabled.
  showHint_->setEnabled(!playing && expanded_);
  playHint_->setEnabled(!playing);
  update();
  client_->update();
}

// Swaps pictures only; expanded_ and the client's height are the caller's to change.
void CSkinDialog::UpdateCollapseButton(bool expanded) {
  if (expanded) {
    collapse_->LoadBitmaps(138, 139, 140, 160);
  } else {
    collapse_->LoadBitmaps(141, 142, 143, 161);
  }
  update();
  client_->update();
}

void CSkinDialog::SetMenuBar(QMenuBar* bar) {
  menuBar_ = bar;
  // Adding the bar's height to the client's present height keeps the client's size: the window
  // grows instead.
  ResizeDialog(QSize(width(), MenuHeight() + client_->height()));
}

void CSkinDialog::SetMenuFont(const QFont& font) {
  if (!menuBar_) return;
  menuBar_->setFont(font);
  for (QMenu* menu : menuBar_->findChildren<QMenu*>()) menu->setFont(font);
  ResizeDialog(QSize(width(), MenuHeight() + client_->height()));
}

int CSkinDialog::MenuHeight() const { return menuBar_ ? menuBar_->sizeHint().height() : 0; }

QSize CSkinDialog::ClientSize() const { return client_->size(); }

void CSkinDialog::SetClientSize(QSize size) { ResizeDialog(QSize(size.width(), size.height() + MenuHeight())); }

// A hidden window gets its resize event only when it is shown, so the children are placed here as
// well; ClientSize and PaneRect are then right at once.
void CSkinDialog::ResizeDialog(QSize size) {
  setFixedSize(size);
  resize(size);
  const int menu = MenuHeight();
  if (menuBar_) menuBar_->setGeometry(0, 0, size.width(), menu);
  client_->setGeometry(0, menu, size.width(), std::max(0, size.height() - menu));
  LayOutPanes();
}

void CSkinDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  const int menu = MenuHeight();
  if (menuBar_) menuBar_->setGeometry(0, 0, width(), menu);
  client_->setGeometry(0, menu, width(), std::max(0, height() - menu));
  LayOutPanes();
}

// scale_ must be set before SetClientSize, because LayOutPanes divides by it. The size starts from
// the skin, not the current window, so repeated calls do not multiply up.
void CSkinDialog::SetScale(double scale) {
  scale_ = scale;
  for (CBitmapBtn* b : {autoPlay_, playHint_, showHint_, collapse_}) b->SetScale(scale);
  const QSize base = skin_.IsEmpty() ? kDefaultClientSize : QSize(skin_.Width(), skin_.Height());
  SetClientSize(QSize(ScaledLength(base.width(), scale), ScaledLength(base.height(), scale)));
}

// Scales the edges and takes the size from their difference, so rectangles sharing an edge still
// share it after rounding.
QRect CSkinDialog::ToClient(const QRect& r) const {
  if (scale_ == 1.0) return r;
  const int left = ScaledLength(r.left(), scale_);
  const int top = ScaledLength(r.top(), scale_);
  return QRect(left, top, ScaledLength(r.left() + r.width(), scale_) - left,
               ScaledLength(r.top() + r.height(), scale_) - top);
}

void CSkinDialog::LayOutPanes() {
  // The panes hang from the skin's bottom right, in skin coordinates.
  const int w = static_cast<int>(std::lround(client_->width() / scale_));
  const int h = static_cast<int>(std::lround(client_->height() / scale_));
  // With no height left the panes keep their last rectangles.
  if (h <= 0) return;
  // For a 228 by 320 client at scale 1 this pane covers x 9 to 152 and y 300 to 316.
  panes_[0] = Ltrb(9, h - 20, w - 75, h - 3);
  panes_[1] = Ltrb(w - 59, h - 19, w, h - 4);
  panes_[2] = Ltrb(w - 218, h - 138, w - 116, h - 125);
  panes_[3] = Ltrb(w - 115, h - 138, w - 5, h - 125);
  panes_[4] = Ltrb(w - 218, h - 118, w - 5, h - 103);
}

bool CSkinDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == client_ && event->type() == QEvent::Paint) {
    PaintClient();
    // Returning true stops the client's own paint handling, which would otherwise run after ours.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void CSkinDialog::PaintClient() {
  QPainter painter(client_);
  const QRect all = client_->rect();
  painter.fillRect(all, kFallbackSkin);
  // Everything below is drawn in the skin's coordinates.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, scale_ != std::floor(scale_));
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.scale(scale_, scale_);
  // Rounded up so that a partly covered last column or row is still drawn: 343 pixels at scale 1.5
  // need 229 skin columns, not 228.
  const QRect base(0, 0, static_cast<int>(std::ceil(all.width() / scale_)),
                   static_cast<int>(std::ceil(all.height() / scale_)));
  if (!skin_.IsEmpty()) {
    const QImage skin = ToQImage(skin_);
    // Collapsed, the window shows the skin's lower part.
    const int sourceTop = expanded_ ? 0 : kCollapseDistance;
    painter.drawImage(QPoint(0, 0), skin, QRect(0, sourceTop, base.width(), base.height()));
  }
  if (!fontMade_) {
    statusFont_ = StatusFont();
    fontMade_ = true;
  }
  painter.setFont(statusFont_);
  painter.setBackgroundMode(Qt::TransparentMode);
  for (int i = 0; i < kPaneCount; ++i) {
    if (texts_[i].isEmpty()) continue;
    painter.setPen(i < 2 ? Qt::white : Qt::black);
    // Set in skin coordinates, replacing the previous pane's clip. DrawPaneText does not clip, so
    // long text would otherwise run into its neighbours.
    painter.setClipRect(panes_[i]);
    DrawPaneText(painter, panes_[i], texts_[i]);
  }
}

void CSkinDialog::DrawPaneText(QPainter& painter, const QRect& pane, const QString& text) {
  // The lifted rectangle must not clip the text on its own: only the pane does.
  painter.drawText(PaneTextRect(pane, text, QFontMetrics(painter.font())),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, text);
}

QFont CSkinDialog::StatusFont() {
  // Arial 10 pt at a fixed 96 pixels per inch.
  QFont font(QStringLiteral("Arial"));
  // 10 pt is 10 * 96 / 72 = 13.3 pixels. A pixel size ignores the screen's DPI, leaving the
  // painter's scale as the one enlargement.
  font.setPixelSize(13);
  font.setWeight(QFont::Normal);
  font.setItalic(false);
  font.setStyleStrategy(QFont::PreferQuality);
  return font;
}

QRect CSkinDialog::PaneTextRect(const QRect& pane, const QString& text, const QFontMetrics& metrics) {
  // The panes are barely taller than the text, and a substitute font's
  // ascent can push the ink of a top-aligned line past the pane's bottom.
  // Lift the line by what its real ink overhangs, never above the pane's top.
  const QRect ink = metrics.tightBoundingRect(text);  // relative to the baseline
  // Text without ink, such as spaces, has nothing to lift.
  if (ink.isEmpty()) return pane;
  const int baseline = pane.top() + metrics.ascent();
  const int overhang = baseline + ink.bottom() - pane.bottom();
  const int room = baseline + ink.top() - pane.top();
  // Example: pane rows 182 to 194, ascent 12, ink from -10 to 3 around the baseline at 194. The
  // overhang is 3 but the room above is 2, so the line rises by 2 and its last row is clipped. A
  // negative overhang gives 0, and max() keeps clamp's upper bound from falling below its lower
  // one.
  const int lift = std::clamp(overhang, 0, std::max(room, 0));
  return pane.translated(0, -lift);
}

}  // namespace vz
