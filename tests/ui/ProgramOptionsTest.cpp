/*
 * Exercises the options dialog through its controls, over a Settings object in memory and a
 * settings file in a temporary folder. A test sets the values it needs and then calls Open, which
 * builds the dialog from them; after that it works the widgets, looked up by control id. What the
 * user would see is read from the widgets, and what was stored is read from the file afresh. The
 * last test leaves the fixture's dialog aside and types names into the sound file chooser.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/ProgramOptionsDialog.h"
#include "platform/CConfig.h"
#include "platform/Settings.h"
#include "tests/support/TempDir.h"
#include "tests/ui/UiTestApp.h"

namespace vz::test {
namespace {

// The options dialog over in-memory settings, writing to a private file.
class ProgramOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override { UiApp(); }

  // Values in settings_ must be set before this call, and the helpers below need it to have run,
  // since they go through dialog_. A second call destroys the first dialog, and with it the
  // widgets a test may still point to.
  CProgramOptions& Open() {
    dialog_ = std::make_unique<CProgramOptions>(settings_, CConfig(Ini()));
    return *dialog_;
  }
  std::filesystem::path Ini() const { return dir_ / "Karvo.ini"; }

  template <class T>
  T* Get(int id) const {
    // qobject_cast gives null when the control is not a T, so an id has to be paired with its real
    // widget type.
    return qobject_cast<T*>(dialog_->Control(id));
  }
  QCheckBox* Check(int id) const { return Get<QCheckBox>(id); }
  QComboBox* PlayTime() const { return Get<QComboBox>(CProgramOptions::kPlayTime); }
  QSlider* Speed() const { return Get<QSlider>(CProgramOptions::kPlaySpeed); }
  QString SpeedTitle() const { return Get<QGroupBox>(CProgramOptions::kGroupSpeed)->title(); }
  // True when all three are enabled. Its negation would also hold with two of them still on, so
  // the disabled state is checked with AnySoundControlEnabled instead.
  bool SoundControlsEnabled() const {
    return dialog_->Control(CProgramOptions::kSoundFile)->isEnabled() &&
           dialog_->Control(CProgramOptions::kBrowse)->isEnabled() &&
           dialog_->Control(CProgramOptions::kTest)->isEnabled();
  }
  bool AnySoundControlEnabled() const {
    return dialog_->Control(CProgramOptions::kSoundFile)->isEnabled() ||
           dialog_->Control(CProgramOptions::kBrowse)->isEnabled() ||
           dialog_->Control(CProgramOptions::kTest)->isEnabled();
  }

  // New for each test, so no settings file exists until the dialog writes one; the "writes
  // nothing" tests rely on that.
  TempDir dir_;
  Settings settings_;
  std::unique_ptr<CProgramOptions> dialog_;
};

TEST_F(ProgramOptionsTest, ShowsTheSettingsInMemory) {
  settings_.AlwaysOnTop = false;
  settings_.MinimizeToTray = true;
  settings_.PlayTime = 3;
  settings_.PlaySpeed = 7;
  settings_.SoundFile = "ding.wav";
  settings_.goldwordsonly = true;
  Open();
  EXPECT_FALSE(Check(CProgramOptions::kAlwaysOnTop)->isChecked());
  EXPECT_TRUE(Check(CProgramOptions::kMinimizeToTray)->isChecked());
  // Not set above, so this tick comes from the default in Settings.
  EXPECT_TRUE(Check(CProgramOptions::kAlwaysHint)->isChecked());
  EXPECT_TRUE(Check(CProgramOptions::kGoldWordsOnly)->isChecked());
  // PlayTime is an index into this list: 3 is the fourth entry, and 6, the last of seven, is
  // "Never Stop".
  EXPECT_EQ(PlayTime()->currentText(), "8 hour");
  EXPECT_EQ(PlayTime()->count(), 7);
  EXPECT_EQ(PlayTime()->itemText(6), "Never Stop");
  EXPECT_EQ(Speed()->value(), 7);
  EXPECT_EQ(SpeedTitle(), "Play Speed        7  ");
  EXPECT_EQ(Get<QLineEdit>(CProgramOptions::kSoundFile)->text(), "ding.wav");
}

TEST_F(ProgramOptionsTest, PlayAgainAndPlayTimeFollowEachOther) {
  settings_.PlayTime = 2;
  Open();
  QCheckBox* again = Check(CProgramOptions::kAlwaysPlayAgain);
  ASSERT_TRUE(again->isChecked());
  ASSERT_TRUE(PlayTime()->isEnabled());

  again->click();  // unticked: never stop, list off
  EXPECT_EQ(PlayTime()->currentText(), "Never Stop");
  EXPECT_FALSE(PlayTime()->isEnabled());

  again->click();  // ticked again: list on, selection kept
  EXPECT_TRUE(PlayTime()->isEnabled());
  EXPECT_EQ(PlayTime()->currentText(), "Never Stop");

  // Unticked once more, so that picking a time has to tick the box by itself.
  again->click();
  PlayTime()->setCurrentIndex(1);
  // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the signal
  // is emitted by hand.
  emit PlayTime()->activated(1);  // the user picks "2 hour"
  EXPECT_TRUE(again->isChecked());
  EXPECT_TRUE(PlayTime()->isEnabled());
  EXPECT_EQ(PlayTime()->currentText(), "2 hour");
}

TEST_F(ProgramOptionsTest, SoundControlsFollowPlaySoundOnStartup) {
  settings_.PlaySoundOnStart2 = true;
  Open();
  EXPECT_TRUE(SoundControlsEnabled());
  Check(CProgramOptions::kPlaySoundOnStart)->click();
  EXPECT_FALSE(AnySoundControlEnabled());
  Check(CProgramOptions::kPlaySoundOnStart)->click();
  EXPECT_TRUE(SoundControlsEnabled());

  // The box is on at this point, so Default really has to turn it off, and the three sound
  // controls must follow without a click on the box.
  Get<QPushButton>(CProgramOptions::kDefault)->click();
  EXPECT_FALSE(Check(CProgramOptions::kPlaySoundOnStart)->isChecked());
  EXPECT_FALSE(AnySoundControlEnabled());
}

TEST_F(ProgramOptionsTest, DefaultResetsTheControlsButWritesNothing) {
  // The two ticks, the speed, the sound file and RemPlayed all start away from what Default gives,
  // so a control it skipped would show.
  settings_.AlwaysHint = false;
  settings_.AlwaysPlayAgain = false;
  settings_.PlayTime = 6;
  settings_.PlaySpeed = 9;
  settings_.SoundFile = "";
  settings_.RemPlayed = true;
  Open();
  // The list is already off when the dialog opens with AlwaysPlayAgain unticked, not just after a
  // click.
  ASSERT_FALSE(PlayTime()->isEnabled());
  Get<QPushButton>(CProgramOptions::kDefault)->click();
  EXPECT_TRUE(Check(CProgramOptions::kAlwaysHint)->isChecked());
  EXPECT_TRUE(Check(CProgramOptions::kAlwaysPlayAgain)->isChecked());
  EXPECT_TRUE(PlayTime()->isEnabled());
  EXPECT_EQ(PlayTime()->currentText(), "Never Stop");
  EXPECT_FALSE(Check(CProgramOptions::kRemPlayed)->isChecked());
  EXPECT_EQ(Speed()->value(), 2);
  EXPECT_EQ(SpeedTitle(), "Play Speed        2  ");
  EXPECT_EQ(Get<QLineEdit>(CProgramOptions::kSoundFile)->text(), "Karvo.wav");
  EXPECT_FALSE(std::filesystem::exists(Ini()));
}

TEST_F(ProgramOptionsTest, SliderEndsShowInTheCaption) {
  struct Case {
    int position;
    const char* caption;
  };
  // 0 and 11 lie outside the slider's range and are clamped to 1 and 10. The cases alternate
  // between the two ends, so a caption left over from the case before cannot pass.
  const Case cases[] = {{1, "Play Speed        1  "},
                        {10, "Play Speed        10  "},
                        {0, "Play Speed        1  "},
                        {11, "Play Speed        10  "}};
  Open();
  for (const Case& c : cases) {
    Speed()->setValue(c.position);
    EXPECT_EQ(SpeedTitle(), c.caption) << c.position;
  }
}

TEST_F(ProgramOptionsTest, SpeedOutsideTheRangeShowsAndBecomesTwo) {
  settings_.PlaySpeed = 0;
  Open();
  // Zero is not moved to the nearest end, 1, as the slider alone would do. It becomes 2, the speed
  // Default also gives, and the value in memory is corrected with it.
  EXPECT_EQ(Speed()->value(), 2);
  EXPECT_EQ(settings_.PlaySpeed, 2);
}

TEST_F(ProgramOptionsTest, OkWritesEveryKeyAndTheyLoadBack) {
  settings_.PlaySoundOnStart2 = true;
  settings_.SoundFile = "ding.wav";
  settings_.PlayTime = 4;
  Open();
  Check(CProgramOptions::kAlwaysOnTop)->click();
  Check(CProgramOptions::kNewGameVsRelist)->click();
  // An emptied field must be stored as an empty value, not dropped or replaced by the old name.
  Get<QLineEdit>(CProgramOptions::kSoundFile)->clear();
  Speed()->setValue(10);
  Get<QPushButton>(CProgramOptions::kOk)->click();
  EXPECT_EQ(dialog_->result(), QDialog::Accepted);

  const CConfig ini(Ini());
  // The fallbacks "absent" and -9 differ from the expected values, so a missing key cannot pass
  // for a stored one.
  EXPECT_EQ(ini.GetString("SOUND", "SoundFile:", "absent"), "");
  EXPECT_EQ(ini.GetInt("SPEED", "PlaySpeed:", -9), 10);
  EXPECT_EQ(ini.GetInt("AUTO-PLAY", "PlayTime:", -9), 4);
  EXPECT_EQ(ini.GetInt("GENERAL", "AlwaysOnTop:", -9), 0);
  // Unlike the other keys here, this one is all lower case and has no colon at the end.
  EXPECT_EQ(ini.GetInt("GAME", "newgamevsrelist", -9), 1);
  EXPECT_EQ(ini.GetInt("AUTO-PLAY", "RemPlayed:", -9), 0);

  // Loading into a new object catches a key that is written under one name and read under another.
  Settings loaded;
  LoadSettingsFrom(Ini().string(), loaded);
  EXPECT_TRUE(loaded.PlaySoundOnStart2);
  EXPECT_EQ(loaded.SoundFile, "");  // so no start-up sound is played
  EXPECT_FALSE(loaded.AlwaysOnTop);
  EXPECT_TRUE(loaded.AlwaysHint);
  EXPECT_EQ(loaded.PlaySpeed, 10);
}

TEST_F(ProgramOptionsTest, UnknownPlayTimeShowsNoSelectionAndWritesMinusOne) {
  // The list ends at index 6, so 9 matches no entry.
  settings_.PlayTime = 9;
  Open();
  EXPECT_EQ(PlayTime()->currentIndex(), -1);
  dialog_->accept();
  // The fallback is 0 because -1 is the value expected: with -1 as fallback, a missing key would
  // pass.
  EXPECT_EQ(CConfig(Ini()).GetInt("AUTO-PLAY", "PlayTime:", 0), -1);
}

TEST_F(ProgramOptionsTest, CancelWritesNothing) {
  Open();
  // Changed first, so that there is something for Cancel to throw away.
  Check(CProgramOptions::kAlwaysHint)->click();
  Get<QPushButton>(CProgramOptions::kCancel)->click();
  EXPECT_EQ(dialog_->result(), QDialog::Rejected);
  EXPECT_FALSE(std::filesystem::exists(Ini()));
  EXPECT_TRUE(settings_.AlwaysHint);
}

TEST_F(ProgramOptionsTest, BrowseAndTestUseTheSoundFileField) {
  // With the start-up sound off, Browse and Test are disabled and click() would do nothing.
  settings_.PlaySoundOnStart2 = true;
  Open();
  std::vector<std::string> played;
  std::optional<QString> choice = QStringLiteral("/music/bell.wav");
  // Both lambdas refer to locals of this test while dialog_ outlives them, so neither button may
  // be clicked after the test body ends.
  dialog_->SetSoundPlayer([&](const std::string& file) { played.push_back(file); });
  dialog_->SetFilePicker([&](QWidget*) { return choice; });
  auto* field = Get<QLineEdit>(CProgramOptions::kSoundFile);

  Get<QPushButton>(CProgramOptions::kBrowse)->click();
  EXPECT_EQ(field->text(), "/music/bell.wav");
  choice.reset();  // cancelled: the field keeps its text
  Get<QPushButton>(CProgramOptions::kBrowse)->click();
  EXPECT_EQ(field->text(), "/music/bell.wav");

  Get<QPushButton>(CProgramOptions::kTest)->click();
  field->clear();
  Get<QPushButton>(CProgramOptions::kTest)->click();
  // Two clicks on Test but one entry: with the field empty, nothing is played, not even an empty
  // name.
  EXPECT_EQ(played, std::vector<std::string>{"/music/bell.wav"});
}

// The Browse button's own dialog, driven as a user types in it: a pattern is
// no sound file, an existing file is.
TEST_F(ProgramOptionsTest, SoundFileDialogTakesOnlyAnExistingFile) {
  WriteFile(dir_ / "bell.wav", "RIFF");
  struct Case {
    const char* typed;
    std::optional<std::filesystem::path> chosen;
  } cases[] = {
      {"*.wav", std::nullopt},
      {"missing.wav", std::nullopt},
      {"bell.wav", dir_ / "bell.wav"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::unique_ptr<QFileDialog> dialog = CProgramOptions::MakeSoundFileDialog(nullptr);
    // A native dialog has no child widgets to find and type into, so Qt's own is needed.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setDirectory(QString::fromStdString(dir_.Path().string()));
    EXPECT_TRUE(dialog->nameFilters().join(' ').contains("(*.wav)")) << dialog->nameFilters().join(' ').toStdString();
    // Whatever the dialog might pop up over itself (a "file not found"
    // message) is dismissed and counts as no choice.
    QTimer dismiss;
    // A message box with its own event loop would hold up the Return key press below, so it has to
    // be closed from a timer.
    QObject::connect(&dismiss, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal != nullptr && modal != dialog.get()) modal->close();
    });
    dismiss.start(20);
    // open() returns at once, unlike exec(), so the test can go on to type.
    dialog->open();
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->clear();
    QTest::keyClicks(name, QString::fromLatin1(c.typed));
    QTest::keyClick(name, Qt::Key_Return);
    QApplication::processEvents();
    if (c.chosen) {
      ASSERT_EQ(dialog->result(), QDialog::Accepted);
      ASSERT_EQ(dialog->selectedFiles().size(), 1);
      EXPECT_EQ(std::filesystem::path(dialog->selectedFiles()[0].toStdString()), *c.chosen);
    } else {
      // A refused name leaves the chooser unaccepted, with the result it had before Return.
      EXPECT_NE(dialog->result(), QDialog::Accepted) << dialog->selectedFiles().join(' ').toStdString();
    }
    dialog->close();
  }
}

}  // namespace
}  // namespace vz::test
