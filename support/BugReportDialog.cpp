/*
 * Builds the text of a problem report, keeps a live preview of it, and writes it to disk or turns
 * it into a mail link. The constructor takes the picture, builds the widgets and ends in
 * SetPicture, which fills the preview for the first time. After that, editing the description or
 * toggling the picture choice runs UpdatePreview. Preview, saved file and mail body all come from
 * ReportText, so they cannot drift apart. Saving and mailing close the dialog only on success; a
 * failure shows a message and leaves the text in place for another try.
 */
#include "support/BugReportDialog.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSysInfo>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QtGui/qguiapplication_platform.h>

#include <cstring>

#include <xcb/xcb.h>

#include "ProgramVersion.h"
#include "support/ProjectLinks.h"

namespace vz {
namespace {

// The file dialog gives an empty path on cancel, turned here into nullopt. It also asks before an
// existing file is chosen, so SaveTo can truncate the report file without asking again.
std::optional<QString> AskWhereToSave(QWidget* parent, const QString& suggested) {
  const QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Save bug report"), suggested);
  if (path.isEmpty()) return std::nullopt;
  return path;
}

// Zero must stop here: grabWindow takes 0 to mean the whole screen, which would picture far more
// than the game. The null image returned instead makes SetPicture disable the choice.
QImage PictureOf(std::uint64_t window) {
  if (window == 0) return {};
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {};
  return screen->grabWindow(static_cast<WId>(window)).toImage();
}

}  // namespace

BugReportDialog::BugReportDialog(const QString& source, std::uint64_t gameWindow, const QString& screenInfo,
                                 QWidget* parent)
    : QDialog(parent),
      source_(source),
      screenInfo_(screenInfo),
      picture_(PictureOf(gameWindow)),
      savePicker_(&AskWhereToSave),
      openUrl_([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {
  setWindowTitle(QString::fromLatin1(kTitle));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  auto* intro =
      new QLabel(QStringLiteral("Describe what went wrong and what you expected instead. Nothing is sent from here: "
                                "you save the report or open it as a new message to %1 in your mail program.")
                     .arg(QString::fromLatin1(kSupportMail)));
  intro->setWordWrap(true);
  description_ = new QPlainTextEdit;
  description_->setPlaceholderText(QStringLiteral("What happened?"));
  pictureChoice_ = new QCheckBox(QStringLiteral("Include a picture of the game window"));
  thumbnail_ = new QLabel;
  thumbnail_->setVisible(false);
  auto* previewLabel = new QLabel(QStringLiteral("The report will hold exactly this:"));
  preview_ = new QPlainTextEdit;
  preview_->setReadOnly(true);
  message_ = new QLabel;
  message_->setWordWrap(true);
  save_ = new QPushButton(QStringLiteral("Save..."));
  mail_ = new QPushButton(QStringLiteral("E-mail..."));
  auto* cancel = new QPushButton(QStringLiteral("Cancel"));
  // QDialog presses an auto-default button on Enter, for instance while the check box has the
  // focus. With this off, Enter cannot save, mail or close by accident.
  save_->setAutoDefault(false);
  mail_->setAutoDefault(false);
  cancel->setAutoDefault(false);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(save_);
  buttons->addWidget(mail_);
  buttons->addWidget(cancel);
  auto* root = new QVBoxLayout(this);
  root->addWidget(intro);
  root->addWidget(description_, 2);
  root->addWidget(pictureChoice_);
  root->addWidget(thumbnail_);
  root->addWidget(previewLabel);
  root->addWidget(preview_, 2);
  root->addWidget(message_);
  root->addLayout(buttons);
  resize(460, 480);

  connect(description_, &QPlainTextEdit::textChanged, this, &BugReportDialog::UpdatePreview);
  connect(pictureChoice_, &QCheckBox::toggled, this, &BugReportDialog::UpdatePreview);
  connect(save_, &QPushButton::clicked, this, &BugReportDialog::OnSave);
  connect(mail_, &QPushButton::clicked, this, &BugReportDialog::OnMail);
  connect(cancel, &QPushButton::clicked, this, &BugReportDialog::reject);

  // Must follow the creation of the widgets, because it sets the check box and fills the preview.
  SetPicture(picture_);
  SetX11WindowClass(this, kWindowClass);
}

BugReportDialog::~BugReportDialog() = default;

void BugReportDialog::SetPicture(const QImage& picture) {
  picture_ = picture;
  pictureChoice_->setEnabled(!picture_.isNull());
  // Unchecking a checked box emits toggled and so already runs UpdatePreview; the call below is
  // still needed for when the box does not change.
  if (picture_.isNull()) pictureChoice_->setChecked(false);
  pictureChoice_->setToolTip(picture_.isNull() ? QStringLiteral("No picture of the game window could be taken")
                                               : QString());
  UpdatePreview();
}

bool BugReportDialog::SetX11WindowClass(QWidget* window, const char* name) {
  // The interface is null when Qt runs on another platform, such as Wayland.
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection()) return false;
  xcb_connection_t* conn = x11->connection();
  // WM_CLASS holds the instance and class names, each ending in a zero.
  QByteArray value(name);
  value.append('\0');
  value.append(name);
  value.append('\0');
  // winId creates the native window if there is none yet, so this works before the dialog is
  // shown. Format 8 makes the length a count of bytes: the name "ab" gives a, b, 0, a, b, 0, which
  // is 6.
  xcb_change_property(conn, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), XCB_ATOM_WM_CLASS,
                      XCB_ATOM_STRING, 8, static_cast<uint32_t>(value.size()), value.constData());
  // xcb only queues the request; the flush sends it now.
  xcb_flush(conn);
  return true;
}

QString BugReportDialog::ReportText() const {
  QString text;
  text += QStringLiteral("Vexle Zindy bug report\n");
  text += QStringLiteral("Version: %1\n").arg(QString::fromLatin1(kProgramVersion));
  text += QStringLiteral("Asked from: %1\n").arg(source_);
  // screenInfo_ goes in as it stands, so it has to bring its own "Screen:" label.
  text += screenInfo_.isEmpty() ? QStringLiteral("Screen: game not located\n") : screenInfo_ + u'\n';
  text += QStringLiteral("Platform: %1, %2 %3, %4 display, Qt %5\n")
              .arg(QSysInfo::prettyProductName(), QSysInfo::kernelType(), QSysInfo::kernelVersion(),
                   QGuiApplication::platformName(), QString::fromLatin1(qVersion()));
  if (IncludesPicture()) {
    text += QStringLiteral("Picture: game window, %1 x %2 pixels, in a PNG file of its own\n")
                .arg(picture_.width())
                .arg(picture_.height());
  }
  text += QStringLiteral("\nDescription:\n");
  text += description_->toPlainText();
  text += u'\n';
  return text;
}

// Both tests matter: code can still check a disabled box, and no caller may then use a null
// picture.
bool BugReportDialog::IncludesPicture() const { return pictureChoice_->isChecked() && !picture_.isNull(); }

QString BugReportDialog::Message() const { return message_->text(); }

// Writes only to preview_, whose signals are not connected, so it cannot trigger itself. The
// thumbnail fits within 200 x 150: a 1600 x 800 picture shows as 200 x 100.
void BugReportDialog::UpdatePreview() {
  preview_->setPlainText(ReportText());
  const bool show = IncludesPicture();
  thumbnail_->setVisible(show);
  if (show) thumbnail_->setPixmap(QPixmap::fromImage(picture_.scaled(200, 150, Qt::KeepAspectRatio)));
}

// Only the last suffix is replaced: "report.v2.txt" gives "report.v2.png" in the same folder.
QString BugReportDialog::PicturePathFor(const QString& reportPath) {
  const QFileInfo info(reportPath);
  return info.dir().filePath(info.completeBaseName() + QStringLiteral(".png"));
}

bool BugReportDialog::SaveTo(const QString& path) {
  // The user agreed to replace the report's file only; a picture beside it
  // must not silently replace another file, least of all the report.
  if (IncludesPicture()) {
    const QString picturePath = PicturePathFor(path);
    // The comparison catches a report named "x.png" that does not exist yet, which the existence
    // test alone would let through.
    if (QFileInfo(picturePath).absoluteFilePath() == QFileInfo(path).absoluteFilePath() ||
        QFileInfo::exists(picturePath)) {
      message_->setText(
          QStringLiteral("The picture would replace %1; choose another name for the report.").arg(picturePath));
      return false;
    }
  }
  QFile file(path);
  const QByteArray bytes = ReportText().toUtf8();
  // Sizes are compared in UTF-8 bytes, not characters. QFile buffers writes, so a full disk may
  // show only at the flush.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush()) {
    message_->setText(QStringLiteral("The report could not be saved to %1.").arg(path));
    return false;
  }
  file.close();
  if (IncludesPicture()) {
    const QString picturePath = PicturePathFor(path);
    // The report is already on disk at this point and stays there if the picture fails.
    if (!picture_.save(picturePath, "PNG")) {
      message_->setText(
          QStringLiteral("The report was saved, but the picture could not be saved to %1.").arg(picturePath));
      return false;
    }
  }
  message_->setText(QStringLiteral("Report saved to %1.").arg(path));
  return true;
}

