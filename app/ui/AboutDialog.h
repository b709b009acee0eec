#pragma once

#include <QDialog>
#include <QRect>
#include <QUrl>

#include <functional>

class QLabel;

namespace vz {

// The modal About box: product name and version, two link lines (website,
// 1062; support page, 1063) drawn in blue, and a legal notice in a small
// font. A left click on a link line opens its page; over either line the
// pointer is the desktop's hand.
//
// Ownership: owns its widgets. Threads: UI thread only. Failure: a page
// that cannot be opened is not reported.
class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kWebsiteLink = 1062;
  static constexpr int kSupportLink = 1063;

  explicit CAboutDlg(QWidget* parent = nullptr);

  // Pages open through this (QDesktopServices by default).
  void SetUrlOpener(std::function<void(const QUrl&)> opener) { openUrl_ = std::move(opener); }

  // The link line of that number, in dialog coordinates; null otherwise.
  QLabel* Link(int id) const;
  static QUrl LinkUrl(int id);

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  // 1062 or 1063 when `pos` (dialog coordinates) lies on that line, else 0.
  int LinkAt(QPoint pos) const;

  QLabel* website_;
  QLabel* support_;
  std::function<void(const QUrl&)> openUrl_;
};

}  // namespace vz
