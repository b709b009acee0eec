#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>

#include "image/Capture.h"
#include "image/Toolkit.h"
#include "platform/Settings.h"
#include "screen/GameScreen.h"
#include "tests/screen/SyntheticScreen.h"

namespace vz {
namespace {

using test::Page;

// The board's anchor (157) is found by sweep step 6 at this origin of a
// 1000 x 800 window; the results screen's (202) by step 2.
constexpr Point kBoard{700, 400};
constexpr Point kResults{700, 200};

// Tiles' letters, then "X" at each listed position.
ScreenState State(const std::string& tiles, std::initializer_list<int> present = {}) {
  ScreenState s = BlankScreenState();
  // Overwrites just as many places as there are tiles, so the length stays 21: State("lot.l.") has
  // its letters at 0 to 5 and dots from 6 on.
  s.replace(0, tiles.size(), tiles);
  for (int p : present) s[static_cast<size_t>(p)] = 'X';
  return s;
}

struct Board {
  // An empty string leaves the tile blank, which reads as a dot, as does the unknown "?". The
  // two-glyph "lo" reads as l.
  std::array<std::string, 6> tiles;
  int finished = 0;  // 188 or 189 in region 17
  int wood = 0;      // 183 or 184 in region 19 (= region 17)
  int patch = 0;     // 185 or 186 in region 18
  int white = 0;     // white pixels in region 15
  int goldMarkers = 0;
};

Page BoardPage(const Board& b) {
  Page page;
  page.Put(157, kBoard);
  for (int i = 0; i < 6; ++i) page.Tile(kBoard, i, b.tiles[static_cast<size_t>(i)]);
  if (b.finished) page.Put(b.finished, {kBoard.x - 360, kBoard.y + 26});
  if (b.wood) page.Put(b.wood, {kBoard.x - 280, kBoard.y + 26});
  if (b.patch) page.Put(b.patch, {kBoard.x - 150, kBoard.y + 10});
  // Lays the pixels in rows of 60, inside region 15, which is 70 wide. The count is what matters:
  // 250 white pixels leave place 15 a dot and 251 make it an X, so the cases sit on both sides of
  // the limit.
  for (int i = 0; i < b.white; ++i) page.Set(kBoard.x - 25 + i % 60, kBoard.y - 320 + i / 60, test::kWhite);
  const Point markers[] = {{100, 50}, {300, 80}, {500, 120}, {620, 30}};
  for (int i = 0; i < b.goldMarkers; ++i) page.Put(209, markers[i]);
  return page;
}

class ReadStateTest : public test::SyntheticScreenTest {
 protected:
  // Readings until the locator has found the game (at most seven passes).
  ScreenState ReadUntilLocated() {
    ScreenState s = screen.ReadScreenState();
    // Each reading makes one locating pass, and the loop stops at the first that succeeds, so the
    // returned string belongs to the reading that found the game.
    for (int i = 1; i < 7 && !screen.IsLocated(); ++i) s = screen.ReadScreenState();
    return s;
  }
};

// Regions 17 and 19 are the same rectangle, and 19 is searched only when 17 was not found. With
// 188 and 183 both painted, place 17 gets the X and 19 stays a dot; with 184 alone, 19 gets it.
TEST_F(ReadStateTest, BoardTilesAndElements) {
  struct Case {
    const char* name;
    Board board;
    ScreenState expected;
  };
  // clang-format off
  const Case cases[] = {
      {"letters; empty, two-glyph and unknown tiles", {{"l", "o", "t", "", "lo", "?"}, 0, 0, 0, 250},
       State("lot.l.")},
      {"word finished: 19 is not searched", {{"t", "o", "o", "l", "", ""}, 188, 183, 185, 251},
       State("tool..", {15, 17, 18})},
      {"second shades; 19 without 17", {{}, 0, 184, 186, 0}, State("", {18, 19})},
      {"second shade of 17", {{}, 189, 0, 0, 0}, State("", {17})},
  };
  // clang-format on
  for (const Case& c : cases) {
    const WindowId w = AddBrowser(BoardPage(c.board));
    GameScreen fresh(&flags, test::SyntheticTable());
    ScreenState s;
    for (int i = 0; i < 7 && !fresh.IsLocated(); ++i) s = fresh.ReadScreenState();
    EXPECT_EQ(fresh.ScreenMode(), ModeBoard) << c.name;
    EXPECT_EQ(s, c.expected) << c.name;
    EXPECT_EQ(fresh.KeptState(), c.expected) << c.name;
    EXPECT_EQ(MatchTolerance(), kRestingMatchTolerance) << c.name;
    desktop.CloseWindow(w);
  }
}

// Passes over the one window reuse what the regions showed before; each
// change of a tile or an element between two passes must still be read.
TEST_F(ReadStateTest, ChangesBetweenPassesOfTheSameBoardAreRead) {
  struct Step {
    const char* name;
    Board board;
    ScreenState expected;
  };
  // clang-format off
  const Step steps[] = {
      {"first board", {{"l", "o", "t", "", "", ""}, 0, 0, 0, 0}, State("lot...")},
      {"the same again", {{"l", "o", "t", "", "", ""}, 0, 0, 0, 0}, State("lot...")},
      {"one tile's letter changed", {{"l", "o", "o", "", "", ""}, 0, 0, 0, 0}, State("loo...")},
      {"a tile emptied and another filled", {{"", "o", "o", "t", "", ""}, 0, 0, 0, 0}, State(".oot..")},
      {"elements shown", {{"", "o", "o", "t", "", ""}, 188, 0, 185, 251}, State(".oot..", {15, 17, 18})},
      {"one element in its other shade", {{"", "o", "o", "t", "", ""}, 189, 0, 185, 251}, State(".oot..", {15, 17, 18})},
      {"elements gone, the next-round sign shown", {{"", "o", "o", "t", "", ""}, 0, 184, 0, 0}, State(".oot..", {19})},
      {"back to the first board", {{"l", "o", "t", "", "", ""}, 0, 0, 0, 0}, State("lot...")},
  };
  // clang-format on
  const WindowId w = AddBrowser(BoardPage(steps[0].board));
  ReadUntilLocated();
  for (const Step& step : steps) {
    desktop.SetContent(w, BoardPage(step.board).picture.Clone());
    EXPECT_EQ(screen.ReadScreenState(), step.expected) << step.name;
    EXPECT_EQ(screen.ScreenMode(), ModeBoard) << step.name;
  }
}

TEST_F(ReadStateTest, TileRegionsAreLaidOutByTheBoardReading) {
  AddBrowser(BoardPage({}));
  ReadUntilLocated();
  for (int i = 0; i < 6; ++i) {
    // The right edge of tile i: 700 - 569 = 131 for the first and 131 + 5 * 106 = 661 for the
    // last. Tiles are 56 wide at a pitch of 106, which leaves 50 pixels between neighbours.
    const int cx = kBoard.x - 569 + 106 * i;
    EXPECT_EQ(screen.Region(i), (Rect{cx - 56, kBoard.y - 92, cx, kBoard.y - 62})) << i;
  }
}

// With the setting off the count is 0 even when four markers are painted, so a 0 does not prove
// that the board has none.
TEST_F(ReadStateTest, GoldMarkersAreCountedOnlyWithGoldWordsOnly) {
  const struct {
    bool goldWordsOnly;
    int markers;
    int expected;
  } cases[] = {{true, 0, 0}, {true, 1, 1}, {true, 4, 4}, {false, 4, 0}};
  for (const auto& c : cases) {
    ProgramSettings().goldwordsonly = c.goldWordsOnly;
    Board b;
    b.goldMarkers = c.markers;
    const WindowId w = AddBrowser(BoardPage(b));
    GameScreen fresh(&flags, test::SyntheticTable());
    for (int i = 0; i < 7 && !fresh.IsLocated(); ++i) fresh.ReadScreenState();
    EXPECT_EQ(fresh.GoldMarkerCount(), c.expected) << c.markers << " markers, setting " << c.goldWordsOnly;
    EXPECT_EQ(MatchTolerance(), kRestingMatchTolerance);
    desktop.CloseWindow(w);
  }
}

// The button is searched in region 10 but reported at place 14, whose region is made equal to
// region 10. The two numbers use the same digits in opposite order, 17 and 71, so swapped fields
// or digits read from the wrong end would show up.
TEST_F(ReadStateTest, ResultsScreenFindsPlayAgainInRegion10AndReadsTheNumbers) {
  struct Case {
    const char* name;
    int playAgain;  // 215, 216 or none, in region 10
    int button6;    // 203, 204 or none
    bool numbers;
    ScreenState expected;
    int score, tokens;
  };
  const Case cases[] = {
      {"play again and button 6", 215, 203, true, State("", {6, 14}), 17, 71},
      {"second shades", 216, 204, true, State("", {6, 14}), 17, 71},
      {"nothing but the corner; empty fields read 0", 0, 0, false, State(""), 0, 0},
  };
  for (const Case& c : cases) {
    Page page;
    page.Put(202, kResults);
    if (c.playAgain) page.Put(c.playAgain, {kResults.x - 200, kResults.y + 340});
    if (c.button6) page.Put(c.button6, {kResults.x + 60, kResults.y + 505});
    if (c.numbers) {
      page.Number({kResults.x - 184, kResults.y - 169, kResults.x - 107, kResults.y - 151},
                  {test::One(), test::Seven()});
      page.Number({kResults.x - 181, kResults.y - 147, kResults.x - 108, kResults.y - 124},
                  {test::Seven(), test::One()});
    }
    const WindowId w = AddBrowser(page);
    GameScreen fresh(&flags, test::SyntheticTable());
    ScreenState s;
    for (int i = 0; i < 7 && !fresh.IsLocated(); ++i) s = fresh.ReadScreenState();
    EXPECT_EQ(fresh.ScreenMode(), ModeResults) << c.name;
    EXPECT_EQ(s, c.expected) << c.name;
    EXPECT_EQ(fresh.Region(14), fresh.Region(10)) << c.name;
    EXPECT_EQ(fresh.ReadScore(), c.score) << c.name;
    EXPECT_EQ(fresh.ReadTokens(), c.tokens) << c.name;
    desktop.CloseWindow(w);
  }
}

// The caption at place 7 still counts with 15 % of its pixels damaged but not with 30 %, while for
// the button at place 11 a single wrong pixel is enough to miss it.
TEST_F(ReadStateTest, DialogScreensReportTheirButtons) {
  struct Case {
    const char* name;
    int anchor;
    Point at;
    int button;
    Point buttonAt;
    int damagedPixels;
    int mode;
    ScreenState expected;
  };
  const Case cases[] = {
      {"close cross, caption found", 218, {800, 150}, 220, {650, 310}, 0, ModeCloseCross, State("", {7})},
      {"close cross, caption second shade", 219, {800, 150}, 221, {650, 310}, 0, ModeCloseCross, State("", {7})},
      {"close cross, caption 15 % damaged", 218, {800, 150}, 220, {650, 310}, 95, ModeCloseCross, State("", {7})},
      {"close cross, caption 30 % damaged", 218, {800, 150}, 220, {650, 310}, 191, ModeCloseCross, State("")},
      {"wood corner, button found", 212, {800, 600}, 213, {530, 790}, 0, ModeWoodCorner, State("", {11})},
      {"wood corner, button one pixel off", 212, {800, 600}, 214, {530, 790}, 1, ModeWoodCorner, State("")},
  };
  for (const Case& c : cases) {
    Page page;
    page.Put(c.anchor, c.at).Put(c.button, c.buttonAt);
    // Damage whole pixels of the button, spread over it.
    const Size s = test::PictureSize(c.button);
    const int area = s.width * s.height;
    for (int i = 0; i < c.damagedPixels; ++i) {
      // Spaces the damage evenly by walking the button as one long row of pixels: k % width is the
      // column and k / width the row. With one damaged pixel k is 0, the top left corner.
      const int k = i * area / std::max(c.damagedPixels, 1);
      page.Set(c.buttonAt.x - s.width / 2 + k % s.width, c.buttonAt.y - s.height / 2 + k / s.width, test::kPageGrey);
    }
    const WindowId w = AddBrowser(page);
    GameScreen fresh(&flags, test::SyntheticTable());
    ScreenState state;
    for (int i = 0; i < 7 && !fresh.IsLocated(); ++i) state = fresh.ReadScreenState();
    EXPECT_EQ(fresh.ScreenMode(), c.mode) << c.name;
    EXPECT_EQ(state, c.expected) << c.name;
    desktop.CloseWindow(w);
  }
}

// In the page mode regions 8 and 9 follow their buttons: a hit centres a rectangle of 140 x 30 on
// the button, so one found at (560, 600) gives (490, 585) to (630, 615). In ModePageHome the state
// stays blank.
TEST_F(ReadStateTest, PageButtonsMoveTheirRegionsAndRetakeTheirPictures) {
  constexpr Point kHome{970, 200};
  const WindowId w = AddPageWindow(Page().Put(988, kHome), {848, 600});
  EXPECT_EQ(screen.ReadScreenState(), BlankScreenState());
  EXPECT_EQ(screen.ReadScreenState(), BlankScreenState()) << "mode 9 reads nothing";
  ASSERT_EQ(screen.ScreenMode(), ModePageHome);

  // Home icon hidden by the game's dialog: CONTINUE and CONTINUE GAME.
  desktop.SetContent(w, Page().Put(987, {560, 600}).Put(991, {500, 250}).picture.Clone());
  EXPECT_EQ(screen.ReadScreenState(), State("", {8, 9}));
  ASSERT_EQ(screen.ScreenMode(), ModePage);
  EXPECT_EQ(screen.Region(8), (Rect{490, 585, 630, 615}));
  EXPECT_EQ(screen.Region(9), (Rect{410, 235, 550, 265})) << "CONTINUE GAME is left of the middle";
  // One more than the region's 140 x 30 each way, because a captured picture includes the right
  // and bottom edges.
  EXPECT_EQ(screen.ElementPictures()[9].GetSize(), (Size{141, 31}));

  // BACK TO GAME somewhere else: centred there, and its picture taken anew.
  desktop.SetContent(w, Page().Put(990, {520, 300}).picture.Clone());
  EXPECT_EQ(screen.ReadScreenState(), State("", {9}));
  EXPECT_EQ(screen.Region(9), (Rect{450, 285, 590, 315}));
  Bitmap expected;
  CaptureRegion(w, screen.Region(9), expected);
  EXPECT_TRUE(screen.ElementPictures()[9].GetBitmap() == expected);
  // A button that is no longer seen loses its X in the state but keeps the picture taken earlier.
  EXPECT_FALSE(screen.ElementPictures()[8].IsEmpty()) << "8 was not re-centred this time";
}

TEST_F(ReadStateTest, ElementPicturesAreTakenTheFirstTimeOnly) {
  Board b;
  b.finished = 188;
  const WindowId w = AddBrowser(BoardPage(b));
  ReadUntilLocated();
  const auto& pictures = screen.ElementPictures();
  ASSERT_FALSE(pictures[17].IsEmpty());
  EXPECT_EQ(pictures[17].GetSize(), (Size{136, 48}));
  // A copy of its own is needed, because pictures refers to the live array and would show a
  // retaken picture on both sides of the comparison below.
  const Bitmap first = pictures[17].GetBitmap().Clone();
  for (int i = 0; i < 21; ++i) {
    if (i != 17) {
      EXPECT_TRUE(pictures[static_cast<size_t>(i)].IsEmpty()) << i;
    }
  }

  // The other shade still counts as element 17, but its picture stays the one of 188. This differs
  // from region 9 on the page, where a button found elsewhere is pictured anew.
  b.finished = 189;
  desktop.SetContent(w, BoardPage(b).picture.Clone());
  EXPECT_EQ(screen.ReadScreenState()[17], 'X');
  EXPECT_TRUE(pictures[17].GetBitmap() == first);
}

// While the button is held the reading repeats the kept state, although the board has changed
// underneath. Once the window is gone ReadScreenState returns a blank state but does not store it,
// so KeptState still gives the last board that was read.
TEST_F(ReadStateTest, KeptStateSurvivesHeldButtonsAndLostGames) {
  Board b;
  b.tiles = {"t", "o", "l", "l", "", ""};
  const WindowId w = AddBrowser(BoardPage(b));
  const ScreenState first = ReadUntilLocated();
  ASSERT_EQ(first, State("toll.."));

  desktop.SetButtonHeld(MouseButton::kLeft, true);
  desktop.SetContent(w, BoardPage({}).picture.Clone());
  EXPECT_EQ(screen.ReadScreenState(), first);

  desktop.SetButtonHeld(MouseButton::kLeft, false);
  desktop.CloseWindow(w);
  EXPECT_EQ(screen.ReadScreenState(), BlankScreenState());
  EXPECT_EQ(screen.KeptState(), first);
}

}  // namespace
}  // namespace vz
