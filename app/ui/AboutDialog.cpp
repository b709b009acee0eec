/*
 * Shows a fixed-width box of labels and makes two of them act as links by hit-testing in the
 * dialog. Mouse moves and presses both go through LinkAt, which gives a link number or 0. A press
 * on a link turns that number into an address with LinkUrl and hands it to openUrl_.
 */
#include "app/ui/AboutDialog.h"

#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "ProgramVersion.h"
#include "support/ProjectLinks.h"

namespace vz {
namespace {

QLabel* LinkLine(const QString& text) {
  // Has no parent yet; adding it to the dialog's layout gives it one, and so an owner.
  auto* label = new QLabel(text);
  // Blue on a transparent background; the dialog handles the clicks.
  label->setStyleSheet(QStringLiteral("color: #0000ff; background: transparent;"));
  // The dialog stays the widget under the pointer, so its mouse tracking also reports moves across
  // this line.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent), openUrl_([](const QUrl& url) { QDesktopServices::openUrl(url); }) {
  setWindowTitle(QStringLiteral("About Vexle Zindy"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  // Without tracking, Qt sends moves only while a button is held, and the hand would not appear on
  // hovering.
  setMouseTracking(true);

  auto* name = new QLabel(QStringLiteral("Vexle Zindy"));
  QFont nameFont = name->font();
  nameFont.setBold(true);
  nameFont.setPointSizeF(nameFont.pointSizeF() * 1.3);
  name->setFont(nameFont);
  auto* version = new QLabel(QStringLiteral("Version %1 - Tulo version").arg(QLatin1String(kProgramVersion)));
  website_ = LinkLine(QStringLiteral("Website: www.vexle.com"));
  support_ = LinkLine(QStringLiteral("Support: www.vexle.com/support"));
  auto* legal = new QLabel(
      QStringLiteral("Copyright \u00a9 Vexle. All rights reserved. This program plays a game in your browser by "
                     "reading the screen and moving the mouse; use it only where the game's rules allow it."));
  legal->setWordWrap(true);
  QFont small = legal->font();
  small.setPointSizeF(small.pointSizeF() * 0.8);
  legal->setFont(small);
  auto* ok = new QPushButton(QStringLiteral("OK"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* root = new QVBoxLayout(this);
  root->addWidget(name);
  root->addWidget(version);
  root->addSpacing(8);
  root->addWidget(website_);
  root->addWidget(support_);
  root->addSpacing(8);
  root->addWidget(legal);
  root->addWidget(ok, 0, Qt::AlignRight);
  setFixedWidth(340);
}

QLabel* CAboutDlg::Link(int id) const {
  if (id == kWebsiteLink) return website_;
  if (id == kSupportLink) return support_;
  return nullptr;
}

QUrl CAboutDlg::LinkUrl(int id) {
  if (id == kWebsiteLink) return QUrl(QString::fromLatin1(kWebsiteUrl));
  if (id == kSupportLink) return QUrl(QString::fromLatin1(kSupportUrl));
  return {};
}

// Label geometry is relative to the dialog, as `pos` is. The label's whole rectangle counts,
// including blank space beside the text.
int CAboutDlg::LinkAt(QPoint pos) const {
  if (website_->geometry().contains(pos)) return kWebsiteLink;
  if (support_->geometry().contains(pos)) return kSupportLink;
  return 0;
}

void CAboutDlg::mouseMoveEvent(QMouseEvent* event) {
  if (LinkAt(event->position().toPoint()) != 0) {
    setCursor(Qt::PointingHandCursor);
  } else {
    unsetCursor();
  }
  QDialog::mouseMoveEvent(event);
}

void CAboutDlg::mousePressEvent(QMouseEvent* event) {
  const int link = event->button() == Qt::LeftButton ? LinkAt(event->position().toPoint()) : 0;
  // Calling an empty std::function throws, so without an opener the press goes to the base class.
  if (link != 0 && openUrl_) {
    openUrl_(LinkUrl(link));
    return;
  }
  QDialog::mousePressEvent(event);
}

}  // namespace vz
