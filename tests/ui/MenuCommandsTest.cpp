/*
 * Drives the main window's menus as a user would and checks where the commands lead: to a modal
 * window, to a page, or to changed settings. The fixture builds the window over an empty private
 * settings file and a Settings object in memory, and sends both URL openers into one list, so no
 * browser starts. MenuItem finds a command by its text; RunModal triggers it and acts on the
 * window it opens from inside that window's event loop. The tests then look at class names,
 * recorded URLs, or the settings in memory and on file.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/AboutDialog.h"
#include "app/ui/CBaseTemplateDlg.h"
#include "app/ui/DictionaryEditorDialog.h"
#include "app/ui/ProgramOptionsDialog.h"
#include "platform/CConfig.h"
#include "support/BugReportDialog.h"
#include "support/Support.h"
#include "tests/support/FakeDesktopFixture.h"
#include "tests/support/TempDir.h"
#include "tests/ui/UiTestApp.h"

namespace vz::test {
namespace {

// The main window's menu commands, each followed into the window it opens.
class MenuCommandsTest : public FakeDesktopFixture {
 protected:
  void SetUp() override {
    UiApp();
    WriteFile(Ini(), "");
    DialogOptions options;
    options.settingsFile = Ini();
    options.settings = &settings_;
    options.playStartupSound = false;
    dialog_ = std::make_unique<CBaseTemplateDlg>(options);
    dialog_->SetUrlOpener([this](const QUrl& url) { opened_.push_back(url); });
    SetSupportUrlOpener([this](const QUrl& url) {
      opened_.push_back(url);
      return true;
    });
  }
  // The opener set in SetUp captures this fixture and is held outside the dialog, so it is cleared
  // here; left in place, a later call would write into a destroyed list.
  void TearDown() override { SetSupportUrlOpener(nullptr); }

  std::filesystem::path Ini() const { return dir_ / "Karvo.ini"; }

  QAction* MenuItem(const QString& text) const {
    // The tray menu first: its "Options" is a command, the bar's a menu.
    for (QAction* action : dialog_->TrayMenu()->actions()) {
      if (action->text() == text) return action;
    }
    // findChildren descends through the whole object tree, so commands nested in submenus are
    // found as well.
    for (QAction* action : dialog_->findChild<QMenuBar*>(QStringLiteral("menu129"))->findChildren<QAction*>()) {
      if (action->text() == text && !action->menu()) return action;
    }
    return nullptr;
  }

  // Triggers `text` and hands the modal window it opens to `act`, which
  // closes it (reject when not given). Returns that window's class name.
  std::string RunModal(const QString& text, std::function<void(QWidget*)> act = {}) {
    QAction* item = MenuItem(text);
    EXPECT_NE(item, nullptr) << text.toStdString();
    if (!item) return {};
    std::string seen;
    QTimer poll;
    poll.setInterval(5);
    // trigger() below does not return while a modal window runs its own event loop. That loop
    // keeps firing this timer, so the window is handled from here.
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || modal == dialog_.get()) return;
      // Stopped before `act` runs: a click in there may process events, and another tick would
      // handle the same window twice.
      poll.stop();
      seen = modal->metaObject()->className();
      if (act) act(modal);
      // `act` may have closed the window already, as a click on OK does. One still showing is
      // rejected, which ends its loop and lets trigger() return.
      if (modal->isVisible()) qobject_cast<QDialog*>(modal)->reject();
    });
    poll.start();
    QTimer::singleShot(5000, [&] { poll.stop(); });  // a command that opens nothing
    item->trigger();
    return seen;
  }

  TempDir dir_;
  Settings settings_;
  // Declared after settings_, which it was given by pointer, so that it is destroyed first.
  std::unique_ptr<CBaseTemplateDlg> dialog_;
  std::vector<QUrl> opened_;
};

TEST_F(MenuCommandsTest, WindowCommandsOpenTheirWindows) {
  struct Case {
    const char* item;
    const char* window;
  };
  // clang-format off
  const Case cases[] = {
      {"Program options", "vz::CProgramOptions"},
      {"Options", "vz::CProgramOptions"},  // the tray menu's
      {"&Dictionary Editor", "vz::DictionaryEditorDialog"},
      {"About Vexle Zindy", "vz::CAboutDlg"},
      {"&Submit a bug report", "vz::BugReportDialog"},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(RunModal(QString::fromLatin1(c.item)), c.window) << c.item;
  }
  // Opening these windows must not hand a URL to either opener.
  EXPECT_TRUE(opened_.empty());
}

TEST_F(MenuCommandsTest, PageCommandsOpenTheirPages) {
  struct Case {
    const char* item;
    std::function<bool(const QUrl&)> expected;
  };
  const Case cases[] = {
      {"Request a feature", [](const QUrl& u) { return u == QUrl("https://www.vexle.com/support/feature-request"); }},
      {"Website", [](const QUrl& u) { return u == QUrl("https://www.vexle.com"); }},
      {"Instructions", [](const QUrl& u) { return u.isLocalFile() && u.path().endsWith("/docs/manual.html"); }},
      {"Tulo", [](const QUrl& u) { return u.path().endsWith("/games/wordvexle_h5/index.html"); }},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so a size of 1 below means that this command opened exactly one page.
    opened_.clear();
    QAction* item = MenuItem(QString::fromLatin1(c.item));
    ASSERT_NE(item, nullptr) << c.item;
    item->trigger();
    ASSERT_EQ(opened_.size(), 1u) << c.item;
    EXPECT_TRUE(c.expected(opened_[0])) << c.item << ": " << opened_[0].toString().toStdString();
  }
}

TEST_F(MenuCommandsTest, OptionsOkReloadsTheSettingsAndTheWindowOrder) {
  ASSERT_TRUE(settings_.AlwaysOnTop);
  RunModal(QStringLiteral("Program options"), [](QWidget* modal) {
    auto* options = static_cast<CProgramOptions*>(modal);
    qobject_cast<QCheckBox*>(options->Control(CProgramOptions::kAlwaysOnTop))->click();
    qobject_cast<QPushButton*>(options->Control(CProgramOptions::kOk))->click();
  });
  // The change has to reach three places: the Settings object shared with the window, the file,
  // where -1 would mean a missing key, and the window's own flags.
  EXPECT_FALSE(settings_.AlwaysOnTop);
  EXPECT_EQ(CConfig(Ini()).GetInt("GENERAL", "AlwaysOnTop:", -1), 0);
  EXPECT_FALSE(dialog_->windowFlags() & Qt::WindowStaysOnTopHint);

  // Cancel leaves memory and file alone.
  RunModal(QStringLiteral("Program options"), [](QWidget* modal) {
    auto* options = static_cast<CProgramOptions*>(modal);
    // Ticked back on but not confirmed: RunModal finds the dialog still open and rejects it, so
    // this click must be lost.
    qobject_cast<QCheckBox*>(options->Control(CProgramOptions::kAlwaysOnTop))->click();
  });
  EXPECT_FALSE(settings_.AlwaysOnTop);
  EXPECT_EQ(CConfig(Ini()).GetInt("GENERAL", "AlwaysOnTop:", -1), 0);
}

TEST_F(MenuCommandsTest, BugReportWindowIsKnownOpenWhileItShows) {
  bool openWhileShown = false;
  QString title;
  RunModal(QStringLiteral("&Submit a bug report"), [&](QWidget* modal) {
    // Asked from inside the callback, because the window is closed by the time RunModal returns.
    openWhileShown = BugReportOpen();
    title = modal->windowTitle();
  });
  EXPECT_TRUE(openWhileShown);
  EXPECT_FALSE(BugReportOpen());
  EXPECT_EQ(title, "Send Bug Report");
}

}  // namespace
}  // namespace vz::test
