/*
 * Builds scenes of windows on a fake desktop and checks what FindClickCover reports over the
 * places to click in the game window. A window counts when it is visible, lies above the game and
 * shares at least one pixel with a place. The result tells whose window it is and carries the
 * places in screen coordinates.
 */
#include "screen/ClickCover.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/FakeDesktopFixture.h"

namespace vz::test {
namespace {

// The game window at (100, 100); the one place to click at window
// coordinates (200, 300)-(260, 340), screen (300, 400)-(360, 440).
constexpr Rect kGame{100, 100, 1100, 800};
constexpr Rect kPlace{200, 300, 260, 340};

FakeWindow Plain(Rect rect, bool own = false) {
  FakeWindow w = BrowserWindow(rect, own ? "Vexle Zindy" : "Notes", own ? "vexle-zindy" : "Notes");
  w.own = own;
  return w;
}

class ClickCoverTest : public FakeDesktopFixture {};

TEST_F(ClickCoverTest, OnlyVisibleWindowsAboveTheGameOverThePlaceCount) {
  // clang-format off
  const struct {
    std::string name;
    std::function<void(FakeDesktop&, WindowId game)> scene;
    ClickCover::By want;
  } cases[] = {
      {"nothing else", [](FakeDesktop&, WindowId) {}, ClickCover::By::kNothing},
      {"another window above, beside the place",
       [](FakeDesktop& d, WindowId) { d.AddWindow(Plain({360, 400, 700, 600})); }, ClickCover::By::kNothing},
      {"another window above, over one pixel of it",
       [](FakeDesktop& d, WindowId) { d.AddWindow(Plain({359, 439, 700, 600})); }, ClickCover::By::kOtherWindow},
      {"another window below the game",
       [](FakeDesktop& d, WindowId game) {
         d.AddWindow(Plain({250, 350, 700, 600}));
         d.BringToFront(game);
       },
       ClickCover::By::kNothing},
      {"a minimised window",
       [](FakeDesktop& d, WindowId) {
         FakeWindow w = Plain({250, 350, 700, 600});
         w.minimised = true;
         d.AddWindow(std::move(w));
       },
       ClickCover::By::kNothing},
      {"our own window", [](FakeDesktop& d, WindowId) { d.AddWindow(Plain({250, 350, 480, 700}, true)); },
       ClickCover::By::kOwnWindow},
      // Stepping aside would not uncover it.
      {"ours and another one",
       [](FakeDesktop& d, WindowId) {
         // Added first, so it lies beneath ours: the answer must be the other window although ours
         // is on top.
         d.AddWindow(Plain({250, 350, 700, 600}));
         d.AddWindow(Plain({250, 350, 480, 700}, true));
       },
       ClickCover::By::kOtherWindow},
  };
  // clang-format on
  for (const auto& c : cases) {
    // A new desktop for each scene, hiding the fixture's of the same name, so no window is left
    // from the case before.
    FakeDesktop desktop;
    SetActiveDesktop(&desktop);
    const WindowId game = desktop.AddWindow(BrowserWindow(kGame));
    c.scene(desktop, game);
    // The second place is empty and must not count: joined in, it would stretch the targets to
    // (100, 110).
    const ClickCover cover = FindClickCover(game, {kPlace, Rect{0, 10, 0, 10}});
    EXPECT_EQ(cover.by, c.want) << c.name;
    EXPECT_EQ(cover.targets, (Rect{300, 400, 360, 440})) << c.name;
    EXPECT_EQ(cover.gameWindow, kGame) << c.name;
  }
  // The last scene's desktop has been destroyed, so the active pointer must go back to the
  // fixture's.
  SetActiveDesktop(&desktop);
}

TEST_F(ClickCoverTest, VanishedGameOrNothingToClickIsNeverCovered) {
  const WindowId game = desktop.AddWindow(BrowserWindow(kGame));
  // Covers the whole screen, so kNothing below can come only from the empty list or the unknown
  // id.
  desktop.AddWindow(Plain({0, 0, 1920, 1080}));
  EXPECT_EQ(FindClickCover(game, {}).by, ClickCover::By::kNothing);
  EXPECT_EQ(FindClickCover(0x7777, {kPlace}).by, ClickCover::By::kNothing);
}

}  // namespace
}  // namespace vz::test
