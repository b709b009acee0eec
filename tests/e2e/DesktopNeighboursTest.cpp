#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <xcb/xcb.h>

#include "tests/e2e/AutoPlayFixture.h"
#include "tests/support/TestWindow.h"

namespace vz::test::e2e {
namespace {

constexpr const char* kNeighbourTitle = "Neighbour Page";

// An ordinary page with no game that writes a console line for every press
// it receives, so the test can tell whether a click of the program landed
// in it.
constexpr const char* kNeighbourPage = R"(<!doctype html>
<html><head><meta charset="utf-8"><title>Neighbour Page</title></head>
<body style="margin:0;height:100vh;background:#d8e0ea;font:16px sans-serif">
<p style="margin:20px">An ordinary page beside the game.</p>
<script>
document.addEventListener("mousedown", function (e) {
  console.log("NEIGHBOUR press " + e.screenX + "," + e.screenY);
});
</script>
</body></html>
)";

// The other windows of a user's desktop beside the game: they are watched
// through a connection of the test's own, never through the program.
class DesktopNeighboursTest : public WatchedDesktopTest {
 protected:
  // The top-level window a user sees at a screen point.
  WindowId TopWindowAt(Point screen) {
    WindowId w = desktop_->WindowFromPoint(screen);
    const WindowId root = desktop_->DesktopWindow();
    for (int depth = 0; depth < 16 && w != kNoWindow; ++depth) {
      const WindowId up = desktop_->Parent(w);
      if (up == kNoWindow || up == root) break;
      w = up;
    }
    return w;
  }

  Point CentreOf(WindowId w) {
    const Rect r = desktop_->WindowRect(w).value_or(Rect{});
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }

  // The game is where the user sees it: active and not covered.
  bool GameInFront(WindowId game) {
    return desktop_->ForegroundWindow() == game && TopWindowAt(CentreOf(game)) == game;
  }

  // Starts the neighbour page in a Chromium of its own (its own profile),
  // placed beside the game; its console goes to neighbourLog_.
  void StartNeighbour(Point at, Size page) {
    const std::filesystem::path file = server_->Folder() / "neighbour.html";
    WriteFile(file, kNeighbourPage);
    neighbourLog_ = server_->Folder() / "neighbour.log";
    neighbour_ = ChildProcess::Start(
        {"chromium", "--no-sandbox", "--test-type", "--disable-gpu", "--no-first-run", "--force-device-scale-factor=1",
         "--disable-background-networking", "--disable-component-update", "--disable-sync", "--enable-logging=stderr",
         "--v=0", "--user-data-dir=" + (server_->Folder() / "neighbour-profile").string(),
         "--window-position=" + std::to_string(at.x) + "," + std::to_string(at.y),
         "--window-size=" + std::to_string(page.width) + "," + std::to_string(page.height),
         "--app=file://" + file.string()},
        {"DISPLAY=" + server_->Display(), "HOME=" + server_->Folder().string()}, neighbourLog_);
    ASSERT_TRUE(neighbour_);
  }

  void WaitForNeighbour() {
    ASSERT_TRUE(
        WaitUntil([&] { return (neighbourWindow_ = FindTitled(kNeighbourTitle)) != kNoWindow; }, ScaledWait(30000)))
        << "the neighbour page did not show; see " << neighbourLog_;
  }

  int NeighbourPresses() const {
    const std::string log = ReadFile(neighbourLog_);
    int n = 0;
    for (size_t at = log.find("NEIGHBOUR press"); at != std::string::npos; at = log.find("NEIGHBOUR press", at + 1)) {
      ++n;
    }
    return n;
  }

  std::string Report() const {
    return "Game log:\n" + Tail(ReadFile(gameLog_)) + "\nProgram:\n" + ReadFile(programLog_);
  }

