#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <xcb/xcb.h>

#include "ProgramVersion.h"
#include "support/BugReportDialog.h"
#include "support/Support.h"
#include "tests/support/TempDir.h"
#include "tests/support/XServer.h"

namespace vz::test {
namespace {

// The test program's one QApplication. Tests run off screen; the child
// started by the window class test asks for X11.
QApplication& App(const char* platform = "offscreen") {
  // These are static because QApplication keeps referring to argc and argv for as long as it
  // lives.
  static int argc = 1;
  static char name[] = "supportlib_tests";
  static char* argv[] = {name, nullptr};
  // The lambda runs at the first call only, so that call fixes the platform and later arguments
  // have no effect. The application is never deleted.
  static QApplication* app = [platform] {
    setenv("QT_QPA_PLATFORM", platform, 1);
    return new QApplication(argc, argv);
  }();
  return *app;
}

class BugReportDialogTest : public ::testing::Test {
 protected:
  // The application has to exist before the first widget is made.
  void SetUp() override { App(); }

  std::unique_ptr<BugReportDialog> Make(const QString& screen = QStringLiteral("Screen: 5:120,64")) {
    auto dialog = std::make_unique<BugReportDialog>(QStringLiteral("hlpmenu"), 0, screen);
    dialog->Description()->setPlainText(QStringLiteral("The reader took an O for a Q."));
    return dialog;
  }

  TempDir dir_;
};

TEST_F(BugReportDialogTest, ReportHoldsWhatTheWindowShows) {
  struct Case {
    QString screen;
    const char* screenLine;
  };
  const Case cases[] = {{QStringLiteral("Screen: 5:120,64"), "Screen: 5:120,64\n"},
                        {QString(), "Screen: game not located\n"}};
  for (const Case& c : cases) {
    auto dialog = Make(c.screen);
    const QString report = dialog->ReportText();
    EXPECT_TRUE(report.contains(QStringLiteral("Version: %1\n").arg(QLatin1String(kProgramVersion))))
        << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("Asked from: hlpmenu\n")));
    EXPECT_TRUE(report.contains(QString::fromLatin1(c.screenLine))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("Platform: ")));
    EXPECT_TRUE(report.endsWith(QStringLiteral("The reader took an O for a Q.\n")));
    EXPECT_EQ(dialog->findChildren<QPlainTextEdit*>().last()->toPlainText(), report);
    EXPECT_EQ(dialog->windowTitle(), "Send Bug Report");
  }
}

TEST_F(BugReportDialogTest, PictureGoesWithTheReportOnlyWhenChosen) {
  auto dialog = Make();
  EXPECT_FALSE(dialog->PictureChoice()->isEnabled());  // no game window: no picture

  QImage picture(4, 3, QImage::Format_RGB32);
  picture.fill(Qt::red);
  dialog->SetPicture(picture);
  ASSERT_TRUE(dialog->PictureChoice()->isEnabled());
  // Having a picture only makes the choice available. It must not be ticked until the user does
  // so.
  EXPECT_FALSE(dialog->PictureChoice()->isChecked());

  const QString plain = QString::fromStdString((dir_ / "plain.txt").string());
  ASSERT_TRUE(dialog->SaveTo(plain));
  EXPECT_EQ(QString::fromStdString(ReadFile(dir_ / "plain.txt")), dialog->ReportText());
  EXPECT_FALSE(std::filesystem::exists(dir_ / "plain.png"));

  dialog->PictureChoice()->setChecked(true);
  EXPECT_TRUE(dialog->ReportText().contains(QStringLiteral("Picture: game window, 4 x 3 pixels")));
  // The picture's name is derived from the report's: with.txt puts with.png beside it.
  ASSERT_TRUE(dialog->SaveTo(QString::fromStdString((dir_ / "with.txt").string())));
  EXPECT_EQ(QImage(QString::fromStdString((dir_ / "with.png").string())).size(), QSize(4, 3));
}

