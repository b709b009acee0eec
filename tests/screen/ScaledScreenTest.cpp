#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "image/Capture.h"
#include "image/PageUnscale.h"
#include "image/PictureFile.h"
#include "platform/Settings.h"
#include "screen/GameScreen.h"
#include "screen/PictureReading.h"
#include "screen/PlayFlags.h"
#include "tests/image/ShowAtScale.h"
#include "tests/screen/GameNoise.h"
#include "tests/screen/StretchedCaptures.h"
#include "tests/support/FakeDesktopFixture.h"
#include "tests/support/UnusedBytes.h"

namespace vz {
namespace {

// Window pictures of the practice game shown at a device scale
// (tests/data/screens/scaled; the page starts at (1, 20) in a Chromium app
// window), read and played live through the locate passes.
constexpr Point kWindowAt{100, 50};
constexpr Point kPageInWindow{1, 20};
constexpr Point kBoardOrigin{740, 385};  // page pixels, as the game logged it
// Scale 1 gets a sweep, then each scale a pass, and the page a pass more.
constexpr int kPassesToFind = 14;

Bitmap Load(const std::filesystem::path& name) {
  PictureResult p = ReadPictureFile(std::filesystem::path(VZ_TEST_DATA_DIR) / "screens" / name);
  EXPECT_TRUE(p.Ok()) << name << ": " << p.Message();
  return std::move(p).Value();
}

// Whether a press at window pixel `at` hits page rectangle `page` in a
// window showing the page on `grid`, as a browser takes it: the page point
// under the pixel's corner, rounded down (Chromium) and to the nearest
// (Firefox).
bool HitsPage(const PageGrid& grid, const Rect& page, Point at) {
  const double u = (at.x - grid.CornerX()) / grid.scale, v = (at.y - grid.CornerY()) / grid.ScaleY();
  for (const double shift : {0.0, 0.5}) {
    if (!page.Contains(Point{static_cast<int>(std::floor(u + shift)), static_cast<int>(std::floor(v + shift))}))
      return false;
  }
  return true;
}

class ScaledScreenTest : public test::FakeDesktopFixture {
 protected:
  ScaledScreenTest() : FakeDesktopFixture({2560, 1600}), saved(ProgramSettings()) {
    ProgramSettings().goldwordsonly = true;
  }
  ~ScaledScreenTest() override { ProgramSettings() = saved; }

  // `picture` as the whole of a Chromium app window at kWindowAt, with its
  // page child of `pageSize` at `pageAt` when one is given.
  WindowId Show(Bitmap picture, Size pageSize = {}, Point pageAt = kPageInWindow) {
    FakeWindow w = test::BrowserWindow(
        {kWindowAt.x, kWindowAt.y, kWindowAt.x + picture.Width() - 1, kWindowAt.y + picture.Height() - 1}, "Word Vexle",
        "Chromium");
    w.content = std::move(picture);
    const WindowId id = desktop.AddWindow(std::move(w));
    if (pageSize.width > 0)
      test::AddPageChild(desktop, id, {pageAt.x, pageAt.y, pageAt.x + pageSize.width, pageAt.y + pageSize.height});
    return id;
  }

  // Reading passes until the board is located: the number of the pass that
  // located it, 0 when none did.
  int PassesToBoard() {
    for (int pass = 1; pass <= kPassesToFind; ++pass) {
      screen.ReadScreenState();
      if (screen.IsLocated() && screen.ScreenMode() == ModeBoard) return pass;
    }
    return 0;
  }
  // Then once more, in the square around the anchor, as every later tick
  // reads: that reading.
  ScreenState ReadUntilBoard() {
    PassesToBoard();
    return screen.ReadScreenState();
  }

  // Whether a press at window pixel `at` hits page rectangle `region` of the
  // screen's in a window showing the page on `grid`, the game's origin at
  // page pixel `gameOrigin`.
  bool Hits(const PageGrid& grid, const Rect& region, Point at, Point gameOrigin = kBoardOrigin) const {
    const Point o = screen.GetOrigin();
    return HitsPage(grid,
                    Rect{region.left - o.x + gameOrigin.x, region.top - o.y + gameOrigin.y,
                         region.right - o.x + gameOrigin.x, region.bottom - o.y + gameOrigin.y},
                    at);
  }