  std::unique_ptr<ChildProcess> neighbour_;
  std::filesystem::path neighbourLog_;
  WindowId neighbourWindow_ = kNoWindow;
};

// Presses the X server delivered to a window of the test's own.
int PressesOn(XServer& server, xcb_window_t window) {
  int n = 0;
  while (server.WaitForEvent(
      [&](const xcb_generic_event_t& e) {
        return (e.response_type & 0x7f) == XCB_BUTTON_PRESS &&
               reinterpret_cast<const xcb_button_press_event_t&>(e).event == window;
      },
      0)) {
    ++n;
  }
  return n;
}

TEST_F(DesktopNeighboursTest, GameCoveredMidRoundIsBroughtBackToTheFrontAndPlayedOn) {
  StartGame({"seed=7", "round=90", "start=1", "popup=0", "site=0"});
  ASSERT_FALSE(HasFatalFailure());
  StartProgram({"--autoplay"});
  ASSERT_FALSE(HasFatalFailure());
  // The page may log before the window manager has its title.
  WindowId game = kNoWindow;
  ASSERT_TRUE(WaitUntil([&] { return (game = FindTitled(kGameTitle)) != kNoWindow; }, ScaledWait(10000)))
      << "no visible window titled " << kGameTitle;
  ASSERT_TRUE(WaitUntil([&] { return CountEvents("\"accepted\":true") >= 2; }, ScaledWait(45000))) << Report();

  // A window the size of the screen, opened by the user over everything.
  TestWindowSpec spec;
  spec.title = "Cover";
  spec.rect = Rect{0, 0, 1600, 900};
  spec.eventMask = XCB_EVENT_MASK_BUTTON_PRESS;
  TestWindow cover(*server_, spec);
  ASSERT_TRUE(cover.Shown());
  // A click under way as the cover maps may bring the game up again first;
  // the user then raises the cover once more, as one would.
  ASSERT_TRUE(WaitUntil(
      [&] {
        if (TopWindowAt(CentreOf(game)) == cover.Id()) return true;
        Run({"xdotool", "windowraise", std::to_string(cover.Id())});
        return false;
      },
      ScaledWait(5000)))
      << "the cover did not go over the game: " << TopWindowAt(CentreOf(game));
  const int acceptedWhenCovered = CountEvents("\"accepted\":true");

  // A click already under way when the cover came may land on it; none after.
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  PressesOn(*server_, cover.Id());

  // Back after the keep-in-front timer's grace.
  ASSERT_TRUE(WaitUntil([&] { return GameInFront(game); }, ScaledWait(15000))) << "the game was not brought back\n"
                                                                               << Report();
  EXPECT_TRUE(WaitUntil([&] { return CountEvents("\"accepted\":true") >= acceptedWhenCovered + 2; }, ScaledWait(30000)))
      << "play did not go on\n"
      << Report();
  EXPECT_EQ(PressesOn(*server_, cover.Id()), 0) << "the program clicked the window over the game";
  EXPECT_EQ(CountEvents("\"ev\":\"miss\""), 0) << "a click missed the game's elements:\n" << ReadFile(gameLog_);
  EXPECT_TRUE(program_->Running()) << ReadFile(programLog_);
}

TEST_F(DesktopNeighboursTest, SecondBrowserBesideTheGameIsNeverChosenNorClicked) {
  StartNeighbour({1060, 440}, {520, 420});
  ASSERT_FALSE(HasFatalFailure());
  StartGame({"seed=11", "round=20", "start=1", "popup=0", "site=0"});
  ASSERT_FALSE(HasFatalFailure());
  WaitForNeighbour();
  ASSERT_FALSE(HasFatalFailure());
  // The page may log before the window manager has its title.
  WindowId game = kNoWindow;
  ASSERT_TRUE(WaitUntil([&] { return (game = FindTitled(kGameTitle)) != kNoWindow; }, ScaledWait(10000)))
      << "no visible window titled " << kGameTitle;

  // The user reads the other page, a click that also shows the page reports
  // presses, then brings the game to the front and starts the program.
  // A browser still busy with its first paint may drop a press, as it
  // does a user's; the user clicks again.
  const Point inNeighbour = CentreOf(neighbourWindow_);
  bool pressed = false;
  for (int attempt = 0; attempt < 5 && !pressed; ++attempt) {
    ASSERT_TRUE(
        Run({"xdotool", "mousemove", std::to_string(inNeighbour.x), std::to_string(inNeighbour.y), "click", "1"}));
    pressed = WaitUntil([&] { return NeighbourPresses() >= 1; }, ScaledWait(3000));
  }
  ASSERT_TRUE(pressed) << "the neighbour page logs no presses";
  // A press the browser only held back may still come in; let it settle.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const int userPresses = NeighbourPresses();
  ASSERT_TRUE(desktop_->SetForegroundWindow(game));
  ASSERT_TRUE(WaitUntil([&] { return GameInFront(game); }, ScaledWait(5000)));
  StartProgram({"--autoplay"});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(WaitUntil([&] { return CountEvents("\"accepted\":true") >= 2; }, ScaledWait(45000))) << Report();

  // Mid-round the user switches to the other browser from the keyboard.
  ASSERT_TRUE(desktop_->SetForegroundWindow(neighbourWindow_));
  const int acceptedThen = CountEvents("\"accepted\":true");

  EXPECT_TRUE(WaitUntil([&] { return GameInFront(game); }, ScaledWait(15000))) << "the game was not kept\n" << Report();
  EXPECT_TRUE(WaitUntil([&] { return CountEvents("\"accepted\":true") >= acceptedThen + 2; }, ScaledWait(30000)))
      << "play did not go on\n"
      << Report();
  EXPECT_TRUE(WaitUntil([&] { return CountEvents("\"ev\":\"round-end\"") >= 1; }, ScaledWait(30000)))
      << "the round was not played to its end\n"
      << Report();
  // A gold word found gives the next round, none gives the results and Play Again.
  EXPECT_TRUE(WaitUntil(
      [&] { return CountEvents("\"element\":\"next-round\"") + CountEvents("\"element\":\"play-again\"") >= 1; },
      ScaledWait(15000)))
      << "the program did not go on after the round\n"
      << Report();

  EXPECT_EQ(NeighbourPresses(), userPresses) << "the program clicked the other browser:\n" << ReadFile(neighbourLog_);
  EXPECT_EQ(CountEvents("\"ev\":\"miss\""), 0) << "a click missed the game's elements:\n" << ReadFile(gameLog_);
  EXPECT_TRUE(program_->Running()) << ReadFile(programLog_);
}

}  // namespace
}  // namespace vz::test::e2e