QUrl BugReportDialog::MailUrl() const {
  // The body is the preview, word for word: nothing the user has not seen.
  const QString body = ReportText();
  QUrl url(QStringLiteral("mailto:") + QString::fromLatin1(kSupportMail));
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("subject"), QStringLiteral("Vexle Zindy bug report"));
  // Encoded beforehand so that the text cannot break the query: "a&b" becomes "a%26b", and "+"
  // becomes "%2B", which QUrlQuery would otherwise leave as it is.
  query.addQueryItem(QStringLiteral("body"), QString::fromUtf8(QUrl::toPercentEncoding(body)));
  url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
  return url;
}

void BugReportDialog::OnSave() {
  const std::optional<QString> path = savePicker_ ? savePicker_(this, QStringLiteral("bug-report.txt")) : std::nullopt;
  if (path && SaveTo(*path)) accept();
}

void BugReportDialog::OnMail() {
  if (IncludesPicture()) {
    // A mail link cannot carry files: the picture is saved for attaching.
    const std::optional<QString> path = savePicker_ ? savePicker_(this, QStringLiteral("game-window.png"))
                                                    : std::nullopt;
    // Cancelling the picture's file dialog calls off the mail too.
    if (!path) return;
    if (!picture_.save(*path, "PNG")) {
      message_->setText(QStringLiteral("The picture could not be saved to %1.").arg(*path));
      return;
    }
  }
  // On failure a picture saved above stays on disk, and the dialog stays open.
  if (!openUrl_ || !openUrl_(MailUrl())) {
    message_->setText(QStringLiteral("No mail program could be opened; save the report instead."));
    return;
  }
  accept();
}

}  // namespace vz
