/*
 * Checks simulated clicks, pointer moves and keys against a fake desktop that records each event
 * with its tick and adds up the time slept. The fixture places one window and notes where presses
 * land in it, so a test can compare the screen events with what the window received. Events pile
 * up until ClearInput, which the table-driven tests that expect exact counts call before each
 * case. Points and hold times are random, so tests pin them with one-pixel rectangles or check a
 * range.
 */
#include "input/Input.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "platform/CRand.h"
#include "tests/support/FakeDesktopFixture.h"

namespace vz {
namespace {

using Type = InputEvent::Type;

// A game window at (300, 200) whose hook records where presses land, in
// window coordinates.
class InputTest : public test::FakeDesktopFixture {
 protected:
  InputTest() {
    // A fixed seed gives the same click points on every run.
    CRandSeed(7);
    FakeWindow w = test::BrowserWindow({300, 200, 1100, 900});
    // The client area starts at (308, 280), but click rectangles count from the window's outer
    // corner at (300, 200).
    w.client = Rect{308, 280, 1092, 892};
    w.onMouse = [this](Point p, MouseButton b, bool release) {
      // Releases are left out, so a single click adds one entry.
      if (!release) presses.push_back({p, b});
    };
    game = desktop.AddWindow(std::move(w));
    // Lies outside the window, so a pointer that was put back cannot be confused with one left on
    // a click.
    desktop.SetCursorPos({5, 6});
  }

  // The click the game screen makes.
  bool PlainClick(const Rect& r) { return ClickInRect(game, r, 0, true, false, 20, 0, 8); }

