// Writes that fail because the disk is full or the folder turned read-only
// are shown to the user where the change was made, and the old files stay
// as they were.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <memory>
#include <string>
#include <vector>

#include "app/ui/CBaseTemplateDlg.h"
#include "app/ui/ProgramOptionsDialog.h"
#include "app/ui/contextList.h"
#include "engine/DictionaryEditor.h"
#include "platform/CConfig.h"
#include "tests/support/FakeDesktopFixture.h"
#include "tests/support/FaultyFolder.h"
#include "tests/ui/UiTestApp.h"

namespace vz::test {
namespace {

constexpr const char* kWords = "ate\r\neat\r\ntea\r\n";

// Only faults that can be staged inside this process: Qt does not survive a fork.
class SaveFaultShownTest : public FakeDesktopFixture, public ::testing::WithParamInterface<FolderFault> {
 protected:
  void SetUp() override {
    UiApp();
    if (!folder_.SkipReason().empty()) GTEST_SKIP() << folder_.SkipReason();
  }

  // Runs `act` under the fault; false (after marking the test skipped or
  // failed) when the fault could not be staged.
  bool UnderFault(const std::function<void()>& act) {
    const std::optional<std::string> done = folder_.Run([&] {
      act();
      return std::string("done");
    });
    if (!done) ADD_FAILURE() << "the fault could not be staged: " << folder_.SkipReason();
    return done.has_value();
  }

  std::filesystem::path Ini() const { return folder_ / "Karvo.ini"; }
  std::filesystem::path Dict() const { return folder_ / "words.dat"; }

  std::unique_ptr<CBaseTemplateDlg> OpenMainWindow() {
    WriteFile(Dict(), kWords);
    WriteFile(Ini(), "[GENERAL]\r\nDictionary:=" + Dict().string() + "\r\n");
    DialogOptions options;
    options.settingsFile = Ini();
    options.settings = &settings_;
    options.playStartupSound = false;
    auto d = std::make_unique<CBaseTemplateDlg>(options);
    EXPECT_TRUE(d->Store().LoadDictionary());
    for (const char* w : {"ate", "eat", "tea"}) d->WordList()->Insert(-1, w);
    return d;
  }

  FaultyFolder folder_{GetParam()};
  Settings settings_;
};

TEST_P(SaveFaultShownTest, OptionsStayOpenSayingSoAndOkWorksOnceTheDiskDoes) {
  const std::string before = "[SPEED]\r\nPlaySpeed:=2\r\n";
  WriteFile(Ini(), before);
  CProgramOptions dialog(settings_, CConfig(Ini()));
  qobject_cast<QSlider*>(dialog.Control(CProgramOptions::kPlaySpeed))->setValue(9);
  auto* ok = qobject_cast<QPushButton*>(dialog.Control(CProgramOptions::kOk));

  ASSERT_TRUE(UnderFault([&] { ok->click(); }));
  EXPECT_NE(dialog.result(), QDialog::Accepted) << "the caller would reload the old values";
  // The message names the file and the reason.
  EXPECT_TRUE(dialog.SaveError().startsWith(QStringLiteral("Options not saved - Karvo.ini: ")))
      << dialog.SaveError().toStdString();
  EXPECT_NE(dialog.SaveError(), QStringLiteral("Options not saved - Karvo.ini: cannot be written"));
  EXPECT_EQ(ReadFile(Ini()), before);

  ok->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.SaveError(), "");
  EXPECT_EQ(CConfig(Ini()).GetInt("SPEED", "PlaySpeed:", 0), 9);
}

TEST_P(SaveFaultShownTest, RemoveFromDictionaryKeepsTheWordAndSaysSoInTheStatusLine) {
  auto d = OpenMainWindow();
  d->WordList()->Select(1);

  ASSERT_TRUE(UnderFault([&] { d->OnRemoveWord(); }));
  EXPECT_EQ(ReadFile(Dict()), kWords);
  EXPECT_EQ(d->WordList()->Count(), 3) << "the word is still in the dictionary, so still listed";
  EXPECT_FALSE(d->Store().dictionaryLoaded.load()) << "memory must be reloaded from the file";
  const std::string notice = d->StatusText(0).toStdString();
  EXPECT_TRUE(notice.starts_with("Not saved: words.dat: ")) << notice;
  EXPECT_NE(notice, "Not saved: words.dat: cannot be written") << "a reason is given";

  // The watch tick does not wipe the notice at once, only after a while.
  d->Cycle().OnTimer(kTimerWatch);
  EXPECT_EQ(d->StatusText(0).toStdString(), notice);
  desktop.AdvanceTime(BotCycle::kNoticeMs);
  d->Cycle().OnTimer(kTimerWatch);
  EXPECT_NE(d->StatusText(0).toStdString(), notice);
}

TEST_P(SaveFaultShownTest, ListOrderButtonSaysTheOrderWasNotSaved) {
  auto d = OpenMainWindow();
  const std::string before = ReadFile(Ini());
  ASSERT_TRUE(UnderFault([&] { d->OnRandom(); }));
  EXPECT_EQ(ReadFile(Ini()), before);
  const std::string notice = d->StatusText(0).toStdString();
  EXPECT_TRUE(notice.starts_with("Not saved: Karvo.ini: ")) << notice;
  EXPECT_NE(notice, "Not saved: Karvo.ini: cannot be written") << "a reason is given";
  EXPECT_TRUE(settings_.RandList) << "the order still applies until the program ends";
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveFaultShownTest, ::testing::Values(FolderFault::kDiskFull, FolderFault::kReadOnly),
                         [](const auto& info) { return FaultName(info.param); });

}  // namespace
}  // namespace vz::test
