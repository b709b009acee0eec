#include <gtest/gtest.h>

#include <vector>

#include "platform/Settings.h"
#include "screen/GameScreen.h"
#include "tests/screen/SyntheticScreen.h"

namespace vz {
namespace {

using test::Page;

constexpr Point kBoard{700, 400};
constexpr Rect kWindow{50, 40, 1050, 840};

class ClickRegionsTest : public test::SyntheticScreenTest {
 protected:
  // A located board with its tiles laid out.
  WindowId ShowBoard() {
    Page page;
    page.Put(157, kBoard);
    const WindowId w = AddBrowser(page, kWindow);
    // Locating may take several reads; the limit of seven makes a failure end in the check below
    // instead of an endless loop.
    for (int i = 0; i < 7 && !screen.IsLocated(); ++i) screen.ReadScreenState();
    EXPECT_TRUE(screen.IsLocated());
    return w;
  }

  // Where each press landed, in window coordinates.
  std::vector<Point> Presses() {
    std::vector<Point> out;
    for (const InputEvent& e : desktop.EventsOfType(InputEvent::Type::kButton)) {
      EXPECT_EQ(e.button, MouseButton::kLeft);
      // Events carry screen pixels, while regions are relative to the window: a press at (760,
      // 450) becomes (710, 410). Releases are left out, so a click counts once.
      if (!e.release) out.push_back({e.pixel.x - kWindow.left, e.pixel.y - kWindow.top});
    }
    return out;
  }
};

TEST_F(ClickRegionsTest, FlagsSettingAndForegroundDecideHowFarTheListIsClicked) {
  struct Case {
    const char* name;
    bool playing;
    bool singleWord;
    bool alwaysPlayAgain;
    bool inFront;
    bool buttonHeld;
    ActionList actions;
    std::vector<int> clicked;
  };
  // Actions are positions in the screen state, 0 to 20, so -1 and 21 fall outside it and are
  // passed over without ending the list. Position 14 is play again: when it is unwanted, the 1
  // after it is not clicked either, unless a single word is being entered.
  const Case cases[] = {
      {"AutoPlay off", false, false, true, true, false, {0, 1}, {}},
      {"everything clicked", true, false, true, true, false, {2, 17, 14}, {2, 17, 14}},
      {"play again unwanted stops the list", true, false, false, true, false, {0, 14, 1}, {0}},
      {"single word goes past play again", true, true, false, true, false, {0, 14, 1}, {0, 14, 1}},
      {"game behind another window", true, false, true, false, false, {3}, {}},
      {"single word needs no foreground", true, true, true, false, false, {3, 4}, {3, 4}},
      {"button held", true, false, true, true, true, {3}, {}},
      {"unknown positions skipped", true, false, true, true, false, {-1, 21, 5}, {5}},
  };
  for (const Case& c : cases) {
    const WindowId w = ShowBoard();
    flags.playing = c.playing;
    flags.singleWord = c.singleWord;
    ProgramSettings().AlwaysPlayAgain = c.alwaysPlayAgain;
    // When this is skipped the new window stays without the foreground, which the two cases with
    // inFront false depend on.
    if (c.inFront) desktop.SetForegroundWindow(w);
    desktop.SetButtonHeld(MouseButton::kLeft, c.buttonHeld);
    // Drops the events of earlier cases, so that Presses() sees this list alone.
    desktop.ClearInput();
    // The result is true even where nothing was clicked; the presses alone tell the cases apart.
    EXPECT_TRUE(screen.ClickRegions(c.actions)) << c.name;
    const std::vector<Point> presses = Presses();
    // Must stop the test on a mismatch, because the loop below indexes c.clicked by press.
    ASSERT_EQ(presses.size(), c.clicked.size()) << c.name;
    for (size_t i = 0; i < presses.size(); ++i)
      EXPECT_TRUE(screen.Region(c.clicked[i]).Contains(presses[i])) << c.name << ", click " << i;
    desktop.SetButtonHeld(MouseButton::kLeft, false);
    desktop.CloseWindow(w);
    screen.Locate();  // forgets the closed window
  }
}

// The user presses the button while a word is being entered: the rest of
// the word is not pressed, since our release would end the user's hold.
TEST_F(ClickRegionsTest, ButtonPressedMidWordStopsThePressesAfterIt) {
  const WindowId w = ShowBoard();
  desktop.SetForegroundWindow(w);
  flags.playing = true;
  desktop.ClearInput();
  // The user's press comes during the wait after the first finished word.
  desktop.SetTimeHook([&](uint32_t) {
    if (desktop.TotalSlept() > 300) desktop.SetButtonHeld(MouseButton::kLeft, true);
  });
  screen.ClickRegions({0, 17, 1, 2, 17});
  desktop.SetTimeHook({});
  const std::vector<Point> presses = Presses();
  ASSERT_EQ(presses.size(), 2u);
  EXPECT_TRUE(screen.Region(0).Contains(presses[0]));
  EXPECT_TRUE(screen.Region(17).Contains(presses[1]));
  desktop.SetButtonHeld(MouseButton::kLeft, false);
}

TEST_F(ClickRegionsTest, NothingIsClickedBeforeTheGameIsLocated) {
  const WindowId w = AddBrowser(Page(), kWindow);
  desktop.SetForegroundWindow(w);
  // Foreground and playing are both as a click needs them, so the missing location is what holds
  // the presses back.
  flags.playing = true;
  screen.Locate();
  EXPECT_TRUE(screen.ClickRegions({6, 7, 17}));
  EXPECT_TRUE(desktop.Events().empty());
}

TEST_F(ClickRegionsTest, WaitsBeforePlayAgainAndAfterAFinishedWordUnlessEnteringOneWord) {
  for (const bool single : {false, true}) {
    const WindowId w = ShowBoard();
    desktop.SetForegroundWindow(w);
    flags.playing = true;
    flags.singleWord = single;
    desktop.ClearInput();
    screen.ClickRegions({17, 14});
    std::vector<uint32_t> presses;
    for (const InputEvent& e : desktop.EventsOfType(InputEvent::Type::kButton))
      if (!e.release) presses.push_back(e.tick);
    ASSERT_EQ(presses.size(), 2u);
    // Between the presses: the click of 17 itself (under 40 ms), then the
    // waits of 600 and 2000 ms.
    const uint32_t gap = presses[1] - presses[0];
    if (single) {
      EXPECT_LT(gap, 100u);
    } else {
      // The waits add up to 600 + 2000 = 2600 ms, and the click's own time of under 40 ms keeps
      // the gap below 2700. With a single word both waits are dropped.
      EXPECT_GE(gap, 2600u);
      EXPECT_LT(gap, 2700u);
    }
    desktop.CloseWindow(w);
    screen.Locate();
  }
}

TEST_F(ClickRegionsTest, PlayAgainIsClickedWhereRegion10Lies) {
  constexpr Point kResults{700, 200};
  const WindowId w = AddBrowser(Page().Put(202, kResults).Put(215, {kResults.x - 200, kResults.y + 340}), kWindow);
  ScreenState s;
  for (int i = 0; i < 7 && !screen.IsLocated(); ++i) s = screen.ReadScreenState();
  // Play again has to be showing in the state, or the click below would prove nothing about its
  // place.
  ASSERT_EQ(s[14], 'X');
  desktop.SetForegroundWindow(w);
  flags.playing = true;
  screen.ClickRegions({14});
  const std::vector<InputEvent> presses = desktop.EventsOfType(InputEvent::Type::kButton);
  ASSERT_FALSE(presses.empty());
  // With the results at (700, 200) this is (425, 517)-(594, 564) in window coordinates. Picture
  // 215, put at (500, 540), lies inside it.
  const Rect region10{kResults.x - 275, kResults.y + 317, kResults.x - 106, kResults.y + 364};
  EXPECT_TRUE(region10.Contains({presses[0].pixel.x - kWindow.left, presses[0].pixel.y - kWindow.top}));
}

}  // namespace
}  // namespace vz

