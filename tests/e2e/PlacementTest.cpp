#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/AutoPlayFixture.h"
#include "tests/support/ProgramTitle.h"

namespace vz::test::e2e {
namespace {

// Where the window manager and the program itself put the program's window,
// watched through a connection of the test's own.
class PlacementTest : public WatchedDesktopTest {
 protected:
  // A window without a rectangle reads as a default Rect, so a polling lambda can go on instead of
  // touching an empty optional.
  Rect RectOf(WindowId w) { return desktop_->WindowRect(w).value_or(Rect{}); }
  static std::string Describe(const Rect& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
  }

  // The window's frame corner once it has stopped moving.
  Point SettledCorner(WindowId w) {
    // First reading of the comparison below. A changed reading replaces it, so the wait ends at
    // the first two neighbouring readings that agree.
    Rect last = RectOf(w);
    WaitUntil(
        [&] {
          // The pause sits inside the condition so that two readings are at least 300 ms apart,
          // however fast WaitUntil polls.
          std::this_thread::sleep_for(std::chrono::milliseconds(300));
          const Rect now = RectOf(w);
          const bool still = now == last;
          last = now;
          return still;
        },
        ScaledWait(5000));
    // The outcome of the wait is not checked: after a timeout this is simply the latest corner
    // seen.
    return {last.left, last.top};
  }

  bool SettingsHold(Point corner) {
    const std::string ini = ReadFile(folder_ / "Karvo.ini");
    // The line end belongs to the search text. Without it a corner at 124 would also match
    // "Left:=1240".
    return ini.find("[PLACEMENT]") != std::string::npos &&
           ini.find("Left:=" + std::to_string(corner.x) + "\n") != std::string::npos &&
           ini.find("Top:=" + std::to_string(corner.y) + "\n") != std::string::npos;
  }

  std::string Report() const {
    return "Game log:\n" + Tail(ReadFile(gameLog_)) + "\nProgram:\n" + ReadFile(programLog_) + "\nKarvo.ini:\n" +
           ReadFile(folder_ / "Karvo.ini");
  }

