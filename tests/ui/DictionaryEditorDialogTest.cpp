#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

#include <string>

#include "app/ui/AnsiText.h"
#include "app/ui/DictionaryEditorDialog.h"
#include "app/ui/StripButton.h"
#include "platform/CConfig.h"
#include "tests/support/DictionaryFolder.h"
#include "tests/support/TempDir.h"
#include "tests/ui/EditorTestEvents.h"
#include "tests/ui/UiTestApp.h"

namespace vz::test {
namespace {

// The editor window over a dictionary in a private folder, shown off screen
// so that the word box can take the keyboard focus.
class DictionaryEditorDialogTest : public ::testing::Test, protected DictionaryFolder {
 protected:
  void SetUp() override { UiApp(); }

  DictionaryEditorDialog& Open(const std::string& words) {
    WriteFile(DictPath(), words);
    store_.LoadDictionary();
    dialog_ = std::make_unique<DictionaryEditorDialog>(store_, settings_, CConfig(IniPath()), [this] { return busy_; });
    dialog_->show();
    dialog_->activateWindow();
    EXPECT_TRUE(ProcessUntil([this] { return dialog_->isActiveWindow(); }));
    Word()->setFocus();
    ProcessUntil([this] { return Word()->hasFocus(); });
    return *dialog_;
  }

  QLineEdit* Word() const { return qobject_cast<QLineEdit*>(dialog_->Control(DictionaryEditorDialog::kWord)); }
  QListWidget* Results() const {
    return qobject_cast<QListWidget*>(dialog_->Control(DictionaryEditorDialog::kResults));
  }
  QAbstractButton* Button(int id) const { return qobject_cast<QAbstractButton*>(dialog_->Control(id)); }
  QStringList Items() const {
    QStringList out;
    for (int i = 0; i < Results()->count(); ++i) out << Results()->item(i)->text();
    return out;
  }

