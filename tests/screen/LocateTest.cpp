/*
 * Drives GameScreen::Locate against windows painted on a fake desktop and checks which pass finds
 * an anchor picture, where the origin lands and which mode results. A cold locator works through
 * six sweep steps, one a call, so tests call it in loops; once it has an anchor it looks in a
 * square around the last place. The desktop, flags and clock belong to the fixture and are shared
 * by the cases of a test, so table-driven tests build a new GameScreen for each case and close its
 * window before the next. Later tests cover fitting the browser's page to 848 x 600 and the
 * Control+0 chord.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/Toolkit.h"
#include "screen/GameScreen.h"
#include "tests/screen/SyntheticScreen.h"

namespace vz {
namespace {

using test::Page;

// Centres that lie in exactly one sweep area of a 1000 x 800 window.
constexpr Point kTopLeft{200, 150};       // step 1
constexpr Point kTopRight{800, 150};      // step 2
constexpr Point kBottomLeft{200, 600};    // step 3
constexpr Point kBottomRight{800, 600};   // step 4
constexpr Point kMiddleColumn{500, 300};  // step 5
constexpr Point kMiddleRow{200, 400};     // step 6

using LocateTest = test::SyntheticScreenTest;

// Six calls make one full sweep, so the loop's pass number is also the step that saw the picture,
// and a case with pass 0 has used up the sweep without a hit. Such cases put an anchor where some
// step looks, but not for that anchor: 218 at top left is passed over although 157 is found there.
TEST_F(LocateTest, EachAnchorIsTriedOnlyInItsSweepSteps) {
  struct Case {
    const char* name;
    int image;
    Point at;
    int pass;  // the pass that finds it; 0: none of the six steps does
    int mode;
    // {} is (0, 0), which a sweep without a hit leaves. 170 is found away from the origin: (500,
    // 300) less (248, 202) gives (252, 98). 217 is shifted the other way: (200, 600) plus (673,
    // 17) gives (873, 617).
    Point origin;
  };
  const Case cases[] = {
      {"157 top-left", 157, kTopLeft, 1, ModeBoard, kTopLeft},
      {"157 middle row", 157, kMiddleRow, 6, ModeBoard, kMiddleRow},
      {"170 middle column, mode stays 0", 170, kMiddleColumn, 5, ModeNone, {252, 98}},
      {"218 top-right", 218, kTopRight, 2, ModeCloseCross, kTopRight},
      {"218 never in step 1", 218, kTopLeft, 0, ModeNone, {}},
      {"219 top-right", 219, kTopRight, 2, ModeCloseCross, kTopRight},
      {"219 never in step 5", 219, kMiddleColumn, 0, ModeNone, {}},
      {"217 bottom-left, origin shifted", 217, kBottomLeft, 3, ModeBoard, {873, 617}},
      {"217 never in step 5", 217, kMiddleColumn, 0, ModeNone, {}},
      {"212 bottom-right", 212, kBottomRight, 4, ModeWoodCorner, kBottomRight},
      {"212 middle row", 212, kMiddleRow, 6, ModeWoodCorner, kMiddleRow},
      {"212 never in step 1", 212, kTopLeft, 0, ModeNone, {}},
      {"202 top-right", 202, kTopRight, 2, ModeResults, kTopRight},
      {"202 never in step 5", 202, kMiddleColumn, 0, ModeNone, {}},
  };
  for (const Case& c : cases) {
    const WindowId w = AddBrowser(Page().Put(c.image, c.at));
    // Step counter and mode both outlive a pass, so a locator shared between cases could start in
    // the middle of a sweep and report the mode of the case before.
    GameScreen fresh(&flags, test::SyntheticTable());
    int found = 0;
    for (int pass = 1; pass <= 6 && found == 0; ++pass) {
      if (fresh.Locate()) found = pass;
      // Checked after a miss as well as a hit: the tolerance is not part of the screen object, so
      // a pass that left it changed would alter later picture searches.
      EXPECT_EQ(MatchTolerance(), kRestingMatchTolerance) << c.name;
    }
    EXPECT_EQ(found, c.pass) << c.name;
    EXPECT_EQ(fresh.ScreenMode(), c.mode) << c.name;
    EXPECT_EQ(fresh.GetOrigin(), c.origin) << c.name;
    EXPECT_EQ(fresh.IsLocated(), c.pass != 0) << c.name;
    desktop.CloseWindow(w);
  }
}

// A coordinate of 0 counts as no position. Here 400 - 248 = 152 and 202 - 202 = 0, so Locate
// reports the hit while IsLocated stays false; code must not take one for the other.
TEST_F(LocateTest, OriginWithAZeroCoordinateIsFoundButNotLocated) {
  // 170 puts the origin 202 pixels above the point where it is found.
  AddBrowser(Page().Put(170, {400, 202}));
  EXPECT_TRUE(screen.Locate());
  EXPECT_EQ(screen.GetOrigin(), (Point{152, 0}));
  EXPECT_FALSE(screen.IsLocated());
  EXPECT_TRUE(screen.HasGameWindow());
}

TEST_F(LocateTest, AnchorsLaysOutTheElementRegionsFromTheOrigin) {
  AddBrowser(Page().Put(157, kTopLeft));
  ASSERT_EQ(LocateWithin(), 1);
  const Point o = kTopLeft;
  // Regions are plain offsets from the origin and are not clipped to the window: with the origin
  // at (200, 150), region 9 begins at x = 200 - 609 = -409 and region 15 at y = 150 - 328 = -178.
  EXPECT_EQ(screen.Region(6), (Rect{o.x - 21, o.y + 481, o.x + 151, o.y + 533}));
  EXPECT_EQ(screen.Region(9), (Rect{o.x - 609, o.y - 60, o.x - 183, o.y + 183}));
  EXPECT_EQ(screen.Region(15), (Rect{o.x - 31, o.y - 328, o.x + 39, o.y - 278}));
  EXPECT_EQ(screen.Region(19), screen.Region(17));
  EXPECT_EQ(screen.Region(20), (Rect{o.x + 289, o.y + 39, o.x + 302, o.y + 68}));
  // Locating alone leaves the tile regions 0 to 5 unset, since the board reading lays them out. An
  // index outside 0 to 20 gives the same unset value, so callers can compare against one constant.
  for (int p : {0, 5, 16, 21, -1}) EXPECT_EQ(screen.Region(p), GameScreen::kUnsetRegion) << p;
}

// With the left button down, Locate repeats its last answer, whether that was a miss or a hit, and
// keeps the origin even when the window is gone. The first call after the release looks again, and
// that call is the one that clears the origin.
TEST_F(LocateTest, HeldButtonFreezesTheLocatorWithItsPreviousAnswer) {
  const WindowId w = AddBrowser(Page().Put(157, kTopLeft));
  desktop.SetButtonHeld(MouseButton::kLeft, true);
  EXPECT_FALSE(screen.Locate()) << "nothing located yet";
  desktop.SetButtonHeld(MouseButton::kLeft, false);
  ASSERT_TRUE(screen.Locate());

  desktop.SetButtonHeld(MouseButton::kLeft, true);
  desktop.CloseWindow(w);
  EXPECT_TRUE(screen.Locate()) << "the window closed under a held button";
  EXPECT_EQ(screen.GetOrigin(), kTopLeft);

  desktop.SetButtonHeld(MouseButton::kLeft, false);
  EXPECT_FALSE(screen.Locate());
  EXPECT_EQ(screen.GetOrigin(), (Point{0, 0}));
  EXPECT_FALSE(screen.HasGameWindow());
  EXPECT_EQ(screen.ScreenMode(), ModeBoard) << "the mode survives a failed pass";
}

// A miss in the square ends the pass with false; the sweep is not tried in the same call. One
// pixel of height either way is enough to start the sweep again, and (400, 300) lies in the area
// of step 1, so the resized cases succeed at once.
TEST_F(LocateTest, LocatedPassesSearchOnlyNearTheLastAnchorUntilTheWindowIsResized) {
  struct Case {
    const char* name;
    Point movedTo;
    int heightChange;
    bool foundInSamePass;
  };
  const Case cases[] = {
      {"moved 10 px: still in the square", {kTopLeft.x + 10, kTopLeft.y}, 0, true},
      {"moved far: the square misses it", {400, 300}, 0, false},
      {"moved far, window one pixel taller: swept again", {400, 300}, 1, true},
      {"moved far, window one pixel shorter: swept again", {400, 300}, -1, true},
  };
  for (const Case& c : cases) {
    const WindowId w = AddBrowser(Page().Put(157, kTopLeft));
    GameScreen fresh(&flags, test::SyntheticTable());
    // Found by sweep step 1, then again in the square, which leaves the
    // step counter at 7.
    ASSERT_TRUE(fresh.Locate()) << c.name;
    ASSERT_TRUE(fresh.Locate()) << c.name;
    desktop.SetContent(w, Page().Put(157, c.movedTo).picture.Clone());
    // Alters the window's rectangle alone. The picture keeps its size, so a result that differs
    // from the unresized case can come only from the changed window size.
    desktop.Find(w)->rect.bottom += c.heightChange;
    EXPECT_EQ(fresh.Locate(), c.foundInSamePass) << c.name;
    if (c.foundInSamePass) {
      EXPECT_EQ(fresh.GetOrigin(), c.movedTo) << c.name;
    }
    desktop.CloseWindow(w);
  }
}

// 170 takes the place of 157 at the same point, so the square still holds an anchor. The origin
// becomes (200 - 248, 150 - 202) = (-48, -52): negative values are accepted. The mode is the one
// 157 set, as 170 sets none.
TEST_F(LocateTest, Image170MovesTheOriginAndKeepsTheMode) {
  const WindowId w = AddBrowser(Page().Put(157, kTopLeft));
  ASSERT_TRUE(screen.Locate());
  ASSERT_EQ(screen.ScreenMode(), ModeBoard);
  desktop.SetContent(w, Page().Put(170, kTopLeft).picture.Clone());
  EXPECT_TRUE(screen.Locate());
  EXPECT_EQ(screen.ScreenMode(), ModeBoard);
  EXPECT_EQ(screen.GetOrigin(), (Point{kTopLeft.x - 248, kTopLeft.y - 202}));
}

TEST_F(LocateTest, Patch170NeverNarrowsTheSearchUntilTheScreenIsKnown) {
  // The board of an app window 1000 wide: 157 at the origin, 170 at origin +
  // (248, 202). At these heights 157 straddles the line between the top and
  // the bottom quarters, so a cold sweep meets 170 first (step 4), and only
  // the middle row (step 6) holds 157 whole.
  constexpr Point kBoard{741, 405};
  // This is (989, 607). Both anchors therefore lead to the origin (741, 405), and only the mode
  // tells which of them has been seen.
  constexpr Point kPatch{kBoard.x + 248, kBoard.y + 202};
  struct Case {
    const char* name;
    int height;
    int before;  // an anchor seen before the board, or 0
  };
  // clang-format off
  const Case cases[] = {
      {"cold start, 796 high", 796, 0},  {"cold start, 800 high", 800, 0},
      {"cold start, 812 high", 812, 0},  {"cold start, 826 high", 826, 0},
      {"after the start screen, 800 high", 800, 212},
  };
  // clang-format on
  for (const Case& c : cases) {
    const Size size{1000, c.height};
    Page board(size);
    board.Put(157, kBoard).Put(170, kPatch);
    Page before(size);
    if (c.before) before.Put(c.before, kBottomRight);
    const WindowId w = AddBrowser(c.before ? before : board, {50, 40, 50 + size.width, 40 + size.height});
    GameScreen fresh(&flags, test::SyntheticTable());
    // The start screen leaves a mode behind that is known but belongs to another screen. 170 must
    // not narrow the search on the strength of that mode either.
    if (c.before) {
      for (int pass = 0; pass < 6 && !fresh.IsLocated(); ++pass) fresh.Locate();
      ASSERT_EQ(fresh.ScreenMode(), ModeWoodCorner) << c.name;
      desktop.SetContent(w, board.picture.Clone());
    }
    // Twelve passes leave room for two sweeps. If a hit on 170 narrowed the search, the following
    // passes would meet 170 again in its square, step 6 would not be reached, and the loop would
    // run out without ModeBoard.
    for (int pass = 0; pass < 12 && fresh.ScreenMode() != ModeBoard; ++pass) fresh.Locate();
    EXPECT_EQ(fresh.ScreenMode(), ModeBoard) << c.name;
    EXPECT_EQ(fresh.GetOrigin(), kBoard) << c.name;
    // From now on 170 may stand for the board, and its square is searched.
    desktop.SetContent(w, Page(size).Put(170, kPatch).picture.Clone());
    EXPECT_FALSE(fresh.Locate()) << c.name << ": the square around 157 misses it";
    for (int pass = 0; pass < 7 && !fresh.IsLocated(); ++pass) fresh.Locate();
    // Repeated so that searching the square around 170 is covered too: every pass has to derive
    // the same origin from the patch and leave the mode alone.
    for (int pass = 0; pass < 3; ++pass) {
      EXPECT_TRUE(fresh.Locate()) << c.name;
      EXPECT_EQ(fresh.GetOrigin(), kBoard) << c.name;
      EXPECT_EQ(fresh.ScreenMode(), ModeBoard) << c.name;
    }
    desktop.CloseWindow(w);
  }
}

// An open window without an anchor clears the origin just as a closed one does, but HasGameWindow
// stays true. The mode is kept in both situations, so it says nothing about whether the last pass
// succeeded.
TEST_F(LocateTest, NoAnchorAndNoMeasuredPageIsNotLocated) {
  const WindowId w = AddBrowser(Page().Put(157, kTopLeft));
  ASSERT_TRUE(screen.Locate());
  desktop.SetContent(w, Page().picture.Clone());
  EXPECT_FALSE(screen.Locate());
  EXPECT_EQ(screen.GetOrigin(), (Point{0, 0}));
  EXPECT_EQ(screen.ScreenMode(), ModeBoard);
  EXPECT_TRUE(screen.HasGameWindow());
  EXPECT_EQ(MatchTolerance(), kRestingMatchTolerance);
}

// A browser window 1000 x 800 whose page child has the given size; the home
// icon sits at the window's right edge.
class PageResizeTest : public test::SyntheticScreenTest {
 protected:
  // Hides the fixture's method of the same name to put the home icon on the page. The qualified
  // call is needed, because plain name lookup would stop at this two-argument version.
  WindowId AddPageWindow(Size pageSize, const std::string& cls) {
    return SyntheticScreenTest::AddPageWindow(Page().Put(988, kHomeIcon), pageSize, cls);
  }
  static constexpr Point kHomeIcon{970, 200};
};

// The window changes by the page's difference from 848 x 600, and the width loses 5 more when the
// page is too large in either direction: 849 wide gives 1000 - 1 - 5 = 994, and 610 high gives 995
// x 790. Growing adds no extra, so 847 gives 1001. Firefox is measured by its 1000 x 800 client
// area: 1000 - 152 - 5 = 843 and 800 - 200 = 600.
TEST_F(PageResizeTest, ChromePageIsFittedTo848By600WhenNotPlaying) {
  struct Case {
    const char* name;
    Size page;
    const char* cls;
    bool playing;
    Size expected;
  };
  const Case cases[] = {
      {"already 848 x 600", {848, 600}, "Chrome_WidgetWin_1", false, {1000, 800}},
      {"one too wide", {849, 600}, "Chrome_WidgetWin_1", false, {994, 800}},
      {"one too narrow", {847, 600}, "Chrome_WidgetWin_1", false, {1001, 800}},
      {"too high", {848, 610}, "Chrome_WidgetWin_1", false, {995, 790}},
      {"X11 Chromium class", {849, 600}, "Chromium", false, {994, 800}},
      {"while playing", {849, 600}, "Chrome_WidgetWin_1", true, {1000, 800}},
      {"Opera", {849, 600}, "Opera", false, {994, 800}},
      {"Firefox: no page child, its client area", {849, 600}, "firefox-esr", false, {843, 600}},
      {"not a browser", {849, 600}, "XTerm", false, {1000, 800}},
  };
  for (const Case& c : cases) {
    const WindowId w = AddPageWindow(c.page, c.cls);
    flags.playing = c.playing;
    GameScreen fresh(&flags, test::SyntheticTable());
    EXPECT_FALSE(fresh.Locate()) << c.name << ": the icon is seen, nothing measured yet";
    fresh.Locate();
    const Rect r = *desktop.WindowRect(w);
    EXPECT_EQ((Size{r.Width(), r.Height()}), c.expected) << c.name;
    desktop.CloseWindow(w);
  }
}

TEST_F(PageResizeTest, OrdinaryBrowserWindowIsFittedByItsPageNotItsClientArea) {
  // What a tabbed Chromium window shows in its client area: its own 4-pixel
  // frame, the tab strip and the toolbar, the toolbar's separator line, then
  // the page. The window system offers only the client area.
  Page picture;
  picture.FillRect({0, 0, 1000, 80}, MakeColour(221, 227, 233));
  for (int y = 0; y < 74; ++y)
    for (int x = 20; x < 980; x += 41) picture.Set(x, y, test::kBlack);
  picture.FillRect({0, 74, 1000, 86}, test::kWhite);
  picture.FillRect({4, 86, 996, 87}, MakeColour(225, 227, 225));
  picture.FillRect({0, 796, 1000, 800}, MakeColour(211, 227, 253));
  picture.FillRect({0, 0, 4, 800}, MakeColour(211, 227, 253));
  picture.FillRect({996, 0, 1000, 800}, MakeColour(211, 227, 253));
  picture.Put(988, kHomeIcon);
  const WindowId w = SyntheticScreenTest::AddPageWindow(picture, {1000, 800}, "Chromium");
  // The child covers the whole client area, so its rectangle tells nothing about the bars; fitting
  // by it would end at 843 x 600. The page has to be read from the picture instead: x from 4 to
  // 996 and y from 87 to 796.
  desktop.Find(desktop.ChildWindows(w).front())->rect = {0, 0, 1000, 800};
  EXPECT_FALSE(screen.Locate());
  screen.Locate();
  // The page was 992 x 709: the window loses 144 + 5 in width, 109 in height.
  const Rect r = *desktop.WindowRect(w);
  EXPECT_EQ((Size{r.Width(), r.Height()}), (Size{851, 691}));
}

// The page already has the wanted size, so no resize interferes. The first pass only sees the
// icon; the second can use the measured page and answers with the icon as origin.
TEST_F(PageResizeTest, MeasuredPageFallsBackToThePageModesAtTheHomeIcon) {
  const WindowId w = AddPageWindow({848, 600}, "Chrome_WidgetWin_1");
  EXPECT_FALSE(screen.Locate());
  EXPECT_TRUE(screen.Locate());
  EXPECT_EQ(screen.ScreenMode(), ModePageHome);
  EXPECT_EQ(screen.GetOrigin(), kHomeIcon);

  // The icon gone (a dialog over it, say): the page mode at its last place.
  desktop.SetContent(w, Page().picture.Clone());
  EXPECT_TRUE(screen.Locate());
  EXPECT_EQ(screen.ScreenMode(), ModePage);
  EXPECT_EQ(screen.GetOrigin(), kHomeIcon);
}

using ZoomResetTest = test::SyntheticScreenTest;

// Reduces the recorded input to pairs of virtual key and release flag, in the order sent, so that
// a whole chord can be compared at once.
std::vector<std::pair<int, bool>> Keys(FakeDesktop& d) {
  std::vector<std::pair<int, bool>> out;
  for (const InputEvent& e : d.EventsOfType(InputEvent::Type::kKey)) out.emplace_back(e.virtualKey, e.release);
  return out;
}

// Control has to go down before 0 and come up after it, or the browser would receive a plain 0.
const std::vector<std::pair<int, bool>> kControlZero = {
    {kVkControl, false}, {kVk0, false}, {kVk0, true}, {kVkControl, true}};

// The three seconds run from the pass that first chose the window, and they pass while it is
// behind others: after 5000 ms in the background, the first pass with the window in front and play
// off sends the chord. A pass that is held back does not use up the reset. The limit is inclusive:
// nothing at 2999 ms, sent at 3000.
TEST_F(ZoomResetTest, SentOnceAWindowHasBeenInFrontThreeSecondsAndAutoPlayIsOff) {
  const WindowId w = AddBrowser(Page());
  screen.Locate();
  EXPECT_TRUE(screen.ZoomResetPending());
  desktop.AdvanceTime(5000);
  screen.Locate();
  EXPECT_TRUE(Keys(desktop).empty()) << "not in front";

  desktop.SetForegroundWindow(w);
  flags.playing = true;
  screen.Locate();
  EXPECT_TRUE(Keys(desktop).empty()) << "while playing";

  flags.playing = false;
  screen.Locate();
  EXPECT_EQ(Keys(desktop), kControlZero);
  EXPECT_FALSE(screen.ZoomResetPending());
  desktop.AdvanceTime(60000);
  screen.Locate();
  EXPECT_EQ(Keys(desktop).size(), 4u) << "once per window";

  // Another window becomes the game window: it is owed its own reset,
  // counted from when it was first chosen.
  desktop.CloseWindow(w);
  const WindowId other = AddBrowser(Page(), {100, 100, 1100, 900});
  desktop.SetForegroundWindow(other);
  desktop.ClearInput();
  screen.Locate();
  desktop.AdvanceTime(2999);
  screen.Locate();
  EXPECT_TRUE(Keys(desktop).empty());
  desktop.AdvanceTime(1);
  screen.Locate();
  EXPECT_EQ(Keys(desktop), kControlZero);
}

TEST_F(ZoomResetTest, OnlyBrowsersGetTheChord) {
  // clang-format off
  const struct {
    const char* cls;
    bool sent;
  } cases[] = {{"Chrome_WidgetWin_1", true}, {"Navigator.firefox", true}, {"MozillaWindowClass", true},
               {"Chromium", true}, {"XTerm", false}};
  // clang-format on
  for (const auto& c : cases) {
    const WindowId w = AddBrowser(Page(), {50, 40, 1050, 840}, c.cls);
    desktop.SetForegroundWindow(w);
    desktop.ClearInput();
    GameScreen fresh(&flags, test::SyntheticTable());
    fresh.Locate();
    desktop.AdvanceTime(3000);
    fresh.Locate();
    EXPECT_EQ(!Keys(desktop).empty(), c.sent) << c.cls;
    // Cleared for XTerm as well, where no key was sent, so a false value means the matter is
    // settled and not that the chord went out.
    EXPECT_FALSE(fresh.ZoomResetPending()) << c.cls;
    desktop.CloseWindow(w);
  }
}

}  // namespace
}  // namespace vz