namespace vz {
namespace {

TEST_F(ClickRegionsTest, ElementsBeyondTheWindowOrTheScreenAreNotClicked) {
  // The board near the window's bottom edge: its word-finished element (17,
  // 3 to 50 below the origin) lies partly beyond the window. Then the whole
  // window partly below the screen's edge (the screen is 1920 x 1080).
  struct Case {
    const char* name;
    Point board;
    Rect window;
  };
  // In the first case element 17 spans 773 to 820 in a window 800 high. In the second it spans 363
  // to 410, which fits the window, but from a window top of 700 that is 1063 to 1110 on a screen
  // 1080 high.
  const Case cases[] = {
      {"window too short for the game", {700, 770}, {50, 40, 1050, 840}},
      {"window off the screen's bottom", {700, 360}, {50, 700, 1050, 1500}},
  };
  for (const Case& c : cases) {
    const WindowId w = AddBrowser(Page().Put(157, c.board), c.window);
    // A new reader for each case, so that neither a location nor the alarm carries over.
    GameScreen fresh(&flags, test::SyntheticTable());
    for (int i = 0; i < 7 && !fresh.IsLocated(); ++i) fresh.ReadScreenState();
    ASSERT_TRUE(fresh.IsLocated()) << c.name;
    desktop.SetForegroundWindow(w);
    flags.playing = true;
    desktop.ClearInput();
    fresh.ClickRegions({17});
    EXPECT_TRUE(desktop.EventsOfType(InputEvent::Type::kButton).empty()) << c.name;
    EXPECT_TRUE(fresh.PageTooSmall()) << c.name;
    // An element the window shows is clicked, and the alarm is over.
    fresh.ClickRegions({15});
    // One click gives two button events, press and release; the refused 17 added none.
    EXPECT_EQ(desktop.EventsOfType(InputEvent::Type::kButton).size(), 2u) << c.name;
    EXPECT_FALSE(fresh.PageTooSmall()) << c.name;
    desktop.CloseWindow(w);
  }
}

TEST_F(ClickRegionsTest, AScreenButtonIsPressedAgainOnlyAfterTheScreenChangedOrLongAfter) {
  // A late repaint still shows the screen whose button was pressed: Firefox
  // on a busy machine has shown it for two seconds after the press.
  const WindowId w = ShowBoard();
  desktop.SetForegroundWindow(w);
  flags.playing = true;
  // Halved because a click is recorded as a press and a release. The count runs on through the
  // whole test, as the input is not cleared in between.
  const auto presses = [&] { return desktop.EventsOfType(InputEvent::Type::kButton).size() / 2; };
  screen.ClickRegions({11});
  ASSERT_EQ(presses(), 1u);
  desktop.AdvanceTime(3000);
  // Reading the same picture again does not count as a change of screen, so the button stays
  // blocked.
  screen.ReadScreenState();
  screen.ClickRegions({11});
  EXPECT_EQ(presses(), 1u) << "pressed again 3 s later on the same screen";
  screen.ClickRegions({3, 4});
  EXPECT_EQ(presses(), 3u) << "tiles are pressed as often as asked";
  // The tile presses in between lift the block at once, without any time being advanced.
  screen.ClickRegions({11});
  EXPECT_EQ(presses(), 4u) << "after another press";
  desktop.AdvanceTime(5000);
  screen.ClickRegions({11});
  EXPECT_EQ(presses(), 5u) << "5 s later: a press the game missed is tried again";

  // Another screen came and went: the button is new and pressed at once.
  ASSERT_TRUE(desktop.SetContent(w, Page().Put(202, {700, 200}).picture.Clone()));
  // The results must really be recognised before the board returns; otherwise the reader would
  // have seen no change of screen.
  for (int i = 0; i < 7 && screen.ScreenMode() != ModeResults; ++i) screen.ReadScreenState();
  ASSERT_EQ(screen.ScreenMode(), ModeResults);
  ASSERT_TRUE(desktop.SetContent(w, Page().Put(157, kBoard).picture.Clone()));
  for (int i = 0; i < 7 && screen.ScreenMode() != ModeBoard; ++i) screen.ReadScreenState();
  ASSERT_EQ(screen.ScreenMode(), ModeBoard);
  // The test has not advanced the clock since the fifth press, so it is the change of screen that
  // allows this one.
  screen.ClickRegions({11});
  EXPECT_EQ(presses(), 6u) << "after the screen changed";
}

}  // namespace
}  // namespace vz