  std::unique_ptr<DictionaryEditorDialog> dialog_;
};

TEST_F(DictionaryEditorDialogTest, TypingSearchesAndTheButtonsEditTheFile) {
  Open("cat\r\nCab\r\ncar\r\ndog\r\n");
  EXPECT_EQ(dialog_->StatusText(), "Ready");
  TypeText(Word(), "ca");
  EXPECT_EQ(Items(), (QStringList{"Cab", "car", "cat"}));
  TypeText(Word(), "t");
  EXPECT_EQ(Items(), QStringList{"cat"});
  EXPECT_EQ(Results()->currentRow(), 0);

  Button(DictionaryEditorDialog::kAdd)->click();
  EXPECT_EQ(dialog_->StatusText(), "cat - Already in dictionary");

  Word()->setText("dog");
  Button(DictionaryEditorDialog::kRemove)->click();
  EXPECT_EQ(dialog_->StatusText(), "Removed - dog");
  EXPECT_EQ(ReadFile(DictPath()), "cat\r\nCab\r\ncar\r\n");
  EXPECT_TRUE(Items().isEmpty());

  Word()->setText("Cow");
  Button(DictionaryEditorDialog::kAdd)->click();
  EXPECT_EQ(dialog_->StatusText(), "Added - Cow");
  EXPECT_EQ(ReadFile(DictPath()), "cat\r\nCab\r\ncar\r\nCow\r\n");
}

TEST_F(DictionaryEditorDialogTest, ClickingAResultSelectsItForRemoval) {
  Open("cat\r\ncar\r\n");
  TypeText(Word(), "ca");
  Button(DictionaryEditorDialog::kRemove)->click();
  EXPECT_EQ(dialog_->StatusText(), "Select a word to remove");
  // The sorted list is car, cat, so row 1 is cat, the first word in the file.
  Results()->setCurrentRow(1);
  Button(DictionaryEditorDialog::kRemove)->click();
  EXPECT_EQ(dialog_->StatusText(), "Removed - cat");
  EXPECT_EQ(Items(), QStringList{"car"});
}

TEST_F(DictionaryEditorDialogTest, WordsOutsideAsciiKeepTheirDictionaryBytes) {
  // In Windows-1252 the byte E9 is é and 8A is Š. The literal is split because \x takes every hex
  // digit that follows, and the a of "ah" would become part of the number.
  Open(
      "caf\xE9\r\n\x8A"
      "ah\r\n");
  TypeText(Word(), "caf");
  EXPECT_EQ(Items(), QStringList{QString::fromUtf8("café")});
  Word()->setText(QString::fromUtf8("šah"));
  // The small š finds the capital Š, so ignoring case works outside ASCII too.
  EXPECT_EQ(Items(), QStringList{QString::fromUtf8("Šah")});
  // The euro sign has the byte 80 in this code page. The other character has none and becomes a
  // question mark.
  EXPECT_EQ(ToAnsi(QString::fromUtf8("€\u4e00")), "\x80?");
}

TEST_F(DictionaryEditorDialogTest, Utf8DictionaryIsEditedInUtf8) {
  Open(
      "\xC3\xA9"
      "clair\r\n\xC3\x89"
      "cole\r\ncat\r\n");
  TypeText(Word(), QString::fromUtf8("éc"));
  EXPECT_EQ(Items(), (QStringList{QString::fromUtf8("éclair"), QString::fromUtf8("École")}));
  Results()->setCurrentRow(0);
  Button(DictionaryEditorDialog::kRemove)->click();
  EXPECT_EQ(dialog_->StatusText(), QString::fromUtf8("Removed - éclair"));
  EXPECT_EQ(ReadFile(DictPath()),
            "\xC3\x89"
            "cole\r\ncat\r\n");

  Word()->setText(QString::fromUtf8("élève"));
  Button(DictionaryEditorDialog::kAdd)->click();
  EXPECT_EQ(dialog_->StatusText(), QString::fromUtf8("Added - élève"));
  EXPECT_EQ(ReadFile(DictPath()),
            "\xC3\x89"
            "cole\r\ncat\r\n\xC3\xA9l\xC3\xA8ve\r\n");
}

TEST_F(DictionaryEditorDialogTest, ChoosingAFileShowsItAndClearsTheSearch) {
  Open("cat\r\n");
  const QString other = QString::fromStdString((dir_ / "other.dat").string());
  dialog_->SetFilePicker([&](QWidget*) { return std::optional<QString>(other); });
  TypeText(Word(), "cat");
  Button(DictionaryEditorDialog::kChooseFile)->click();
  EXPECT_EQ(qobject_cast<QLabel*>(dialog_->Control(DictionaryEditorDialog::kPath))->text(), other);
  EXPECT_TRUE(Word()->text().isEmpty());
  EXPECT_TRUE(Items().isEmpty());
  EXPECT_EQ(dialog_->StatusText(), "Ready");
  EXPECT_EQ(CConfig(IniPath()).GetString("GENERAL", "Dictionary:", ""), other.toStdString());
  EXPECT_FALSE(store_.dictionaryLoaded.load());

  // The new file does not exist: the next load marks it missing, and the
  // next mouse move says so.
  EXPECT_FALSE(store_.LoadDictionary());
  QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(Results()->viewport(), &move);
  EXPECT_EQ(dialog_->StatusText(), "Dictionary missing");
}

TEST_F(DictionaryEditorDialogTest, PictureButtonsShowHoverAndPressedFrames) {
  Open("cat\r\n");
  auto* add = qobject_cast<StripButton*>(Button(DictionaryEditorDialog::kAdd));
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->CurrentFrame(), StripButton::kNormal);
  QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
  QApplication::sendEvent(add, &enter);
  EXPECT_EQ(add->CurrentFrame(), StripButton::kHover);
  // The pointer is still over the button here, so the pressed frame has to win over the hover
  // frame.
  add->setDown(true);
  EXPECT_EQ(add->CurrentFrame(), StripButton::kPressed);
  add->setDown(false);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(add, &leave);
  EXPECT_EQ(add->CurrentFrame(), StripButton::kNormal);
}

}  // namespace
}  // namespace vz::test