TEST_F(BugReportDialogTest, SaveButtonKeepsTheWindowOpenWhenTheFileCannotBeWritten) {
  auto dialog = Make();
  // The folder is missing, so the file cannot be created whatever rights the test runs with.
  const QString bad = QString::fromStdString((dir_ / "no-such-folder" / "r.txt").string());
  dialog->SetSavePicker([&](QWidget*, const QString&) { return std::optional<QString>(bad); });
  dialog->SaveButton()->click();
  // A failed save must not accept the dialog. The second half of the test then saves from the same
  // window, as a user would after picking another place.
  EXPECT_NE(dialog->result(), QDialog::Accepted);
  EXPECT_TRUE(dialog->Message().contains(QStringLiteral("could not be saved"))) << dialog->Message().toStdString();

  const QString good = QString::fromStdString((dir_ / "r.txt").string());
  dialog->SetSavePicker([&](QWidget*, const QString&) { return std::optional<QString>(good); });
  dialog->SaveButton()->click();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(BugReportDialogTest, MailOpensANewMessageWithTheReport) {
  auto dialog = Make();
  std::vector<QUrl> opened;
  // Plays the part of the mail program. The opener captures it by reference, so changing it below
  // changes the answer to the second click.
  bool mailerThere = false;
  dialog->SetUrlOpener([&](const QUrl& url) {
    opened.push_back(url);
    return mailerThere;
  });
  dialog->MailButton()->click();  // no mail program
  EXPECT_NE(dialog->result(), QDialog::Accepted);
  EXPECT_TRUE(dialog->Message().contains(QStringLiteral("No mail program")));

  mailerThere = true;
  dialog->MailButton()->click();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  // The failed try reached the opener too, so two URLs are recorded and the accepted mail is the
  // last one.
  ASSERT_EQ(opened.size(), 2u);
  const QUrl& mail = opened.back();
  EXPECT_EQ(mail.scheme(), "mailto");
  EXPECT_EQ(mail.path(), "support@vexle.com");
  const QUrlQuery query(mail);
  EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), dialog->ReportText());
}

// The mail the dialog opens when the user presses Mail, a mail program
// being there.
QUrl MailFrom(BugReportDialog& dialog) {
  // Stays empty when the dialog never calls the opener, and the callers' checks then fail on it.
  QUrl mail;
  dialog.SetUrlOpener([&](const QUrl& url) {
    mail = url;
    return true;
  });
  dialog.MailButton()->click();
  return mail;
}

QString Preview(const BugReportDialog& dialog) { return dialog.findChildren<QPlainTextEdit*>().last()->toPlainText(); }

TEST_F(BugReportDialogTest, MailBodyIsThePreviewWordForWordWhateverTheDescription) {
  // These texts hold characters with a meaning of their own in a URL: & and = could start a new
  // field, # a fragment, + may be read as a space and %41 as the letter A. The others try line
  // ends, shell characters, letters outside ASCII and sheer length: each of the 20000 percent
  // signs has to be written as %25, which makes 60000 characters.
  const QString cases[] = {
      QStringLiteral("a b & c=d; e?f #g %41 +h"),
      QStringLiteral("line one\nline two\r\n\tthird & &body=forged&to=x@example.com"),
      QStringLiteral("quotes \" ' ` $(rm -rf ~) ../../etc/passwd"),
      QString::fromUtf8("caf\u00e9 \u017c\u00f3\u0142w \u6f22\u5b57 \U0001F642"),
      QString(20000, u'%'),
  };
  for (const QString& description : cases) {
    auto dialog = Make();
    dialog->Description()->setPlainText(description);
    const QUrl mail = MailFrom(*dialog);
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(mail.isValid()) << mail.errorString().toStdString();
    EXPECT_EQ(mail.scheme(), "mailto");
    EXPECT_EQ(mail.path(), "support@vexle.com");
    // A # left as it is would end the body there and turn the rest into a fragment.
    EXPECT_FALSE(mail.hasFragment());
    const QUrlQuery query(mail);
    const auto items = query.queryItems(QUrl::FullyDecoded);
    // Exactly subject and body. The second text contains "&body=forged&to=...", which has to stay
    // part of the body and add no items of its own.
    ASSERT_EQ(items.size(), 2) << mail.toString().left(300).toStdString();
    EXPECT_EQ(items[0].first, "subject");
    EXPECT_EQ(items[0].second, "Vexle Zindy bug report");
    EXPECT_EQ(items[1].first, "body");
    // The body is compared with the preview and not with the description, since the text box may
    // change line ends such as \r\n when the text is set.
    EXPECT_EQ(items[1].second.toStdString(), Preview(*dialog).toStdString()) << description.left(80).toStdString();
    EXPECT_TRUE(Preview(*dialog).startsWith(items[0].second));
  }
}