  // Shows picture `name` in window `w`, which its size must fill after the
  // fit, and reads until the page's continue button (element 8) is seen.
  void ReadFittedPage(WindowId w, const std::filesystem::path& name, ScreenState& state) {
    const Bitmap fitted = Load(name);
    const Rect r = *desktop.WindowRect(w);
    ASSERT_EQ((Size{r.Width() + 1, r.Height() + 1}), fitted.Dimensions());
    desktop.SetContent(w, fitted.Clone());
    state = BlankScreenState();
    for (int pass = 0; pass < kPassesToFind && state[8] != 'X'; ++pass) state = screen.ReadScreenState();
  }

  // Presses `actions` in window `w` (at `windowAt` on the screen) as play
  // does: where each press landed.
  std::vector<Point> PressAsPlay(WindowId w, const ActionList& actions, Point windowAt = kWindowAt) {
    desktop.SetForegroundWindow(w);
    flags.playing = true;
    desktop.ClearInput();
    screen.ClickRegions(actions);
    return Presses(windowAt);
  }

  // Presses `actions` in window `w` (at `windowAt` on the screen) as play
  // does; each press must hit its element as the window shows it on `shown`.
  void ExpectPressedWhereShown(WindowId w, const ActionList& actions, const PageGrid& shown, Point windowAt = kWindowAt,
                               Point gameOrigin = kBoardOrigin) {
    const std::vector<Point> presses = PressAsPlay(w, actions, windowAt);
    ASSERT_EQ(presses.size(), actions.size());
    for (size_t i = 0; i < actions.size(); ++i) {
      EXPECT_TRUE(Hits(shown, screen.Region(actions[i]), presses[i], gameOrigin))
          << "element " << actions[i] << " at " << presses[i].x << "," << presses[i].y;
    }
  }

  // Where each press landed, in the pixels of the window at `windowAt`.
  std::vector<Point> Presses(Point windowAt = kWindowAt) {
    std::vector<Point> out;
    for (const InputEvent& e : desktop.EventsOfType(InputEvent::Type::kButton)) {
      if (!e.release) out.push_back({e.pixel.x - windowAt.x, e.pixel.y - windowAt.y});
    }
    return out;
  }

  Settings saved;
  PlayFlags flags;
  GameScreen screen{&flags};
};

TEST_F(ScaledScreenTest, BoardAtADeviceScaleIsReadAndItsElementsClickedWhereTheWindowShowsThem) {
  struct Case {
    const char* name;
    double scale;
    double desktopScale;  // the hint; 0: none
    // The pass that locates the board: the sweep's first tries the first
    // scale (the desktop's, else the largest the window holds the page at),
    // the others follow a pass each once the sweep at 1 is over. One more
    // when anchor 170 read at 1 puts the origin off the window, and the
    // window is refused once for it.
    int pass;
    bool unusedBytesSet = false;  // as a capture of windows drawn with alpha
  };
  const Case cases[] = {
      {"chromium-1.25-board", 1.25, 0, 1},
      {"chromium-2-board", 2.0, 0, 1},
      {"chromium-2-board", 2.0, 2.0, 1},
      // 1.25 at once, then after the sweep 1.75 (the window holds the page
      // at it), then 1.5.
      {"chromium-1.5-board", 1.5, 1.25, 7, true},
  };
  const ActionList actions = {0, 5, 17};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " hint " + std::to_string(c.desktopScale));
    flags.playing = false;
    screen.SetDesktopScale(c.desktopScale);
    Bitmap picture = Load(std::filesystem::path("scaled") / (std::string(c.name) + ".png"));
    if (c.unusedBytesSet) picture = test::WithUnusedBytesSet(std::move(picture));
    const WindowId w = Show(std::move(picture));

    const int pass = PassesToBoard();
    EXPECT_GE(pass, c.pass);
    EXPECT_LE(pass, c.pass + 1);
    const ScreenState state = screen.ReadScreenState();
    EXPECT_EQ(state, "stream.........X..X..");
    EXPECT_EQ(screen.GoldMarkerCount(), 30);
    EXPECT_EQ(screen.Grid().scale, c.scale);
    EXPECT_EQ(PageToPicture(screen.Grid(), screen.GetOrigin()),
              PageToPicture(PageGrid{c.scale, kPageInWindow}, kBoardOrigin));
    // What zindy watch reports: the scale, and the origin where the window shows it.
    const PictureReading reading = DescribeReading(screen, state);
    EXPECT_EQ(reading.scale, c.scale);
    EXPECT_EQ(reading.origin, PageToPicture(PageGrid{c.scale, kPageInWindow}, kBoardOrigin));

