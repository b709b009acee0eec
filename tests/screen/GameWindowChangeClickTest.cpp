// The game window closes, moves, changes size or is covered, or the page
// moves inside it, between the reading of the screen and its clicks: no press lands anywhere but on the
// game as it was read.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Settings.h"
#include "screen/GameScreen.h"
#include "tests/screen/SyntheticScreen.h"

namespace vz {
namespace {

using test::Page;

constexpr Point kBoard{700, 400};
constexpr Rect kWindow{50, 40, 1050, 840};

struct ChangeRow {
  std::string name;
  bool singleWord;  // Play Hint: the foreground is not asked
  ActionList actions;
  // What happens to the game window after it was read; `afterFirstPress`
  // is called from the first press onwards, inside the click wait.
  std::function<void(FakeDesktop&, WindowId game)> before;
  std::function<void(FakeDesktop&, WindowId game)> afterFirstPress;
  int gamePresses;
};
void PrintTo(const ChangeRow& row, std::ostream* os) { *os << row.name; }

// A window that takes the game's place on the screen, or lies over it.
FakeWindow Intruder(Rect rect, bool topmost) {
  FakeWindow w = test::BrowserWindow(rect, "Other page - Chromium");
  w.topmost = topmost;
  return w;
}

// clang-format off
const ChangeRow kRows[] = {
    {"ClosedBeforeTheClick", true, {0, 1},
     [](FakeDesktop& d, WindowId g) { d.CloseWindow(g); }, nullptr, 0},
    {"ClosedDuringTheWaitAfterAFinishedWord", false, {17, 0},
     nullptr, [](FakeDesktop& d, WindowId g) { d.CloseWindow(g); }, 1},
    {"ReplacedByAnotherWindowInItsPlace", true, {0, 1},
     [](FakeDesktop& d, WindowId g) {
       d.CloseWindow(g);
       d.SetForegroundWindow(d.AddWindow(Intruder(kWindow, false)));
     },
     nullptr, 0},
    {"Moved", true, {0, 1}, [](FakeDesktop& d, WindowId g) { d.MoveWindow(g, {300, 200}); }, nullptr, 0},
    {"Resized", true, {0, 1}, [](FakeDesktop& d, WindowId g) { d.ResizeWindow(g, 800, 700); }, nullptr, 0},
    // A bar opened above the page inside the window, which stayed put.
    {"PageMovedDownInsideTheWindow", true, {0, 1},
     [](FakeDesktop& d, WindowId g) {
       Page moved;
       moved.Put(157, {kBoard.x, kBoard.y + 50});
       d.SetContent(g, moved.picture.Clone());
     },
     nullptr, 0},
    // The game keeps the focus, so AutoPlay itself goes on clicking.
    {"CoveredByAWindowThatStaysOnTop", false, {0, 1},
     [](FakeDesktop& d, WindowId) { d.AddWindow(Intruder({0, 0, 1920, 1080}, true)); }, nullptr, 0},
};
// clang-format on

class GameWindowChangeClickTest : public test::SyntheticScreenTest, public ::testing::WithParamInterface<ChangeRow> {};

TEST_P(GameWindowChangeClickTest, NoPressLandsOutsideTheGameAsItWasRead) {
  const ChangeRow& row = GetParam();
  int gamePresses = 0;
  int elsewhere = 0;
  const auto count = [](int& n) { return [&n](Point, MouseButton, bool release) { n += release ? 0 : 1; }; };
  // Every window but the game, the bare desktop below it included, counts
  // the presses that reach it.
  const auto watchOthers = [&](WindowId game) {
    for (WindowId w : desktop.TopLevelWindows()) {
      if (w != game && !desktop.Find(w)->onMouse) desktop.Find(w)->onMouse = count(elsewhere);
    }
  };
  FakeWindow backdrop = test::BrowserWindow({0, 0, 1920, 1080}, "Desktop", "Backdrop");
  backdrop.kind = WindowKind::kOther;
  desktop.AddWindow(std::move(backdrop));

  Page page;
  page.Put(157, kBoard);
  const WindowId game = AddBrowser(page, kWindow);
  desktop.SetForegroundWindow(game);
  for (int i = 0; i < 7 && !screen.IsLocated(); ++i) screen.ReadScreenState();
  ASSERT_TRUE(screen.IsLocated());
  desktop.Find(game)->onMouse = count(gamePresses);

  flags.playing = true;
  flags.singleWord = row.singleWord;
  if (row.before) row.before(desktop, game);
  watchOthers(game);
  bool changed = false;
  if (row.afterFirstPress) {
    desktop.SetTimeHook([&](uint32_t) {
      if (!changed && gamePresses > 0) {
        changed = true;
        row.afterFirstPress(desktop, game);
      }
    });
  }

  EXPECT_TRUE(screen.ClickRegions(row.actions));
  EXPECT_EQ(gamePresses, row.gamePresses);
  EXPECT_EQ(elsewhere, 0) << "a press reached another window";
  int presses = 0;
  for (const InputEvent& e : desktop.EventsOfType(InputEvent::Type::kButton)) presses += e.release ? 0 : 1;
  EXPECT_EQ(presses, row.gamePresses) << "no press went to bare desktop either";
}

INSTANTIATE_TEST_SUITE_P(Changes, GameWindowChangeClickTest, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vz
