/*
 * Checks how the link lines of the about box react to the mouse: a hand cursor over a line, its
 * page on a left click, and nothing elsewhere. A lambda records the URLs instead of opening them.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QUrl>

#include <vector>

#include "app/ui/AboutDialog.h"
#include "tests/ui/EditorTestEvents.h"
#include "tests/ui/UiTestApp.h"

namespace vz::test {
namespace {

TEST(AboutDialogTest, LinkLinesOpenTheirPagesUnderAHandCursor) {
  UiApp();
  CAboutDlg about;
  std::vector<QUrl> opened;
  about.SetUrlOpener([&](const QUrl& url) { opened.push_back(url); });
  about.show();
  ProcessUntil([&] { return about.isVisible(); });

  struct Case {
    int id;
    const char* url;
  };
  const Case cases[] = {{CAboutDlg::kWebsiteLink, "https://www.vexle.com"},
                        {CAboutDlg::kSupportLink, "https://www.vexle.com/support"}};
  for (const Case& c : cases) {
    QLabel* line = about.Link(c.id);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->palette().color(QPalette::WindowText), QColor(Qt::blue)) << c.id;
    // geometry() is relative to the label's parent, while the events go to the dialog, so the two
    // agree as long as the label is its direct child.
    const QPoint centre = line->geometry().center();
    SendMouse(&about, QEvent::MouseMove, centre);
    EXPECT_EQ(about.cursor().shape(), Qt::PointingHandCursor) << c.id;
    Click(&about, centre);
    ASSERT_FALSE(opened.empty()) << c.id;
    EXPECT_EQ(opened.back(), QUrl(c.url));
  }

  // Emptied so that the last check covers only the two clicks below, one beside the links and one
  // with the right button on a link.
  opened.clear();
  const QPoint away(2, 2);
  SendMouse(&about, QEvent::MouseMove, away);
  EXPECT_EQ(about.cursor().shape(), Qt::ArrowCursor);
  Click(&about, away);
  Click(&about, about.Link(CAboutDlg::kWebsiteLink)->geometry().center(), Qt::RightButton);
  EXPECT_TRUE(opened.empty());
}

}  // namespace
}  // namespace vz::test