    ExpectPressedWhereShown(w, actions, PageGrid{c.scale, kPageInWindow});
    EXPECT_FALSE(screen.PageTooSmall());
    desktop.CloseWindow(w);
    screen.Locate();  // forgets the closed window
  }
}

// Firefox at 1.25, 1.5 and 175 % and a tabbed Chromium window at 1.25 to
// 1.75 fill a content area of whole device pixels with the page stretched, so the rows
// (at 175 % the columns too) have a scale of their own and the grid starts
// at the area's corner, below the browser's bars. The board is found, read
// and its elements pressed where the window shows them.
TEST_F(ScaledScreenTest, PageStretchedToWholeDevicePixelsIsReadAndClickedWhereTheWindowShowsIt) {
  const ActionList actions = {0, 5, 17};
  for (const test::StretchedCapture& c : test::kStretchedBoards) {
    SCOPED_TRACE(c.name);
    flags.playing = false;
    const WindowId w = Show(Load(std::filesystem::path("scaled") / (std::string(c.name) + ".png")));
    ASSERT_GT(PassesToBoard(), 0);
    const PageGrid shown = SnappedPageGrid(c.scale, c.corner, c.device);
    EXPECT_EQ(screen.ReadScreenState(), "stream.........X..X..");
    EXPECT_EQ(screen.GoldMarkerCount(), 30);
    EXPECT_EQ(PageToPicture(screen.Grid(), screen.GetOrigin()), PageToPicture(shown, kBoardOrigin));

    ExpectPressedWhereShown(w, actions, shown);
    desktop.CloseWindow(w);
    screen.Locate();  // forgets the closed window
  }
}

// The results in a tabbed Chromium window at 1.25, its rows at 888/710: the
// score and tokens lie far from the anchor, and on one grid at 1.25 read as
// 4 and 6 where the window shows 1234 and 56.
TEST_F(ScaledScreenTest, StretchedResultsReadTheirScoreAndTokensAndThePlayAgainButtonIsPressedWhereShown) {
  constexpr Point kResultsOrigin{600, 180};  // page pixels, as the game logged it
  constexpr int kPlayAgain = 14;
  const WindowId w = Show(Load("scaled/chromium-tab-1.25-results.png"));
  for (int pass = 0; pass < kPassesToFind && !(screen.IsLocated() && screen.ScreenMode() == ModeResults); ++pass) {
    screen.ReadScreenState();
  }
  ASSERT_EQ(screen.ScreenMode(), ModeResults);
  EXPECT_EQ(screen.ReadScreenState()[kPlayAgain], 'X');
  EXPECT_EQ(screen.ReadScore(), 1234);
  EXPECT_EQ(screen.ReadTokens(), 56);
  const PageGrid shown = SnappedPageGrid(1.25, {5, 109}, {1240, 888});
  EXPECT_EQ(PageToPicture(screen.Grid(), screen.GetOrigin()), PageToPicture(shown, kResultsOrigin));
  ExpectPressedWhereShown(w, {kPlayAgain}, shown, kWindowAt, kResultsOrigin);
}

// A Chromium app window at 1.5 sizes its page from the client area's screen
// rectangle, rounded outwards to page pixels: after the page fit, 1267 x 900
// device pixels at (40, 40) hold 846 x 601 page pixels, the rows stretched
// over 902 device rows (the last two clipped). The board is read as dealt
// on that grid and its elements pressed where the window shows them.
TEST_F(ScaledScreenTest, AppWindowPageSizedFromItsClientAreaIsReadAndClickedWhereTheWindowShowsIt) {
  const Bitmap board = Load("scaled/chromium-1.5-board-fitted.png");
  const Rect client{40, 40, 1307, 940};  // as the live window had it
  // Openbox's frame: a column each side, the title above, the handle below.
  const Point at{client.left - kPageInWindow.x, client.top - kPageInWindow.y};
  FakeWindow app =
      test::BrowserWindow({at.x, at.y, at.x + board.Width() - 1, at.y + board.Height() - 1}, "Word Vexle", "Chromium");
  app.client = client;
  app.content = board.Clone();
  const WindowId w = desktop.AddWindow(std::move(app));
  ASSERT_GT(PassesToBoard(), 0);
  EXPECT_EQ(screen.ReadScreenState(), "stream.........X..X..");
  EXPECT_EQ(screen.GoldMarkerCount(), 30);
  PageGrid shown{1.5, kPageInWindow};
  shown.scaleY = 902.0 / 601;
  EXPECT_DOUBLE_EQ(screen.Grid().ScaleY(), shown.scaleY);
  EXPECT_EQ(PageToPicture(screen.Grid(), screen.GetOrigin()), PageToPicture(shown, kBoardOrigin));
  ExpectPressedWhereShown(w, {0, 5, 17}, shown, at);
}

