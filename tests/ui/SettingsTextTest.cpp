// The settings values that name files (SoundFile:, Dictionary:) are shown
// and stored by one rule in every dialog: a value in UTF-8 or in code page
// 1252 shows as the name it spells, and one the user did not change is
// written back byte for byte, so it still names the same file.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <string>
#include <vector>

#include "app/ui/DictionaryEditorDialog.h"
#include "app/ui/ProgramOptionsDialog.h"
#include "engine/DictionaryStore.h"
#include "platform/CConfig.h"
#include "tests/support/TempDir.h"
#include "tests/ui/UiTestApp.h"

namespace vz::test {
namespace {

struct NameCase {
  const char* name;
  std::string bytes;  // as the settings file holds them
  QString shown;
};

// clang-format off
const NameCase kNames[] = {
    {"UTF-8", "Kl\xC3\xA4nge.wav", QString::fromUtf8("Klänge.wav")},
    {"code page 1252", "Kl\xE4nge.wav", QString::fromUtf8("Klänge.wav")},
    {"code page 1252 beyond Latin-1", "\x80uro \x8A.wav", QString::fromUtf8("€uro Š.wav")},
    {"a byte code page 1252 lacks", "a\x81" "b.wav", QStringLiteral("a?b.wav")},
    {"ASCII", "ding.wav", QStringLiteral("ding.wav")},
};
// clang-format on

class SettingsTextTest : public ::testing::Test {
 protected:
  void SetUp() override { UiApp(); }
  std::filesystem::path Ini() const { return dir_ / "Karvo.ini"; }

  TempDir dir_;
};

TEST_F(SettingsTextTest, OptionsShowTheSoundFileAndKeepItsBytesWhenUntouched) {
  for (const NameCase& c : kNames) {
    SCOPED_TRACE(c.name);
    Settings settings;
    settings.PlaySoundOnStart2 = true;
    settings.SoundFile = c.bytes;
    CProgramOptions dialog(settings, CConfig(Ini()));
    std::vector<std::string> played;
    dialog.SetSoundPlayer([&](const std::string& file) { played.push_back(file); });
    EXPECT_EQ(qobject_cast<QLineEdit*>(dialog.Control(CProgramOptions::kSoundFile))->text(), c.shown);
    qobject_cast<QPushButton*>(dialog.Control(CProgramOptions::kTest))->click();
    EXPECT_EQ(played, std::vector<std::string>{c.bytes}) << "Test plays the file the setting names";
    qobject_cast<QPushButton*>(dialog.Control(CProgramOptions::kOk))->click();
    EXPECT_EQ(CConfig(Ini()).GetString("SOUND", "SoundFile:", ""), c.bytes);
  }
}

TEST_F(SettingsTextTest, ANameTheUserTypesIsStoredInUtf8) {
  Settings settings;
  settings.PlaySoundOnStart2 = true;
  settings.SoundFile = "Kl\xE4nge.wav";
  CProgramOptions dialog(settings, CConfig(Ini()));
  qobject_cast<QLineEdit*>(dialog.Control(CProgramOptions::kSoundFile))->setText(QString::fromUtf8("Glöckchen.wav"));
  qobject_cast<QPushButton*>(dialog.Control(CProgramOptions::kOk))->click();
  EXPECT_EQ(CConfig(Ini()).GetString("SOUND", "SoundFile:", ""),
            "Gl\xC3\xB6"
            "ckchen.wav");
}

TEST_F(SettingsTextTest, DictionaryEditorShowsTheDictionaryByTheSameRule) {
  for (const NameCase& c : kNames) {
    SCOPED_TRACE(c.name);
    Settings settings;
    settings.Dictionary = (dir_ / c.bytes).string();
    DictionaryStore store(&settings);
    DictionaryEditorDialog editor(store, settings, CConfig(Ini()), nullptr);
    const QString expected = QString::fromStdString(dir_.Path().string()) + "/" + c.shown;
    EXPECT_EQ(qobject_cast<QLabel*>(editor.Control(DictionaryEditorDialog::kPath))->text(), expected);
  }
}

}  // namespace
}  // namespace vz::test