  // The game, then the program started with `options`, each with its window
  // showing; `game` and `own` are those windows.
  void StartBoth(const std::vector<std::string>& options, WindowId& game, WindowId& own) {
    StartGame({"seed=7", "round=90", "start=1", "popup=0", "site=0"});
    ASSERT_FALSE(HasFatalFailure());
    game = WaitForWindow(kGameTitle);
    ASSERT_NE(game, kNoWindow);
    StartProgram(options);
    ASSERT_FALSE(HasFatalFailure());
    own = WaitForWindow(MainWindowTitle());
    ASSERT_NE(own, kNoWindow) << Report();
  }
};

TEST_F(PlacementTest, FirstStartOpensBesideTheGameAndStaysOffItWhilePlaying) {
  WindowId game = kNoWindow, own = kNoWindow;
  ASSERT_NO_FATAL_FAILURE(StartBoth({"--autoplay"}, game, own));

  const Rect work = desktop_->WorkArea();
  // Keeps the first overlap seen. Looking just at the end would miss a window that lay over the
  // game for a while and then moved off.
  std::string overlap;
  ASSERT_TRUE(WaitUntil(
      [&] {
        const Rect r = RectOf(own);
        const Rect g = RectOf(game);
        if (overlap.empty() && r.Intersects(g)) overlap = Describe(r) + " over the game at " + Describe(g);
        // Three accepted plays end the wait; until then each poll also samples both rectangles.
        return CountEvents("\"accepted\":true") >= 3;
      },
      ScaledWait(45000)))
      << "no play beside the game\n"
      << Report();
  EXPECT_EQ(overlap, "") << "the program's window lay over the game";
  const Rect r = RectOf(own);
  EXPECT_TRUE(r.left >= work.left && r.right <= work.right && r.top >= work.top && r.bottom <= work.bottom)
      << "outside the work area: " << r.left << "," << r.top << "-" << r.right << "," << r.bottom;
  EXPECT_EQ(CountEvents("\"ev\":\"miss\""), 0) << "a press missed the game's elements\n" << ReadFile(gameLog_);
}

TEST_F(PlacementTest, OpensOverTheGameMovesAsideAndPlays) {
  // The user put the window over the game's tiles in an earlier run.
  WriteFile(folder_ / "Karvo.ini",
            "[AUTO-PLAY]\nAlwaysPlayAgain:=1\n[GENERAL]\nAlwaysOnTop:=1\n[PLACEMENT]\nLeft:=300\nTop:=380\n");
  // The settings file is in place by now; it has to be there before StartBoth launches the
  // program, which reads its corner at the start.
  WindowId game = kNoWindow, own = kNoWindow;
  ASSERT_NO_FATAL_FAILURE(StartBoth({"--autoplay"}, game, own));

  ASSERT_TRUE(WaitUntil([&] { return CountEvents("\"accepted\":true") >= 3; }, ScaledWait(45000)))
      << "no play after stepping aside\n"
      << Report();
  // Here the window begins on top of the game, so just its place after three accepted plays
  // counts, not the way there.
  EXPECT_FALSE(RectOf(own).Intersects(RectOf(game))) << "still over the game";
  EXPECT_EQ(CountEvents("\"ev\":\"miss\""), 0) << ReadFile(gameLog_);
}

TEST_F(PlacementTest, RemembersWhereTheUserPutItAcrossMinimiseCollapseAndRuns) {
  WindowId game = kNoWindow, own = kNoWindow;
  ASSERT_NO_FATAL_FAILURE(StartBoth({}, game, own));
  SettledCorner(own);

  // The user drags it somewhere else.
  ASSERT_TRUE(Run({"xdotool", "windowmove", std::to_string(own), "1240", "300"}));
  ASSERT_TRUE(WaitUntil([&] { return RectOf(own).left > 1200; }, ScaledWait(5000))) << "the move did not happen";
  const Point placed = SettledCorner(own);
  ASSERT_TRUE(WaitUntil([&] { return SettingsHold(placed); }, ScaledWait(5000)))
      << "not remembered at " << placed.x << "," << placed.y << "\n"
      << Report();

  ASSERT_TRUE(Run({"xdotool", "windowminimize", std::to_string(own)}));
  ASSERT_TRUE(WaitUntil([&] { return desktop_->IsMinimised(own); }, ScaledWait(5000)));
  ASSERT_TRUE(Run({"xdotool", "windowactivate", std::to_string(own)}));
  ASSERT_TRUE(WaitUntil([&] { return !desktop_->IsMinimised(own); }, ScaledWait(5000)));
  EXPECT_EQ(SettledCorner(own), placed) << "moved by minimise and restore";

  // Collapse folds the window from the bottom; its corner stays. The
  // Collapse button lies 33 pixels below the AutoPlay button, the one
  // control with a window of its own.
  std::optional<Rect> autoPlay;
  for (WindowId child : desktop_->ChildWindows(own)) {
    const std::optional<Rect> r = desktop_->WindowRect(child);
    if (r && r->Width() == 101 && r->Height() == 31) autoPlay = r;
  }
  ASSERT_TRUE(autoPlay) << "no AutoPlay button window";
  const int heightBefore = RectOf(own).Height();
  ASSERT_TRUE(Run({"xdotool", "mousemove", std::to_string((autoPlay->left + autoPlay->right) / 2),
                   std::to_string((autoPlay->top + autoPlay->bottom) / 2 + 33), "click", "1"}));
  ASSERT_TRUE(WaitUntil([&] { return RectOf(own).Height() == heightBefore - 232; }, ScaledWait(5000)))
      << "not collapsed: height " << RectOf(own).Height() << " was " << heightBefore;
  EXPECT_EQ(SettledCorner(own), placed) << "moved by Collapse";

  // The next run opens where this one was left.
  program_->Stop();
  program_.reset();
  ASSERT_TRUE(WaitUntil([&] { return !desktop_->IsWindow(own); }, ScaledWait(5000)));
  StartProgram({});
  ASSERT_FALSE(HasFatalFailure());
  own = WaitForWindow(MainWindowTitle());
  ASSERT_NE(own, kNoWindow) << Report();
  EXPECT_EQ(SettledCorner(own), placed) << Report();
}

}  // namespace
}  // namespace vz::test::e2e
