#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/BotCycle.h"
#include "app/GameScreenGame.h"
#include "image/PictureFile.h"
#include "screen/GameScreen.h"
#include "tests/app/CycleFixture.h"

namespace vz::test {
namespace {

// Restores the program-wide settings, which the game screen reads.
struct SettingsGuard {
  SettingsGuard() : saved(ProgramSettings()) {}
  ~SettingsGuard() { ProgramSettings() = saved; }
  Settings saved;
};

// The bot cycle driving the real game screen on window pictures of the
// practice game: the screen locates and reads the picture, the cycle asks
// the engine and the screen clicks; the window records where.
class BotCycleScreenTest : public FakeDesktopFixture {
 protected:
  BotCycleScreenTest() {
    WriteFile(dir / "words.txt", "box\nboxing\nzzz\n");
    settings.Dictionary = (dir / "words.txt").string();
    settings.PlaySpeed = 1;
    settings.PlayTime = 6;
    settings.AlwaysHint = false;
    settings.goldwordsonly = false;
    store.LoadDictionary();
    OpenListBeforeTimers(host, list, engine);
    host.Attach(&cycle);
  }
  ~BotCycleScreenTest() override {
    host.Attach(nullptr);
    list.SetOpen(true);
  }

  void Show(const std::string& name) {
    PictureResult p = ReadPictureFile(std::filesystem::path(VZ_TEST_DATA_DIR) / "screens" / (name + ".png"));
    ASSERT_TRUE(p.Ok()) << name << ": " << p.Message();
    if (window == kNoWindow) {
      FakeWindow w = BrowserWindow({0, 0, p.Value().Width() - 1, p.Value().Height() - 1}, "Word Vexle", "zindy-test");
      w.onMouse = [this](Point at, MouseButton b, bool release) {
        if (b == MouseButton::kLeft && !release) clicks.push_back(at);
      };
      window = desktop.AddWindow(std::move(w));
      desktop.SetForegroundWindow(window);
    }
    desktop.SetContent(window, std::move(p.Value()));
  }

  SettingsGuard guard;
  Settings& settings = ProgramSettings();
  TempDir dir;
  GatedWordList list;
  DictionaryStore store{&settings};
  Engine engine{list, store, &settings};
  FakeCycleHost host{desktop};
  // The screen borrows the cycle's play flags; the cycle only keeps a
  // reference to the link until Start().
  BotCycle cycle{host, link, engine, store, settings, RunOptions{true, 0, 0}};
  GameScreen screen{&cycle.Flags()};
  GameScreenGame link{screen};
  WindowId window = kNoWindow;
  std::vector<Point> clicks;
};

TEST_F(BotCycleScreenTest, LocatesTheBoardPlaysItsFirstLetterAndCountsTheResults) {
  Show("board-plain");
  cycle.Start();
  host.RunFor(4500);
  ASSERT_TRUE(screen.IsLocated());
  EXPECT_TRUE(cycle.playing()) << "the autoplay option started it";
  EXPECT_EQ(list.Count(), 2) << "box and boxing from the tiles boxing";
  ASSERT_FALSE(clicks.empty());
  EXPECT_TRUE(screen.Region(0).Contains(clicks.front())) << "the b of box";

  settings.AlwaysPlayAgain = false;
  Show("results");
  host.RunFor(1500);
  EXPECT_FALSE(cycle.playing());
  EXPECT_EQ(cycle.Statistics().gamesPlayed(), 1);
  EXPECT_EQ(host.panes[kPaneGames], "Games: 1");
  EXPECT_EQ(host.panes[kPaneScores], "HiScore: 1234  Tokens: 56");
}

}  // namespace
}  // namespace vz::test