TEST_F(BugReportDialogTest, MailWithAPictureWritesOnlyThePictureAndTellsNoPath) {
  auto dialog = Make();
  QImage picture(5, 2, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  dialog->SetPicture(picture);
  dialog->PictureChoice()->setChecked(true);
  const QString chosen = QString::fromStdString((dir_ / "game-window.png").string());
  // With a picture chosen, Mail uses the save picker as well, here to learn where the picture
  // goes.
  dialog->SetSavePicker([&](QWidget*, const QString&) { return std::optional<QString>(chosen); });
  const QUrl mail = MailFrom(*dialog);

  ASSERT_EQ(dialog->result(), QDialog::Accepted);
  // The report travels in the mail, so no text file may appear beside the picture.
  EXPECT_EQ(test::EntryNames(dir_.Path()), std::set<std::string>{"game-window.png"});
  EXPECT_EQ(QImage(chosen).size(), QSize(5, 2));
  const QString body = QUrlQuery(mail).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
  EXPECT_EQ(body.toStdString(), Preview(*dialog).toStdString());
  EXPECT_TRUE(body.contains(QStringLiteral("Picture: game window, 5 x 2 pixels")));
  // The mail leaves the machine, so it must not tell where on the disk the picture was saved.
  EXPECT_FALSE(body.contains(QString::fromStdString(dir_.Path().string())));
}

TEST_F(BugReportDialogTest, SaveWritesTheReportAndPictureOnlyAndNeverReplacesAnotherFile) {
  QImage picture(4, 3, QImage::Format_RGB32);
  picture.fill(Qt::red);
  struct Case {
    const char* name;
    const char* reportName;
    std::vector<std::string> before;  // files there already, each holding "keep"
    bool saved;
    std::set<std::string> after;
  };
  // The picture always goes to r.png here. In the third row a file of that name is there already
  // and was not offered for replacing, so nothing may be written, not even r.txt. In the last row
  // the report itself is called r.png, and the two would collide. The second row differs because
  // the user picked the existing r.txt by name.
  const Case cases[] = {
      {"beside the report", "r.txt", {}, true, {"r.png", "r.txt"}},
      {"report replaced when asked", "r.txt", {"r.txt"}, true, {"r.png", "r.txt"}},
      {"picture would replace a file", "r.txt", {"r.png"}, false, {"r.png"}},
      {"picture would replace the report", "r.png", {}, false, {}},
  };
  for (const Case& c : cases) {
    // Each row gets a folder of its own, so files left by one cannot change the outcome of the
    // next.
    TempDir folder;
    for (const std::string& f : c.before) WriteFile(folder / f, "keep");
    auto dialog = Make();
    dialog->SetPicture(picture);
    dialog->PictureChoice()->setChecked(true);
    EXPECT_EQ(dialog->SaveTo(QString::fromStdString((folder / c.reportName).string())), c.saved) << c.name;
    EXPECT_EQ(test::EntryNames(folder.Path()), c.after) << c.name;
    if (c.saved) {
      EXPECT_EQ(ReadFile(folder / c.reportName), Preview(*dialog).toStdString()) << c.name;
      EXPECT_EQ(QImage(QString::fromStdString((folder / "r.png").string())).size(), QSize(4, 3)) << c.name;
    } else {
      EXPECT_TRUE(dialog->Message().contains(QStringLiteral("would replace"))) << c.name;
      // A refused save has to leave the old contents alone as well as the list of names.
      for (const std::string& f : c.before) EXPECT_EQ(ReadFile(folder / f), "keep") << c.name;
    }
  }
}

TEST(SupportPagesTest, EachFunctionOpensItsPage) {
  App();
  std::vector<QUrl> opened;
  // The opener is set for the whole program and not for one object, so it takes effect for the
  // three calls below.
  SetSupportUrlOpener([&](const QUrl& url) {
    opened.push_back(url);
    return true;
  });
  RequestAFeature();
  Forum();
  HelpFile();
  // Reset before the checks: a failing ASSERT leaves the test at once, and the opener would then
  // still refer to the local vector.
  SetSupportUrlOpener(nullptr);

  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[0], QUrl("https://www.vexle.com/support/feature-request"));
  EXPECT_EQ(opened[1], QUrl("https://www.vexle.com"));
  // The manual is installed next to the test programs.
  EXPECT_TRUE(opened[2].isLocalFile());
  EXPECT_TRUE(opened[2].toLocalFile().endsWith(QStringLiteral("/docs/manual.html")));
  // The path alone is not enough; this fails when the manual was not put in place.
  EXPECT_TRUE(std::filesystem::exists(opened[2].toLocalFile().toStdString()));
}