// The board's button place on the page rebuilt at a scale, where Chromium
// draws a pixel of the next-round caption differently: the next-round
// button, plain or lit, is found and clicked where the window shows it, and
// ENTER lit is read as ENTER, not as the next-round button. (ENTER dim is
// the boards above.)
TEST_F(ScaledScreenTest, NextRoundButtonIsFoundOnThePageRebuiltAtAScaleAndEnterIsNotTakenForIt) {
  struct Case {
    const char* name;
    double scale;
    const char* state;
    int button;
  };
  const Case cases[] = {
      {"chromium-1.25-next", 1.25, "stream.........X..XX.", 19},
      {"chromium-1.5-next-hot", 1.5, "stream.........X..XX.", 19},
      {"chromium-2-next", 2.0, "stream.........X..XX.", 19},
      {"chromium-2-typed-hot", 2.0, ".tream.........X.XX..", 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    flags.playing = false;
    const WindowId w = Show(Load(std::filesystem::path("scaled") / (std::string(c.name) + ".png")));
    ASSERT_GT(PassesToBoard(), 0);
    EXPECT_EQ(screen.Grid().scale, c.scale);
    EXPECT_EQ(screen.ReadScreenState(), c.state);

    ExpectPressedWhereShown(w, {c.button}, PageGrid{c.scale, kPageInWindow});
    desktop.CloseWindow(w);
    screen.Locate();  // forgets the closed window
    // The next case's board is found at its first pass, in the mode of this
    // one: past the time a screen button is held back for.
    desktop.AdvanceTime(5000);
  }
}

TEST_F(ScaledScreenTest, ScaleIsForgottenWhenTheWindowChangesOrTheGameGoesAndFoundAgain) {
  struct Case {
    const char* name;
    void (*change)(FakeDesktop&, WindowId);
    int passes;  // until the scale is given up
  };
  // A window that still showed the board after the change would have its
  // scale found again in the same pass (the sweep's first tries it), so the
  // resized window shows no game.
  const Case cases[] = {
      {"window resized",
       [](FakeDesktop& d, WindowId w) {
         const Rect r = *d.WindowRect(w);
         d.ResizeWindow(w, r.Width() - 10, r.Height() - 10);
         Bitmap grey(r.Width() - 10, r.Height() - 10);
         grey.Fill(MakeColour(128, 128, 128));
         d.SetContent(w, std::move(grey));
       },
       1},
      {"game gone for a sweep",
       [](FakeDesktop& d, WindowId w) {
         Bitmap grey(1253, 926);
         grey.Fill(MakeColour(128, 128, 128));
         d.SetContent(w, std::move(grey));
       },
       6},
  };
  for (const Case& c : cases) {
    const WindowId w = Show(Load("scaled/chromium-1.25-board.png"));
    ReadUntilBoard();
    ASSERT_EQ(screen.Grid().scale, 1.25) << c.name;
    c.change(desktop, w);
    for (int pass = 1; pass < c.passes; ++pass) {
      screen.ReadScreenState();
      EXPECT_EQ(screen.Grid().scale, 1.25) << c.name << ", pass " << pass;
    }
    EXPECT_EQ(screen.ReadScreenState(), BlankScreenState()) << c.name;
    EXPECT_EQ(screen.Grid().scale, 1.0) << c.name;
    // The search starts afresh and finds the page at its scale again.
    desktop.SetContent(w, Load("scaled/chromium-1.25-board.png"));
    EXPECT_EQ(ReadUntilBoard(), "stream.........X..X..") << c.name;
    EXPECT_EQ(screen.Grid().scale, 1.25) << c.name;
    desktop.CloseWindow(w);
    screen.Locate();
  }
}

TEST_F(ScaledScreenTest, PictureAtNoScaleTriedIsNotLocatedAndNothingIsClicked) {
  // The scale-1 board enlarged 2.5 times (a scale no desktop setting gives),
  // with the desktop claiming that scale too; then noise in the game's
  // colours. The large windows hold the page at 2, so the sweep's first
  // pass tries a scale too.
  const Bitmap board = Load("board.png");
  Bitmap cut;
  CutFromBitmap(board, Rect{300, 180, 760, 430}, cut);
  struct Case {
    const char* name;
    Bitmap picture;
    double desktopScale;
  };
  Case cases[] = {
      {"board at 2.5", test::ShowAtScale(cut, PageGrid{2.5, {1, 20}}, {1160, 660}), 2.5},
      {"board at 2.5, large window", test::ShowAtScale(cut, PageGrid{2.5, {1, 20}}, {1800, 1300}), 0},
      {"noise", test::GameNoise(900, 700, 5), 0},
      {"noise, large window", test::GameNoise(1800, 1300, 6), 0},
  };
  for (Case& c : cases) {
    screen.SetDesktopScale(c.desktopScale);
    const WindowId w = Show(std::move(c.picture));
    for (int pass = 0; pass < kPassesToFind; ++pass) {
      EXPECT_EQ(screen.ReadScreenState(), BlankScreenState()) << c.name << ", pass " << pass;
    }
    EXPECT_FALSE(screen.IsLocated()) << c.name;
    EXPECT_EQ(screen.Grid().scale, 1.0) << c.name;
    desktop.SetForegroundWindow(w);
    flags.playing = true;
    desktop.ClearInput();
    screen.ClickRegions({0, 17});
    EXPECT_TRUE(desktop.EventsOfType(InputEvent::Type::kButton).empty()) << c.name;
    desktop.CloseWindow(w);
    screen.Locate();
  }
}

// A window large enough to hold the page at a scale makes the sweep's first
// pass try that scale too; a game at scale 1 is still found by the sweep,
// at the same pass and place as by a locator that looks at scale 1 alone.
TEST_F(ScaledScreenTest, BoardAtScaleOneIsFoundByTheSweepAsWithoutTheScaleSearch) {
  const Bitmap board = Load("board.png");
  Bitmap large(1800, 1300);
  large.Fill(MakeColour(128, 128, 128));
  for (int y = 0; y < board.Height(); ++y)
    for (int x = 0; x < board.Width(); ++x) large.SetPixel(x + 300, y + 200, board.GetPixel(x, y));
  struct Seen {
    int pass = 0;
    Point origin;
    ScreenState state;
    double scale = 0;
  };
  const auto locate = [this](bool scaleSearch) {
    GameScreen fresh{&flags};
    fresh.SetScaleSearch(scaleSearch);
    Seen seen;
    for (int pass = 1; pass <= kPassesToFind && seen.pass == 0; ++pass) {
      fresh.ReadScreenState();
      if (fresh.IsLocated() && fresh.ScreenMode() == ModeBoard) seen.pass = pass;
    }
    seen.origin = fresh.GetOrigin();
    seen.state = fresh.ReadScreenState();
    seen.scale = fresh.Grid().scale;
    return seen;
  };
  Bitmap pictures[] = {board.Clone(), std::move(large)};
  for (Bitmap& picture : pictures) {
    SCOPED_TRACE(std::to_string(picture.Width()) + " x " + std::to_string(picture.Height()));
    const WindowId w = Show(std::move(picture));
    const Seen alone = locate(false);
    const Seen searching = locate(true);
    ASSERT_GT(alone.pass, 0);
    EXPECT_EQ(searching.pass, alone.pass);
    EXPECT_EQ(searching.origin, alone.origin);
    EXPECT_EQ(searching.state, alone.state);
    EXPECT_EQ(searching.scale, 1.0);
    desktop.CloseWindow(w);
  }
}

// The fit asks for 848 x 600 page pixels as the window's device pixels show
// them, five narrower as at scale 1 when the height changes. In an app
// window the site's page child fills the window: 1000 x 720 page pixels at
// 1.5, and the fit is exact. A tabbed window draws its own frame and bars
// in its client area, and stretches the page to whole device pixels below
// them; there the site's header edge, blended into two device rows, is not
// taken for the bars' line, and the page's bottom is the one its grid was
// snapped to.
TEST_F(ScaledScreenTest, SitePageIsFittedToTheGamesSizeAtItsScale) {
  struct Case {
    const char* name;
    Size client;  // device pixels
    Point clientAt;
    Size page;  // the page's device size below the browser's bars
    int slack;  // device pixels
  };
  const Case cases[] = {
      {"chromium-1.5-site", {1500, 1080}, kPageInWindow, {1500, 1080}, 0},
      {"chromium-tab-1.5-site", {1501, 1201}, {0, 0}, {1491, 1067}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bitmap site = Load(std::filesystem::path("scaled") / (std::string(c.name) + ".png"));
    const WindowId w = Show(site.Clone(), c.client, c.clientAt);
    const Size window{site.Width() - 1, site.Height() - 1};
    for (int pass = 0; pass < kPassesToFind && screen.ScreenMode() != ModePage; ++pass) screen.Locate();
    EXPECT_EQ(screen.ScreenMode(), ModePage);
    const Rect r = *desktop.WindowRect(w);
    const Size fitted{r.Width() - window.width + c.page.width, r.Height() - window.height + c.page.height};
    EXPECT_NEAR(fitted.width, 1272 - 5, c.slack);
    EXPECT_NEAR(fitted.height, 900, c.slack);
    desktop.CloseWindow(w);
    screen.Locate();
  }
}

// A tabbed window at 1.5 stretches the site page anew when the fit resizes
// it, and the page then ends left of the home icon: the grid follows the
// content area, and the site's continue button is read and pressed where
// the window shows it.
TEST_F(ScaledScreenTest, StretchedSitePageIsReadOnItsFittedGrid) {
  const Bitmap site = Load("scaled/chromium-tab-1.5-site.png");
  const WindowId w = Show(site.Clone(), {site.Width() - 1, site.Height() - 1}, {0, 0});
  const Rect before = *desktop.WindowRect(w);
  for (int pass = 0; pass < kPassesToFind && *desktop.WindowRect(w) == before; ++pass) screen.Locate();
  ASSERT_NE(*desktop.WindowRect(w), before) << "the page was not fitted";
  ScreenState state;
  ASSERT_NO_FATAL_FAILURE(ReadFittedPage(w, "scaled/chromium-tab-1.5-site-fitted.png", state));
  EXPECT_EQ(screen.ScreenMode(), ModePage);
  EXPECT_EQ(state[8], 'X');
  // The button, 190 x 36 page pixels at (450, 420), with the page's corner
  // at (6, 131), 1268 x 900 device pixels for 845 x 600: the frame beside
  // the page is a device pixel narrower than before.
  const PageGrid fittedGrid = SnappedPageGrid(1.5, {6, 131}, {1268, 900});
  const Rect button{450, 420, 640, 456};
  const std::vector<Point> presses = PressAsPlay(w, {8});
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_TRUE(HitsPage(fittedGrid, button, presses[0])) << "pressed at " << presses[0].x << "," << presses[0].y;

  // The board then comes up in the fitted window, on the same grid.
  desktop.SetContent(w, Load("scaled/chromium-tab-1.5-board-fitted.png"));
  flags.playing = false;
  ASSERT_GT(PassesToBoard(), 0);
  EXPECT_EQ(screen.ReadScreenState(), "stream.........X..X..");
  ExpectPressedWhereShown(w, {0, 5, 17}, fittedGrid);
}

// Another window over the bottom of a tabbed window at 1.25 hides the frame
// below the page on the site page, so the fit asks for a page a few rows
// short (1065 x 859: 844 x 598 page pixels). The grid taken again after the
// fit measures the frame below where the fitted window shows it (3 device
// rows, where the page ends at 856), and the board is read and pressed
// where the window shows it.
TEST_F(ScaledScreenTest, StretchedPageCoveredBelowBeforeTheFitIsReadOnTheFittedWindowsGrid) {
  Bitmap site = Load("scaled/chromium-tab-1.25-site.png");
  site.FillRect({0, 890, 861, site.Height()}, MakeColour(0xC8, 0xD4, 0xE0));
  const Size page{site.Width() - 1, site.Height() - 1};
  const WindowId w = Show(std::move(site), page, {0, 0});
  const Rect before = *desktop.WindowRect(w);
  for (int pass = 0; pass < kPassesToFind && *desktop.WindowRect(w) == before; ++pass) screen.Locate();
  ASSERT_NE(*desktop.WindowRect(w), before) << "the page was not fitted";
  ScreenState state;
  ASSERT_NO_FATAL_FAILURE(ReadFittedPage(w, "scaled/chromium-tab-1.25-site-fitted.png", state));
  EXPECT_EQ(state[8], 'X');
  const PageGrid fittedGrid = SnappedPageGrid(1.25, {5, 109}, {1055, 747});
  const std::vector<Point> presses = PressAsPlay(w, {8});
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_TRUE(HitsPage(fittedGrid, {450, 420, 640, 456}, presses[0]))
      << "pressed at " << presses[0].x << "," << presses[0].y;

  desktop.SetContent(w, Load("scaled/chromium-tab-1.25-board-fitted.png"));
  flags.playing = false;
  ASSERT_GT(PassesToBoard(), 0);
  EXPECT_EQ(screen.ReadScreenState(), "gnptif.........X..X..");
  ExpectPressedWhereShown(w, {0, 5, 17}, fittedGrid);
}

// Firefox under Openbox: the window's picture holds the manager's frame,
// whose handle below the page is drawn in greys that pass for a border's.
// The site page at 1.5 is fitted to the game's 600 rows (900 device rows
// for the 1073 the page fills), not to those less the handle's.
TEST_F(ScaledScreenTest, FirefoxSitePageIsFittedToTheGameInsideTheClientArea) {
  const Bitmap site = Load("scaled/firefox-1.5-site.png");
  // Openbox's frame: a column each side, the title above, the handle below.
  FakeWindow firefox =
      test::BrowserWindow({kWindowAt.x, kWindowAt.y, kWindowAt.x + site.Width() - 1, kWindowAt.y + site.Height() - 1},
                          "Tulo Word Vexle \u2014 Mozilla Firefox", "firefox");
  firefox.client =
      Rect{kWindowAt.x + 1, kWindowAt.y + 20, kWindowAt.x + site.Width() - 2, kWindowAt.y + site.Height() - 6};
  firefox.content = site.Clone();
  const WindowId w = desktop.AddWindow(std::move(firefox));
  const Rect before = *desktop.WindowRect(w);
  for (int pass = 0; pass < kPassesToFind && *desktop.WindowRect(w) == before; ++pass) screen.Locate();
  const Rect after = *desktop.WindowRect(w);
  ASSERT_NE(after, before) << "the page was not fitted";
  EXPECT_EQ(after.Height(), before.Height() - 1073 + 900);
  EXPECT_NEAR((after.Width() - before.Width() + 1500) / 1.5, 843, 3);

  // The fitted page's continue button, 190 x 36 page pixels at (450, 420),
  // is read and pressed: the page's corner stays at (1, 147), and its 845 x
  // 600 page pixels take 1268 x 900 device pixels, the last column clipped.
  ScreenState state;
  ASSERT_NO_FATAL_FAILURE(ReadFittedPage(w, "scaled/firefox-1.5-site-fitted.png", state));
  EXPECT_EQ(screen.ScreenMode(), ModePage);
  ASSERT_EQ(state[8], 'X');
  const std::vector<Point> presses = PressAsPlay(w, {8});
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_TRUE(HitsPage(PageGrid{1268.0 / 845, {1, 147}, 1.5}, Rect{450, 420, 640, 456}, presses[0]))
      << "pressed at " << presses[0].x << "," << presses[0].y;
}

// A page at one scale on a whole-pixel grid is drawn at the fitted size
// on the same grid, which is kept.
TEST_F(ScaledScreenTest, SitePageFittedOnAWholePixelGridKeepsItsScale) {
  const Bitmap site = Load("scaled/chromium-1.5-site.png");
  Show(site.Clone(), {1500, 1080});
  for (int pass = 0; pass < kPassesToFind && screen.ScreenMode() != ModePage; ++pass) screen.Locate();
  ASSERT_EQ(screen.ScreenMode(), ModePage);
  screen.Locate();
  EXPECT_EQ(screen.Grid().scale, 1.5);
}

}  // namespace
}  // namespace vz