  WindowId game = kNoWindow;
  std::vector<std::pair<Point, MouseButton>> presses;
};

TEST_F(InputTest, ClicksCoverTheRectangleButNeverItsRightOrBottomEdge) {
  const Rect r{40, 60, 43, 62};  // 3 by 2
  std::set<std::pair<int, int>> hit;
  // 600 clicks on 6 pixels make it practically certain that each pixel is hit at least once.
  for (int i = 0; i < 600; ++i) ASSERT_TRUE(PlainClick(r));
  ASSERT_EQ(presses.size(), 600u);
  for (const auto& [p, b] : presses) {
    ASSERT_TRUE(r.Contains(p)) << p.x << "," << p.y;
    hit.insert({p.x, p.y});
  }
  EXPECT_EQ(hit.size(), 6u);
}

TEST_F(InputTest, OnePixelRectangleAlwaysClicksItsCorner) {
  // Right and bottom are exclusive, so a width and height of 1 leave only offset 0.
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(PlainClick({17, 23, 18, 24}));
  for (const auto& [p, b] : presses) EXPECT_EQ(p, (Point{17, 23}));
}

TEST_F(InputTest, RefusedClicksSendNothing) {
  // clang-format off
  struct Case {
    const char* name;
    WindowId window;
    Rect rect;
    int button;
  } cases[] = {
      {"zero width", game, {10, 10, 10, 20}, 0},
      {"zero height", game, {10, 10, 20, 10}, 0},
      {"negative width", game, {20, 10, 10, 20}, 0},
      {"unknown button", game, {10, 10, 20, 20}, 3},
      {"negative button", game, {10, 10, 20, 20}, -1},
      {"vanished window", 0xDEAD, {10, 10, 20, 20}, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_FALSE(ClickInRect(c.window, c.rect, c.button, true, false, 20, 0, 8)) << c.name;
    EXPECT_TRUE(desktop.Events().empty()) << c.name;
    // A refusal must come before any delay, not just before the first event.
    EXPECT_EQ(desktop.TotalSlept(), 0u) << c.name;
  }
  EXPECT_EQ(desktop.CursorPos(), (Point{5, 6}));
}

TEST_F(InputTest, VanishedWindowStillDrawsThePointsRandomNumbers) {
  CRandSeed(99);
  CRandNext();
  CRandNext();
  // A click draws two random numbers for its point, so the third is what must come next after the
  // failed click. The random sequence seen by later code then does not depend on whether the
  // window was still there.
  const int third = CRandNext();
  CRandSeed(99);
  EXPECT_FALSE(ClickInRect(0xDEAD, 0, 0, 10, 10, 0, true, false, 20, 0, 8));
  EXPECT_EQ(CRandNext(), third);
}

TEST_F(InputTest, ClickMovesPressesHoldsReleasesAndPutsThePointerBack) {
  // A known starting tick lets the press be checked as an absolute time: 5000 + 7.
  desktop.SetTickCount(5000);
  // The last three arguments show up in the ticks below: 20 passes between release and moving
  // back, 7 before the press, and 8 is the shortest hold.
  ASSERT_TRUE(ClickInRect(game, 100, 50, 101, 51, 0, true, false, 20, 7, 8));

  const std::vector<InputEvent>& e = desktop.Events();
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[0].type, Type::kMove);
  // The window's corner plus the point: 300 + 100 and 200 + 50.
  EXPECT_EQ(e[0].pixel, (Point{400, 250}));
  EXPECT_EQ(e[1].type, Type::kButton);
  EXPECT_FALSE(e[1].release);
  EXPECT_EQ(e[1].tick, 5007u);  // after the pre-delay
  EXPECT_EQ(e[2].type, Type::kButton);
  EXPECT_TRUE(e[2].release);
  // The hold is random, from 8 to 15 ticks, so only its range can be checked.
  EXPECT_GE(e[2].tick - e[1].tick, 8u);
  EXPECT_LE(e[2].tick - e[1].tick, 15u);
  EXPECT_EQ(e[3].type, Type::kMove);
  EXPECT_EQ(e[3].tick - e[2].tick, 20u);
  EXPECT_EQ(e[3].pixel, (Point{5, 6}));
  EXPECT_EQ(desktop.CursorPos(), (Point{5, 6}));
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_EQ(presses[0].first, (Point{100, 50}));
}

TEST_F(InputTest, WithoutRestoreThePointerStaysOnTheClick) {
  ASSERT_TRUE(ClickInRect(game, 100, 50, 101, 51, 0, false, false, 20, 0, 8));
  EXPECT_EQ(desktop.CursorPos(), (Point{400, 250}));
  // The single move is the one to the target; a second would be the way back.
  EXPECT_EQ(desktop.EventsOfType(Type::kMove).size(), 1u);
}

TEST_F(InputTest, DoubleClickPressesTwiceTenMillisecondsApart) {
  ASSERT_TRUE(ClickInRect(game, 100, 50, 101, 51, 0, true, true, 20, 0, 8));
  const std::vector<InputEvent> b = desktop.EventsOfType(Type::kButton);
  ASSERT_EQ(b.size(), 4u);
  // The events run press, release, press, release, so this is the gap from the first release to
  // the second press.
  EXPECT_EQ(b[2].tick - b[1].tick, 10u);
  EXPECT_EQ(presses.size(), 2u);
}

TEST_F(InputTest, ButtonNumbersFollowTheSwapSetting) {
  // clang-format off
  struct Case {
    int button;
    bool swapped;
    MouseButton want;
  } cases[] = {
      {0, false, MouseButton::kLeft},  {1, false, MouseButton::kRight}, {2, false, MouseButton::kMiddle},
      {0, true, MouseButton::kRight},  {1, true, MouseButton::kLeft},   {2, true, MouseButton::kMiddle},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Drops the previous case's events, or the count of 2 below would fail from the second case
    // on.
    desktop.ClearInput();
    desktop.SetButtonsSwapped(c.swapped);
    ASSERT_TRUE(ClickInRect(game, 0, 0, 10, 10, c.button, true, false, 20, 0, 8));
    const std::vector<InputEvent> b = desktop.EventsOfType(Type::kButton);
    ASSERT_EQ(b.size(), 2u);
    // Press and release must name the same button, or the pressed one would stay down.
    EXPECT_EQ(b[0].button, c.want) << c.button << " swapped " << c.swapped;
    EXPECT_EQ(b[1].button, c.want) << c.button << " swapped " << c.swapped;
  }
}

// The last pixel maps to 65535, so the divisor is the size less one: 1 * 65535 / 1919 is 34.15,
// giving 34, and 512 * 65535 / 1023 is 32799.55, giving 32799.
TEST_F(InputTest, MoveCursorToNormalisesByTheCurrentScreenSize) {
  struct Case {
    Size screen;
    Point to;
    int wantX, wantY;
  } cases[] = {
      {{1920, 1080}, {1919, 1079}, 65535, 65535},
      {{1920, 1080}, {0, 0}, 0, 0},
      {{1920, 1080}, {1, 1}, 34, 60},  // truncated, not rounded
      {{1280, 1024}, {1279, 512}, 65535, 32799},
      {{1, 1}, {0, 0}, 0, 0},  // a one-pixel screen divides by nothing
  };
  for (const Case& c : cases) {
    desktop.ClearInput();
    // The size changes between cases, so a size remembered from an earlier move would give wrong
    // results.
    desktop.SetScreenSize(c.screen);
    MoveCursorTo(c.to.x, c.to.y);
    ASSERT_EQ(desktop.Events().size(), 1u);
    EXPECT_EQ(desktop.Events()[0].normalisedX, c.wantX) << c.to.x << " on " << c.screen.width;
    EXPECT_EQ(desktop.Events()[0].normalisedY, c.wantY) << c.to.y << " on " << c.screen.height;
  }
}

TEST_F(InputTest, ZoomResetChordReachesTheForegroundWindowInOrder) {
  std::vector<std::pair<int, bool>> keys;
  desktop.Find(game)->onKey = [&](int vk, bool release) { keys.emplace_back(vk, release); };
  // Keys go to the foreground window, not to the one under the pointer, so the game must be in
  // front to receive them.
  desktop.SetForegroundWindow(game);
  SendKeyEvent(kVkControl, false);
  SendKeyEvent(kVk0, false);
  SendKeyEvent(kVk0, true);
  SendKeyEvent(kVkControl, true);
  // Control must go down before the 0 and come up after it, or the window would see a plain 0.
  EXPECT_EQ(keys,
            (std::vector<std::pair<int, bool>>{{kVkControl, false}, {kVk0, false}, {kVk0, true}, {kVkControl, true}}));
  // Sending keys adds no delay of its own.
  EXPECT_EQ(desktop.TotalSlept(), 0u);
}

}  // namespace
}  // namespace vz
