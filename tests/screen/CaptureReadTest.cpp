#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "image/PictureFile.h"
#include "image/Toolkit.h"
#include "platform/Settings.h"
#include "screen/GameScreen.h"
#include "tests/support/FakeDesktopFixture.h"
#include "tests/support/UnusedBytes.h"

namespace vz {
namespace {

// Window pictures of the practice game in Chromium (tests/data/screens,
// made by make-captures.sh there; each .log beside a picture is what the
// game said it showed), read with the program's own pictures and glyphs.
class CaptureReadTest : public test::FakeDesktopFixture {
 protected:
  CaptureReadTest() : saved(ProgramSettings()) { ProgramSettings().goldwordsonly = true; }
  ~CaptureReadTest() override { ProgramSettings() = saved; }

  // The picture as a window of its size less the extra column and row a
  // window picture holds; with `pageChild`, a Chrome window with its page
  // area, as the X11 desktop reports one. With `unusedBytesSet`, as a capture
  // shows it where windows drawn with an alpha channel left theirs behind.
  WindowId Show(const std::string& name, bool pageChild, bool unusedBytesSet) {
    PictureResult p = ReadPictureFile(std::filesystem::path(VZ_TEST_DATA_DIR) / "screens" / (name + ".png"));
    EXPECT_TRUE(p.Ok()) << name << ": " << p.Message();
    FakeWindow w = test::BrowserWindow({0, 0, p.Value().Width() - 1, p.Value().Height() - 1}, "Word Vexle",
                                       pageChild ? "Chromium" : "zindy-test");
    w.content = unusedBytesSet ? test::WithUnusedBytesSet(std::move(p.Value())) : std::move(p.Value());
    const WindowId id = desktop.AddWindow(std::move(w));
    if (pageChild) test::AddPageChild(desktop, id, {1, 20, 1 + 848, 20 + 600});
    return id;
  }

  Settings saved;
};

TEST_F(CaptureReadTest, EveryScreenOfThePracticeGameReadsAsTheGameLoggedWhateverItsUnusedBytesHold) {
  struct Case {
    const char* name;
    int mode;
    Point origin;
    const char* state;
    int gold;
    int score = 0, tokens = 0;
    bool pageChild = false;
  };
  const Case cases[] = {
      {"board", ModeBoard, {741, 405}, "stream.........X.XX..", 30},
      {"board-plain", ModeBoard, {741, 405}, "boxing.........X.XX..", 6},
      {"board-entered", ModeBoard, {741, 405}, "s.r.am.........X.XX..", 30},
      {"board-next", ModeBoard, {741, 405}, "planet.........X..XX.", 12},
      {"results", ModeResults, {601, 200}, "..............X......", 0, 1234, 56},
      {"results-bonus", ModeResults, {601, 200}, "......X.......X......", 0, 987, 21},
      {"popup", ModeCloseCross, {641, 140}, ".......X.............", 0},
      {"start", ModeWoodCorner, {701, 170}, "...........X.........", 0},
      {"site-continue", ModePageHome, {971, 120}, ".....................", 0, 0, 0, true},
      {"site-game", ModePageHome, {971, 120}, ".....................", 0, 0, 0, true},
      {"site-back", ModePageHome, {971, 120}, ".....................", 0, 0, 0, true},
  };
  for (const bool unusedBytesSet : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(unusedBytesSet ? "unused bytes set" : "unused bytes clear");
      const WindowId w = Show(c.name, c.pageChild, unusedBytesSet);
      GameScreen screen;
      ScreenState state;
      for (int pass = 0; pass < 7 && !screen.IsLocated(); ++pass) state = screen.ReadScreenState();
      // Once more in the located square, as every later tick reads.
      state = screen.ReadScreenState();
      EXPECT_EQ(screen.ScreenMode(), c.mode) << c.name;
      EXPECT_EQ(screen.GetOrigin(), c.origin) << c.name;
      EXPECT_EQ(state, c.state) << c.name;
      EXPECT_EQ(screen.GoldMarkerCount(), c.gold) << c.name;
      if (c.mode == ModeResults) {
        EXPECT_EQ(screen.ReadScore(), c.score) << c.name;
        EXPECT_EQ(screen.ReadTokens(), c.tokens) << c.name;
      }
      EXPECT_EQ(MatchTolerance(), kRestingMatchTolerance) << c.name;
      desktop.CloseWindow(w);
    }
  }
}

}  // namespace
}  // namespace vz
