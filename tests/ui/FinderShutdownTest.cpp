#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <condition_variable>
#include <mutex>
#include <memory>
#include <string>
#include <thread>

#include "app/ui/CBaseTemplateDlg.h"
#include "app/ui/contextList.h"
#include "tests/support/FakeDesktopFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/XServer.h"
#include "tests/ui/UiTestApp.h"

namespace vz::test {
namespace {

// Turns a hang into a failure with a message instead of a stuck test run.
class Watchdog {
 public:
  explicit Watchdog(const char* what)
      : thread_([this, what] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (!done_changed_.wait_for(lock, std::chrono::seconds(20), [this] { return done_; })) {
            std::fprintf(stderr, "hung: %s\n", what);
            std::abort();
          }
        }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    done_changed_.notify_all();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_changed_;
  bool done_ = false;
  std::thread thread_;
};

class FinderShutdownTest : public FakeDesktopFixture {
 protected:
  void SetUp() override {
    UiApp();
    // Many words the six tiles spell, so the list is still filling.
    std::string words;
    const std::string letters = "aeinrst";
    for (char a : letters)
      for (char b : letters)
        for (char c : letters)
          for (char e : letters) words += std::string{a, b, c, e} + "\r\n";
    WriteFile(dir_ / "words.dat", words);
    WriteFile(dir_ / "Karvo.ini", "[GENERAL]\nDictionary:=" + (dir_ / "words.dat").string() + "\n");
    DialogOptions options;
    options.settingsFile = dir_ / "Karvo.ini";
    options.settings = &settings_;
    options.dpiSum = 192;
    options.playStartupSound = false;
    dialog_ = std::make_unique<CBaseTemplateDlg>(options);
  }

  // Starts a finder run that fills the list and returns once the finder
  // waits for the UI thread, which is not serving it.
  void FinderWaitsForTheList() {
    Engine& engine = dialog_->WordEngine();
    std::string state = "retain" + std::string(15, '.');
    engine.Decide(state);  // loads the dictionary
    ASSERT_TRUE(engine.WaitForFinder(std::chrono::seconds(10)));
    ASSERT_TRUE(dialog_->Store().dictionaryLoaded.load());
    // The next readings of the same tiles build the list.
    for (int i = 0; i < 3 && !engine.finderBusy.load(); ++i) engine.Decide(state);
    ASSERT_TRUE(engine.finderBusy.load());
    ASSERT_TRUE(WaitUntil([&] { return dialog_->WordList()->WorkerIsWaiting(); }, 10000));
  }

  TempDir dir_;
  Settings settings_;
  std::unique_ptr<CBaseTemplateDlg> dialog_;
};

TEST_F(FinderShutdownTest, ClosingWhileTheFinderFillsTheListEndsPromptly) {
  FinderWaitsForTheList();
  Watchdog watchdog("closing the window while the finder waits for the list");
  dialog_->close();
  dialog_.reset();
}

TEST_F(FinderShutdownTest, WaitingOnTheUiThreadServesTheFinderUntilItIsDone) {
  FinderWaitsForTheList();
  Watchdog watchdog("waiting for the finder on the UI thread");
  Engine& engine = dialog_->WordEngine();
  while (!engine.WaitForFinder(std::chrono::milliseconds(1))) dialog_->WordList()->RunWorkerCalls();
  // Every four-letter arrangement of six different tiles: 6 x 5 x 4 x 3.
  EXPECT_EQ(dialog_->WordList()->Count(), 360);
}

}  // namespace
}  // namespace vz::test