// Started by the test below in a child process on its private X server.
TEST(BugReportWindowChild, DISABLED_ShowOnX11) {
  // This must be the first call of App in the process, or the off-screen platform would already be
  // chosen. The DISABLED_ prefix keeps the test out of ordinary runs.
  App("xcb");
  BugReport("hlpmenu", 0, "");
}

std::string Property(xcb_connection_t* conn, xcb_window_t window, xcb_atom_t property) {
  // The length counts units of four bytes, so up to 1024 bytes are read, whatever the property's
  // type. A property that is not set gives an empty string, just like a missing reply.
  const xcb_get_property_cookie_t cookie =
      xcb_get_property(conn, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
  xcb_get_property_reply_t* reply = xcb_get_property_reply(conn, cookie, nullptr);
  if (!reply) return {};
  // The length is passed because the value is not zero-terminated, and WM_CLASS has zero bytes
  // inside it.
  const std::string value(static_cast<const char*>(xcb_get_property_value(reply)),
                          static_cast<size_t>(xcb_get_property_value_length(reply)));
  std::free(reply);
  return value;
}

bool IsViewable(xcb_connection_t* conn, xcb_window_t window) {
  xcb_get_window_attributes_reply_t* reply =
      xcb_get_window_attributes_reply(conn, xcb_get_window_attributes(conn, window), nullptr);
  // A window can vanish between the listing and this question. The reply is then null and counts
  // as not viewable, and free accepts null.
  const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
  std::free(reply);
  return viewable;
}

TEST(BugReportWindowTest, X11ClassIsLibBRDlg) {
  std::string error;
  // The default options start no window manager, so no frame is put around the dialog and it stays
  // a direct child of the root, where the search below looks.
  auto server = XServer::Start({}, &error);
  ASSERT_NE(server, nullptr) << error;
  auto child =
      server->Launch({std::filesystem::read_symlink("/proc/self/exe").string(), "--gtest_also_run_disabled_tests",
                      "--gtest_filter=BugReportWindowChild.DISABLED_ShowOnX11"},
                     "bugreport-child.log");
  ASSERT_NE(child, nullptr);

  xcb_connection_t* conn = server->Connection();
  const xcb_atom_t netName = server->Atom("_NET_WM_NAME");
  std::string windowClass;
  const bool found = WaitUntil(
      [&] {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(conn, xcb_query_tree(conn, server->Root()), nullptr);
        if (!tree) return false;
        const xcb_window_t* kids = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
          // The class a window manager goes by is the one it has when it is
          // shown; Qt names a window after the program while creating it.
          if (!IsViewable(conn, kids[i])) continue;
          // The title may be in the UTF-8 property or in the older WM_NAME, so either one will do.
          if (Property(conn, kids[i], netName) == "Send Bug Report" ||
              Property(conn, kids[i], XCB_ATOM_WM_NAME) == "Send Bug Report") {
            windowClass = Property(conn, kids[i], XCB_ATOM_WM_CLASS);
          }
        }
        std::free(tree);
        // While the class is empty the wait goes on, so a window seen before its class is set gets
        // looked at again.
        return !windowClass.empty();
      },
      20000);
  ASSERT_TRUE(found) << "no \"Send Bug Report\" window appeared; the child said:\n"
                     << ReadFile(server->Folder() / "bugreport-child.log");
  // WM_CLASS holds two zero-terminated strings, the instance and the class: 8 + 1 + 8 + 1 = 18
  // bytes. Without the explicit length the expected string would end at the first zero.
  EXPECT_EQ(windowClass, std::string("libBRDlg\0libBRDlg\0", 18));
}

}  // namespace
}  // namespace vz::test
