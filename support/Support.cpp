/*
 * Opens help and web pages and runs the bug report dialog. Every page goes through OpenUrl, which
 * prefers the opener set by SetSupportUrlOpener; BugReport hands the same opener to its dialog, so
 * one setting covers both.
 */
#include "support/Support.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "support/BugReportDialog.h"
#include "support/ProjectLinks.h"

namespace vz {
namespace {

bool bugReportOpen = false;

// A function-local static is built on first use, so it is ready however early it is set.
std::function<bool(const QUrl&)>& UrlOpener() {
  static std::function<bool(const QUrl&)> opener;
  return opener;
}

void OpenUrl(const QUrl& url) {
  if (UrlOpener()) {
    UrlOpener()(url);
  } else {
    QDesktopServices::openUrl(url);
  }
}

void Open(const char* url) { OpenUrl(QUrl(QString::fromLatin1(url))); }

}  // namespace

void RequestAFeature() { Open(kFeatureRequestUrl); }

void Forum() { Open(kWebsiteUrl); }

void HelpFile() {
  // Beside the program, or in an installed tree's data folder.
  const QDir program(QCoreApplication::applicationDirPath());
  QString manual = program.filePath(QString::fromLatin1(kManualPath));
  if (!QFileInfo::exists(manual)) {
    manual = QDir::cleanPath(program.filePath(QStringLiteral(VZ_DATA_FROM_BIN "/") + QString::fromLatin1(kManualPath)));
  }
  // Checked again because the second path may be missing too.
  if (QFileInfo::exists(manual)) {
    OpenUrl(QUrl::fromLocalFile(manual));
  } else {
    Open(kWebsiteUrl);
  }
}

void BugReport(const std::string& text, std::uint64_t window, const std::string& screenInfo) {
  // exec runs its own event loop, so another request can arrive while the dialog is open; it is
  // dropped.
  if (bugReportOpen) return;
  BugReportDialog dialog(QString::fromStdString(text), window, QString::fromStdString(screenInfo));
  if (UrlOpener()) dialog.SetUrlOpener(UrlOpener());
  bugReportOpen = true;
  dialog.exec();
  bugReportOpen = false;
}

bool BugReportOpen() { return bugReportOpen; }

void SetSupportUrlOpener(std::function<bool(const QUrl&)> opener) { UrlOpener() = std::move(opener); }

}  // namespace vz
