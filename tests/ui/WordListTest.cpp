#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QStyle>
#include <QTimer>
#include <QWindow>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/contextList.h"
#include "tests/sanitizers/Instrumented.h"
#include "tests/support/XServer.h"
#include "tests/ui/UiTestApp.h"

namespace vz::test {
namespace {

// The word list as the main window lays it out, shown.
class WordListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UiApp();
    owner_ = std::make_unique<contextList>();
    list_ = owner_.get();
    list_->setGeometry(8, 102, 211, 75);
    list_->show();
  }

  void Fill(const std::vector<std::string>& words) {
    for (const std::string& w : words) list_->Insert(-1, w);
    // Lay the items out now, as the first paint would.
    list_->grab();
  }

  std::unique_ptr<contextList> owner_;
  contextList* list_ = nullptr;
};

// Counts the right button's presses and releases that reach a widget.
class RightButtonEvents : public QObject {
 public:
  int presses = 0;
  int releases = 0;
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A quick second press arrives as a double click.
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if ((press || event->type() == QEvent::MouseButtonRelease) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
      ++(press ? presses : releases);
    }
    return QObject::eventFilter(watched, event);
  }
};

// Mouse presses come from a real X server's input (XTest), as a user's do:
// the toolkit's own press handling is part of what is tested. The one
// application of the test program then runs on that server, so this test
// needs its own process (ctest gives it one).
class WordListPressTest : public WordListTest {
 protected:
  void SetUp() override {
    // The server outlives the application's last event: it goes at exit.
    static std::unique_ptr<XServer> server;
    if (QApplication::instance() == nullptr) {
      std::string error;
      server = XServer::Start({}, &error);
      ASSERT_TRUE(server) << error;
      setenv("QT_QPA_PLATFORM", "xcb", 1);
      setenv("DISPLAY", server->Display().c_str(), 1);
    }
    UiApp();
    if (!server || QGuiApplication::platformName() != "xcb") {
      GTEST_SKIP() << "the application already runs elsewhere: run this test on its own";
    }
    server_ = server.get();
    WordListTest::SetUp();
    list_->installEventFilter(&buttons_);
    list_->viewport()->installEventFilter(&buttons_);
    ASSERT_TRUE(WaitUntil(
        [&] {
          QApplication::processEvents();
          return list_->isVisible() && list_->windowHandle() && list_->windowHandle()->isExposed();
        },
        ScaledWait(5000)));
  }

  // A right click at `at` (list coordinates) with the X server's own mouse;
  // true when a menu opened (it is closed again).
  bool RightClick(QPoint at) {
    bool opened = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
      if (QWidget* popup = QApplication::activePopupWidget()) {
        opened = true;
        popup->close();
      }
    });
    closer.start(20);
    const QPoint screen = list_->viewport()->mapToGlobal(at);
    const int pressesBefore = buttons_.presses;
    const int releasesBefore = buttons_.releases;
    auto click = server_->Launch(
        {"xdotool", "mousemove", std::to_string(screen.x()), std::to_string(screen.y()), "click", "3"}, "xdotool.log");
    EXPECT_TRUE(click);
    EXPECT_TRUE(WaitUntil(
        [&] {
          QApplication::processEvents();
          // An open menu takes the release.
          return buttons_.presses > pressesBefore && (buttons_.releases > releasesBefore || opened);
        },
        ScaledWait(5000)))
        << "the click never reached the list";
    QApplication::processEvents();
    return opened;
  }

  XServer* server_ = nullptr;
  RightButtonEvents buttons_;
};

TEST_F(WordListPressTest, RightClickChangesTheSelectionOnlyThroughTheMenuOfAWord) {
  Fill({"ate", "eat", "tea"});
  const QRect last = list_->visualItemRect(list_->item(2));
  const QPoint belowLast(last.center().x(), last.bottom() + 6);
  ASSERT_FALSE(list_->itemAt(belowLast)) << "the list must have room below its last word";
  struct Case {
    const char* name;
    int selectedBefore;
    QPoint at;
    bool menu;
    int selectedAfter;
  } cases[] = {
      {"below the last word", 0, belowLast, false, 0},
      {"below the last word, nothing selected", -1, belowLast, false, -1},
      {"on a word", 0, last.center(), true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list_->Select(c.selectedBefore);
    EXPECT_EQ(RightClick(c.at), c.menu);
    EXPECT_EQ(list_->Selected(), c.selectedAfter);
  }
}

TEST_F(WordListTest, ColumnsShowTheWidestWordWhole) {
  // Wide letters in the longest words the engine lists.
  Fill({"ate", "wigwam", "mammon", "ftpies"});
  const QFontMetrics metrics(list_->font());
  // The item view keeps this margin between the text and each side of its cell.
  const int margin = list_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list_) + 1;
  for (int i = 0; i < list_->count(); ++i) {
    const QString text = list_->item(i)->text();
    const QRect cell = list_->visualItemRect(list_->item(i));
    EXPECT_GE(cell.width() - 2 * margin, metrics.horizontalAdvance(text)) << text.toStdString();
    EXPECT_GE(list_->gridSize().width(), cell.width()) << "cells do not overlap";
  }
  // Short words keep the narrow columns.
  list_->Clear();
  Fill({"ate", "eat"});
  EXPECT_EQ(list_->gridSize().width(), contextList::kColumnWidth);
}

}  // namespace
}  // namespace vz::test
