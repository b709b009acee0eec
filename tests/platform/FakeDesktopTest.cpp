/*
 * Exercises the in-memory desktop that stands in for a real one: windows are plain records with a
 * rectangle, a fill, optional content and hooks. The screen tests capture a region and look at
 * single pixels, the window tests follow stacking, parents and geometry. The input tests send
 * pointer and key events and compare what the hooks heard with the desktop's own event log. Time
 * moves only when a test sleeps or advances the clock, so results do not depend on how fast the
 * machine runs.
 */
#include "platform/FakeDesktop.h"

#include <gtest/gtest.h>

#include <vector>

namespace vz {
namespace {

constexpr Colour kRed = MakeColour(255, 0, 0);
constexpr Colour kGreen = MakeColour(0, 255, 0);
constexpr Colour kBlue = MakeColour(0, 0, 255);
constexpr Colour kGrey = MakeColour(90, 90, 90);

FakeWindow Filled(Rect r, Colour c) {
  FakeWindow w;
  w.rect = r;
  w.fill = c;
  w.title = "w";
  return w;
}

TEST(FakeDesktopScreen, ComposesWindowsBackToFrontAndOutsideTheScreenIsBlack) {
  FakeDesktop d({100, 80});
  d.SetBackground(kGrey);
  d.AddWindow(Filled({10, 10, 50, 50}, kRed));
  d.AddWindow(Filled({30, 30, 70, 70}, kGreen));  // added later: in front

  // The capture starts 5 pixels left of and above the screen, so screen point (x, y) is at (x + 5,
  // y + 5) in the picture, whose size is 100 + 5 by 80 + 5. Right and bottom edges are exclusive:
  // the green window covers 30 to 69, and pixel 70 is grey again.
  const Bitmap shot = d.CaptureScreen({-5, -5, 100, 80});
  ASSERT_EQ(shot.Dimensions(), (Size{105, 85}));
  // clang-format off
  struct Case {
    Point screen;
    Colour want;
  } cases[] = {
      {{-1, 0}, 0},       {{99, 79}, kGrey}, {{5, 5}, kGrey},   {{10, 10}, kRed},
      {{29, 29}, kRed},   {{30, 30}, kGreen}, {{49, 49}, kGreen}, {{69, 69}, kGreen},
      {{70, 70}, kGrey},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(shot.GetPixel(c.screen.x + 5, c.screen.y + 5), c.want) << c.screen.x << "," << c.screen.y;
  }
}

TEST(FakeDesktopScreen, ContentIsDrawnAtTheWindowCornerOverItsFill) {
  FakeDesktop d({100, 100});
  FakeWindow w = Filled({20, 30, 60, 70}, kBlue);
  w.content = Bitmap(4, 2);
  w.content.Fill(kRed);
  w.content.SetPixel(3, 1, kGreen);
  d.AddWindow(std::move(w));

  // Only the corner is captured, so picture coordinates equal window coordinates. The content is
  // 4x2, which makes (4, 0) and (0, 2) the first pixels past its right and bottom edges.
  const Bitmap shot = d.CaptureScreen({20, 30, 26, 34});
  EXPECT_EQ(shot.GetPixel(0, 0), kRed);
  EXPECT_EQ(shot.GetPixel(3, 1), kGreen);
  EXPECT_EQ(shot.GetPixel(4, 0), kBlue);  // beyond the content: fill
  EXPECT_EQ(shot.GetPixel(0, 2), kBlue);
}

TEST(FakeDesktopScreen, HiddenAndMinimisedWindowsAreNotDrawnAndChildrenAreClipped) {
  FakeDesktop d({100, 100});
  const WindowId back = d.AddWindow(Filled({0, 0, 100, 100}, kGrey));
  const WindowId hidden = d.AddWindow(Filled({0, 0, 10, 10}, kRed));
  const WindowId minimised = d.AddWindow(Filled({10, 0, 20, 10}, kRed));
  d.SetVisible(hidden, false);
  d.SetMinimised(minimised, true);
  // A child sticking out of its parent, placed relative to the parent.
  const WindowId parent = d.AddWindow(Filled({50, 50, 60, 60}, kBlue));
  // The child's corner lands at 50 + 5 = 55 on the screen and its far edge would be at 70, but
  // drawing stops at the parent's edge, 60.
  d.AddChild(parent, Filled({5, 5, 20, 20}, kGreen));
  ASSERT_NE(back, kNoWindow);

  const Bitmap shot = d.CaptureScreen({0, 0, 100, 100});
  EXPECT_EQ(shot.GetPixel(5, 5), kGrey);
  EXPECT_EQ(shot.GetPixel(15, 5), kGrey);
  EXPECT_EQ(shot.GetPixel(54, 54), kBlue);
  EXPECT_EQ(shot.GetPixel(55, 55), kGreen);
  EXPECT_EQ(shot.GetPixel(59, 59), kGreen);
  EXPECT_EQ(shot.GetPixel(60, 60), kGrey);  // the child's part outside its parent
}

TEST(FakeDesktopScreen, EmptyCaptureGivesAnEmptyPicture) {
  FakeDesktop d;
  // Zero width here and a right edge left of the left edge below both count as empty, not as an
  // error.
  EXPECT_TRUE(d.CaptureScreen({10, 10, 10, 20}).IsEmpty());
  EXPECT_TRUE(d.CaptureScreen({10, 10, 5, 20}).IsEmpty());
}

TEST(FakeDesktopWindows, ZOrderKeepsTopmostWindowsInFront) {
  FakeDesktop d;
  const WindowId a = d.AddWindow(Filled({0, 0, 10, 10}, kRed));
  FakeWindow pinned = Filled({0, 0, 10, 10}, kRed);
  pinned.topmost = true;
  const WindowId top = d.AddWindow(std::move(pinned));
  const WindowId b = d.AddWindow(Filled({0, 0, 10, 10}, kRed));
  // The list runs from front to back. The pinned window was added before b and still leads it,
  // since an ordinary window goes in front of ordinary ones only.
  EXPECT_EQ(d.TopLevelWindows(), (std::vector<WindowId>{top, b, a}));

  EXPECT_TRUE(d.SetForegroundWindow(a));
  EXPECT_EQ(d.ForegroundWindow(), a);
  EXPECT_EQ(d.TopLevelWindows(), (std::vector<WindowId>{top, a, b}));

  // From top, a, b this gives top, b, a. Making b topmost then puts it ahead of the window already
  // pinned, and unpinning it drops it to the front of the ordinary windows, so it stays before a.
  EXPECT_TRUE(d.SendToBack(a));
  EXPECT_TRUE(d.SetTopmost(b, true));
  EXPECT_EQ(d.TopLevelWindows(), (std::vector<WindowId>{b, top, a}));
  EXPECT_TRUE(d.SetTopmost(b, false));
  EXPECT_EQ(d.TopLevelWindows(), (std::vector<WindowId>{top, b, a}));
}

TEST(FakeDesktopWindows, ClosingRemovesDescendantsAndForeground) {
  FakeDesktop d;
  const WindowId top = d.AddWindow(Filled({0, 0, 10, 10}, kRed));
  const WindowId child = d.AddChild(top, Filled({0, 0, 5, 5}, kRed));
  const WindowId grandchild = d.AddChild(child, Filled({0, 0, 2, 2}, kRed));
  d.SetForegroundWindow(top);
  // The list holds descendants at every depth, not just direct children, while Parent goes up a
  // single level.
  EXPECT_EQ(d.ChildWindows(top), (std::vector<WindowId>{child, grandchild}));
  EXPECT_EQ(d.Parent(grandchild), child);
  EXPECT_EQ(d.Parent(top), kNoWindow);

  EXPECT_TRUE(d.CloseWindow(top));
  for (WindowId w : {top, child, grandchild}) {
    EXPECT_FALSE(d.IsWindow(w));
    EXPECT_FALSE(d.Title(w).has_value());
    EXPECT_FALSE(d.WindowRect(w).has_value());
  }
  EXPECT_EQ(d.ForegroundWindow(), kNoWindow);
  EXPECT_TRUE(d.TopLevelWindows().empty());
  EXPECT_FALSE(d.CloseWindow(top));
  // A closed window cannot take children: the refusal shows as kNoWindow, so callers have to check
  // the id they get.
  EXPECT_EQ(d.AddChild(top, FakeWindow{}), kNoWindow);
}

TEST(FakeDesktopWindows, ChildRectanglesFollowTheirParent) {
  FakeDesktop d;
  FakeWindow parent = Filled({100, 200, 600, 700}, kRed);
  // The client area of a top-level window is given in screen coordinates, whereas a child's
  // rectangle counts from the parent's window corner, not its client corner: 100 + 8 = 108 and 200
  // + 30 = 230.
  parent.client = Rect{108, 230, 592, 692};
  const WindowId p = d.AddWindow(std::move(parent));
  const WindowId c = d.AddChild(p, Filled({8, 30, 408, 330}, kRed));
  EXPECT_EQ(d.WindowRect(c), (Rect{108, 230, 508, 530}));

  // The move shifts everything by (-100, -200): the client area's left edge goes from 108 to 8,
  // and the child follows without being moved itself.
  d.MoveWindow(p, {0, 0});
  EXPECT_EQ(d.WindowRect(p), (Rect{0, 0, 500, 500}));
  EXPECT_EQ(d.ClientRect(p), (Rect{8, 30, 492, 492}));
  EXPECT_EQ(d.WindowRect(c), (Rect{8, 30, 408, 330}));
  EXPECT_EQ(d.ClientRect(c), d.WindowRect(c));  // no client area given: the whole window
}

TEST(FakeDesktopWindows, ResizeKeepsTheCornerGrowsTheClientAreaAndTellsTheWindow) {
  FakeDesktop d;
  FakeWindow w = Filled({100, 100, 600, 500}, kRed);
  w.client = Rect{105, 130, 595, 495};
  Size told;
  w.onResize = [&](Size s) { told = s; };
  const WindowId id = d.AddWindow(std::move(w));

  // The window was 500x400, so it gets 10 wider and 20 lower. The client area takes the same
  // change at its far edges, 595 + 10 = 605 and 495 - 20 = 475, which keeps the frame's thickness.
  // The hook is told the outer size, not the client size.
  EXPECT_TRUE(d.ResizeWindow(id, 510, 380));
  EXPECT_EQ(d.WindowRect(id), (Rect{100, 100, 610, 480}));
  EXPECT_EQ(d.ClientRect(id), (Rect{105, 130, 605, 475}));
  EXPECT_EQ(told, (Size{510, 380}));
  EXPECT_FALSE(d.ResizeWindow(id, -1, 10));
  EXPECT_FALSE(d.ResizeWindow(12345, 10, 10));
}

TEST(FakeDesktopWindows, WindowFromPointFindsTheDeepestShownWindow) {
  FakeDesktop d;
  const WindowId back = d.AddWindow(Filled({0, 0, 500, 500}, kRed));
  const WindowId front = d.AddWindow(Filled({100, 100, 300, 300}, kRed));
  const WindowId child = d.AddChild(front, Filled({10, 10, 50, 50}, kRed));
  // Added last, this window lies in front at (20, 20), yet being hidden it must let the search
  // through to the one behind.
  const WindowId hidden = d.AddWindow(Filled({0, 0, 50, 50}, kRed));
  d.SetVisible(hidden, false);

  // clang-format off
  struct Case {
    Point p;
    WindowId want;
  } cases[] = {
      {{20, 20}, back},   {{100, 100}, front}, {{110, 110}, child},
      {{149, 149}, child}, {{150, 150}, front}, {{500, 20}, kNoWindow},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(d.WindowFromPoint(c.p), c.want) << c.p.x << "," << c.p.y;

  // Minimising the parent takes its child out of the search too, so the point that hit the child
  // now reaches the back window.
  d.SetMinimised(front, true);
  EXPECT_EQ(d.WindowFromPoint({110, 110}), back);
  EXPECT_FALSE(d.IsVisible(kNoWindow));
}

TEST(FakeDesktopInput, NormalisedMovesLandOnThePixelTheyCameFrom) {
  for (int width : {1, 2, 800, 1366, 1920, 3840}) {
    FakeDesktop d({width, 100});
    for (int x = 0; x < width; ++x) {
      // Normalised positions run from 0 to 65535 across the screen, and the cast drops the
      // fraction. At width 800, x = 1 becomes 82, which maps back to about 0.9997, so cutting off
      // the fraction again would land on pixel 0. A width of 1 would divide by zero and is handled
      // apart.
      const int nx = width > 1 ? static_cast<int>(x * 65535.0 / (width - 1)) : 0;
      d.SendMouseMoveNormalised(nx, 0);
      ASSERT_EQ(d.CursorPos().x, x) << "width " << width;
    }
  }
}

TEST(FakeDesktopInput, ButtonsReachTheWindowUnderThePointerInItsCoordinates) {
  FakeDesktop d({1000, 1000});
  struct Seen {
    WindowId who;
    Point at;
    MouseButton button;
    bool release;
  };
  std::vector<Seen> seen;
  FakeWindow outer = Filled({100, 100, 500, 500}, kRed);
  // The hook needs the id that AddWindow returns only later, so it captures this variable by
  // reference and reads it when a button arrives.
  WindowId outerId = kNoWindow;
  outer.onMouse = [&](Point p, MouseButton b, bool r) { seen.push_back({outerId, p, b, r}); };
  outerId = d.AddWindow(std::move(outer));
  // A child without a hook passes clicks on to its parent.
  const WindowId plain = d.AddChild(outerId, Filled({0, 0, 50, 50}, kRed));
  ASSERT_NE(plain, kNoWindow);

  d.SetCursorPos({120, 130});
  d.SendMouseButton(MouseButton::kRight, false);
  EXPECT_TRUE(d.IsButtonHeld(MouseButton::kRight));
  d.SendMouseButton(MouseButton::kRight, true);
  EXPECT_FALSE(d.IsButtonHeld(MouseButton::kRight));
  d.SetCursorPos({900, 900});  // bare desktop: nobody hears it
  d.SendMouseButton(MouseButton::kLeft, false);

  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].at, (Point{20, 30}));
  EXPECT_EQ(seen[0].button, MouseButton::kRight);
  EXPECT_FALSE(seen[0].release);
  EXPECT_TRUE(seen[1].release);
  // The log keeps the third press although no window heard it. Its index 2 also shows that
  // SetCursorPos adds no event of its own.
  ASSERT_EQ(d.EventsOfType(InputEvent::Type::kButton).size(), 3u);
  EXPECT_EQ(d.Events()[2].pixel, (Point{900, 900}));
}

TEST(FakeDesktopInput, KeysGoToTheForegroundWindow) {
  FakeDesktop d;
  std::vector<std::pair<int, bool>> keys;
  FakeWindow w = Filled({0, 0, 10, 10}, kRed);
  w.onKey = [&](int vk, bool release) { keys.emplace_back(vk, release); };
  const WindowId id = d.AddWindow(std::move(w));

  d.SendKey(kVk0, false);  // nothing in front yet
  d.SetForegroundWindow(id);
  d.SendKey(kVkControl, false);
  d.SendKey(kVkControl, true);

  // The first key reached no window and is missing here, but the log below still counts it.
  EXPECT_EQ(keys, (std::vector<std::pair<int, bool>>{{kVkControl, false}, {kVkControl, true}}));
  EXPECT_EQ(d.EventsOfType(InputEvent::Type::kKey).size(), 3u);
}

TEST(FakeDesktopTime, SleepAdvancesTheClockWrapsAndRunsTheTimeHook) {
  FakeDesktop d;
  d.SetTickCount(0xFFFFFFF0u);
  std::vector<uint32_t> seen;
  d.SetTimeHook([&](uint32_t now) { seen.push_back(now); });

  // 0xFFFFFFF0 + 0x10 wraps the 32-bit clock to 0, so the hook sees 0 and then 5. AdvanceTime
  // moves the clock without adding to the time slept.
  d.SleepMs(0x10);
  d.AdvanceTime(5);
  EXPECT_EQ(d.TickCount(), 5u);
  EXPECT_EQ(seen, (std::vector<uint32_t>{0u, 5u}));
  EXPECT_EQ(d.TotalSlept(), 0x10u);

  d.SendKey(kVk0, false);
  EXPECT_EQ(d.Events().back().tick, 5u);
  // Clearing the input resets the slept total along with the events.
  d.ClearInput();
  EXPECT_TRUE(d.Events().empty());
  EXPECT_EQ(d.TotalSlept(), 0u);
}

}  // namespace
}  // namespace vz
