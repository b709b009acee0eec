#pragma once

#include <QDialog>
#include <QImage>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <optional>

#include "facts/BugReportWindow.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vz {

// The "Send Bug Report" window: the user describes the problem, sees the
// whole report as it will be kept (description, program version, screen
// line, platform) and chooses whether a picture of the game window goes
// with it. The report is saved where the user says, or handed to the mail
// program as a new message; nothing is sent by the window itself.
//
// On X11 the window's class (WM_CLASS) is "libBRDlg".
//
// Ownership: owns its widgets and the game window picture, which is taken
// when the window is made (before it can cover the game).
// Threads: UI thread only. Failure: a report that cannot be written says so
// in the window and keeps it open.
class BugReportDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kWindowClass = kBugReportWindowClass;
  static constexpr const char* kTitle = kBugReportTitle;

  // Asks where to save; nullopt when cancelled. `suggested` is a file name.
  using SavePicker = std::function<std::optional<QString>(QWidget* parent, const QString& suggested)>;
  using UrlOpener = std::function<bool(const QUrl&)>;

  BugReportDialog(const QString& source, std::uint64_t gameWindow, const QString& screenInfo,
                  QWidget* parent = nullptr);
  ~BugReportDialog() override;

  void SetSavePicker(SavePicker picker) { savePicker_ = std::move(picker); }
  void SetUrlOpener(UrlOpener opener) { openUrl_ = std::move(opener); }
  // Replaces the game window picture (tests; a window that could not be
  // pictured has none and the choice is disabled).
  void SetPicture(const QImage& picture);

  // The report text exactly as shown in the preview.
  QString ReportText() const;
  bool IncludesPicture() const;
  // Writes the report to `path` and, when chosen, the picture next to it
  // as <name>.png, which must not exist yet. False, with the reason shown,
  // when a write fails or the picture would replace a file.
  bool SaveTo(const QString& path);
  // The new mail message: to the support address, the report exactly as
  // previewed as its body. A chosen picture is saved for the user to attach.
  QUrl MailUrl() const;

  QPlainTextEdit* Description() const { return description_; }
  QCheckBox* PictureChoice() const { return pictureChoice_; }
  QPushButton* SaveButton() const { return save_; }
  QPushButton* MailButton() const { return mail_; }
  QString Message() const;

  // Sets the X11 class of `window`'s native window; false off X11.
  static bool SetX11WindowClass(QWidget* window, const char* name);

 private slots:
  void UpdatePreview();
  void OnSave();
  void OnMail();

 private:
  static QString PicturePathFor(const QString& reportPath);

  QString source_;
  QString screenInfo_;
  QImage picture_;
  SavePicker savePicker_;
  UrlOpener openUrl_;
  QPlainTextEdit* description_;
  QPlainTextEdit* preview_;
  QCheckBox* pictureChoice_;
  QLabel* thumbnail_;
  QLabel* message_;
  QPushButton* save_;
  QPushButton* mail_;
};

}  // namespace vz
