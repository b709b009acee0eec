/*
 * Tests the window helpers against a fake desktop whose clock, message pump, buttons and windows
 * are set by each test. Time moves only through the fake, so the waiting tests can demand exact
 * millisecond counts without really waiting. The other tests set up buttons or windows first and
 * then compare what the helpers make of them, including ids that belong to no window.
 */
#include "platform/WindowHelpers.h"

#include <gtest/gtest.h>

#include "tests/support/FakeDesktopFixture.h"

namespace vz {
namespace {

using WindowHelpersTest = test::FakeDesktopFixture;

TEST_F(WindowHelpersTest, WaitPumpingZeroReturnsAtOnceWithoutPumping) {
  int pumped = 0;
  desktop.SetMessagePump([&] { ++pumped; });
  EXPECT_EQ(WaitPumping(0), 0u);
  EXPECT_EQ(pumped, 0);
  EXPECT_EQ(desktop.TotalSlept(), 0u);
}

TEST_F(WindowHelpersTest, WaitPumpingPumpsEveryMillisecondAcrossTheTickWrap) {
  // The clock starts at 0xFFFFFFF5, 11 ms before it wraps to 0, and 25 ms later it stands at 14.
  // Only an unsigned difference of the tick counts gives 25 here; comparing against an end time
  // would go wrong.
  desktop.SetTickCount(0xFFFFFFFFu - 10);
  int pumped = 0;
  desktop.SetMessagePump([&] { ++pumped; });
  EXPECT_EQ(WaitPumping(25), 25u);
  EXPECT_EQ(pumped, 25);
  EXPECT_EQ(desktop.TickCount(), 14u);
}

TEST_F(WindowHelpersTest, WaitPumpingReportsTheOvershootOfALongPump) {
  // A handler that runs long inside the wait (a timer, a dialog) shows in
  // the elapsed time returned.
  desktop.SetMessagePump([&] { desktop.AdvanceTime(30); });
  // The first pump takes 30 ms and the sleep beside it 1 ms. That is already past the 10 ms asked
  // for, so the wait ends after one round with 31.
  EXPECT_EQ(WaitPumping(10), 31u);
}

TEST_F(WindowHelpersTest, IsMouseButtonDownHonoursSwappedButtons) {
  // clang-format off
  struct Case {
    // The right button is the one wanted when exactly one of secondary and swapped is true;
    // otherwise it is the left. The middle button counts for neither.
    bool secondary;
    bool swapped;
    MouseButton held;
    bool want;
  } cases[] = {
      {false, false, MouseButton::kLeft, true},   {false, false, MouseButton::kRight, false},
      {true, false, MouseButton::kRight, true},   {true, false, MouseButton::kLeft, false},
      {false, true, MouseButton::kRight, true},   {false, true, MouseButton::kLeft, false},
      {true, true, MouseButton::kLeft, true},     {true, true, MouseButton::kRight, false},
      {false, false, MouseButton::kMiddle, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    desktop.SetButtonsSwapped(c.swapped);
    // The desktop is shared by all rows, so buttons held in an earlier row are released first.
    desktop.SetButtonHeld(MouseButton::kLeft, false);
    desktop.SetButtonHeld(MouseButton::kRight, false);
    desktop.SetButtonHeld(MouseButton::kMiddle, false);
    desktop.SetButtonHeld(c.held, true);
    EXPECT_EQ(IsMouseButtonDown(c.secondary), c.want)
        << "secondary " << c.secondary << " swapped " << c.swapped << " held " << static_cast<int>(c.held);
  }
}

TEST_F(WindowHelpersTest, WindowPointsBecomeScreenPointsFromTheOuterCorner) {
  FakeWindow w = test::BrowserWindow({300, 200, 1100, 900});
  // The expected point is 300 + 10 and 200 + 20. Measured from the client corner below, it would
  // be (318, 300), so a mix-up of the two corners cannot pass.
  w.client = Rect{308, 280, 1092, 892};  // the frame must not count
  const WindowId id = desktop.AddWindow(std::move(w));

  Point p{10, 20};
  EXPECT_TRUE(WindowPointToScreen(id, p));
  EXPECT_EQ(p, (Point{310, 220}));
  EXPECT_EQ(WindowOffsetToScreen(id, -5, 0), (Point{295, 200}));

  Point untouched{10, 20};
  // With an unknown window the call returns false and must leave the point as it was, since the
  // caller passed it by reference.
  EXPECT_FALSE(WindowPointToScreen(9999, untouched));
  EXPECT_EQ(untouched, (Point{10, 20}));
  EXPECT_FALSE(WindowOffsetToScreen(kNoWindow, 1, 1).has_value());
}

TEST_F(WindowHelpersTest, TopLevelWindowClimbsToTheOutermostParent) {
  const WindowId top = desktop.AddWindow(test::BrowserWindow({0, 0, 800, 600}));
  const WindowId child = desktop.AddChild(top, FakeWindow{});
  // Two levels are needed here: a helper that climbed a single step would stop at child and not
  // reach top.
  const WindowId grandchild = desktop.AddChild(child, FakeWindow{});
  EXPECT_EQ(TopLevelWindow(top), top);
  EXPECT_EQ(TopLevelWindow(grandchild), top);
  EXPECT_EQ(TopLevelWindow(kNoWindow), kNoWindow);
}

}  // namespace
}  // namespace vz
