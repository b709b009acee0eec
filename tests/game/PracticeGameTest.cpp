#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "facts/BoardLayout.h"
#include "image/Capture.h"
#include "image/ImageSearch.h"
#include "image/ResourceBitmap.h"
#include "image/Toolkit.h"
#include "platform/x11/X11Desktop.h"
#include "recog/TextRecog.h"
#include "screen/TileLetters.h"
#include "tests/sanitizers/Instrumented.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/GameBrowser.h"
#include "tests/support/XServer.h"
#include "tools/refcut/GameLog.h"
#include "tools/refcut/ReferenceCuts.h"

namespace vz::test {
namespace {

constexpr Size kLauncherPage{1000, 720};
constexpr Size kResizedPage{848, 600};
const Colour kWhite = MakeColour(255, 255, 255);
const Colour kFelt = MakeColour(29, 58, 41);  // the board's background

// The practice game in real Chromium under Xvfb and openbox, read the way
// the assistant reads it.
class PracticeGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    XServer::Options options;
    options.windowManager = true;
    server_ = XServer::Start(options, &error);
    ASSERT_TRUE(server_) << error;
    StatusOr<std::unique_ptr<X11Desktop>> opened = X11Desktop::Open(server_->Display().c_str(), {});
    ASSERT_TRUE(opened.Ok()) << opened.Message();
    desktop_ = std::move(opened).Value();
    SetActiveDesktop(desktop_.get());
  }
  void TearDown() override {
    game_.reset();
    SetActiveDesktop(nullptr);
  }

  void Open(const std::string& query, Size page = kLauncherPage) {
    std::string error;
    game_ = GameBrowser::Start(*server_, query + "&start=0&round=0&popup=0&site=0", page, &error);
    ASSERT_TRUE(game_) << error;
  }

  // The origin of the index-th screen shown, in window coordinates.
  Point ScreenOrigin(size_t index) {
    const auto shown = game_->WaitForEvent("screen", index);
    EXPECT_TRUE(shown) << "no screen event; see " << game_->Log();
    if (!shown) return {};
    const auto page = game::PointField(*shown, "origin");
    EXPECT_TRUE(page) << *shown;
    return page ? game_->ToWindow(*page) : Point{};
  }

  // A reading of a freshly painted screen: the game logs before the
  // compositor shows the frame, so a reading that differs is taken again a
  // few times before it counts.
  template <typename Read>
  std::string SettledReading(const std::string& expected, Read read) {
    std::string got;
    for (int attempt = 0; attempt < 8; ++attempt) {
      desktop_->SleepMs(attempt == 0 ? 40 : 120);
      if (!game_->Snapshot()) return "(no window)";
      got = read();
      if (got == expected) break;
    }
    return got;
  }

  std::unique_ptr<XServer> server_;
  std::unique_ptr<X11Desktop> desktop_;
  std::unique_ptr<GameBrowser> game_;
};

std::string ReadTiles(TextRecog& recog, WindowId window, Point o) {
  recog.Setup(window, kLetterFont);
  std::string letters;
  for (int i = 0; i < kTileCount; ++i) {
    std::string text = ReadTileText(recog, TileTextRect(o, i));
    std::erase(text, '.');
    letters.push_back(text.empty() ? '.' : text[0]);
  }
  return letters;
}

int CountGoldMarkers(Point o) {
  Bitmap area;
  CaptureRegion(1, {o.x - 698, o.y - 377, o.x + 60, o.y - 250}, area);
  ScopedMatchTolerance tolerance(25);
  int count = 0;
  Point p;
  while (count < 200 && FindResourceImage(area, 209, p)) {
    ++count;
    MarkRectInBitmap(area, {p.x - 1, p.y - 1, p.x + 1, p.y + 1});
  }
  return count;
}

TEST_F(PracticeGameTest, TilesReadAsTheBoardsLettersOnEveryTileAndSeededBoard) {
  // Every letter on every tile (the alphabet run through the six tiles),
  // then seeded boards as the game deals them.
  constexpr int kListed = 26, kSeeded = 110, kBoards = kListed + kSeeded;
  const std::string alphabet = "abcdefghijklmnopqrstuvwxyzabcde";
  std::string listed;
  for (int k = 0; k < kListed; ++k) listed += (k ? "," : "") + alphabet.substr(static_cast<size_t>(k), 6);
  Open("screen=board&cycle=1&seed=1&letters=" + listed);
  TextRecog recog;
  std::set<char> seen;
  for (int k = 0; k < kBoards; ++k) {
    const auto board = game_->WaitForEvent("board", static_cast<size_t>(k));
    ASSERT_TRUE(board) << "board " << k << " not shown; see " << game_->Log();
    const std::string letters = game::StringField(*board, "letters").value_or("");
    ASSERT_EQ(letters.size(), 6u) << *board;
    const Point o = ScreenOrigin(static_cast<size_t>(k));
    EXPECT_EQ(SettledReading(letters, [&] { return ReadTiles(recog, game_->Window(), o); }), letters) << *board;
    if (k == kListed) {
      // One marker per letter of every gold word, none found yet.
      const size_t goldStart = board->find("\"gold\":[");
      ASSERT_NE(goldStart, std::string::npos) << *board;
      const std::string goldList = board->substr(goldStart + 8, board->find(']', goldStart) - goldStart - 8);
      const size_t gold = std::count(goldList.begin(), goldList.end(), '"') / 2;
      EXPECT_EQ(CountGoldMarkers(o), static_cast<int>(6 * gold)) << *board;
    }
    seen.insert(letters.begin(), letters.end());
    game_->ClickPage({4, 4});
  }
  for (char c = 'a'; c <= 'z'; ++c) EXPECT_TRUE(seen.count(c)) << "no board had " << c;
}

TEST_F(PracticeGameTest, ScoreAndTokensReadAsTheGameReportsThem) {
  const std::vector<std::string> shown = {"0:0", "7:1", "1234:24", "90865:1817", "430:8", "999999:19999"};
  std::string scores;
  for (const std::string& s : shown) scores += (scores.empty() ? "" : ",") + s;
  Open("screen=results&cycle=1&scores=" + scores);
  TextRecog recog;
  for (size_t k = 0; k < shown.size(); ++k) {
    const auto results = game_->WaitForEvent("results", k);
    ASSERT_TRUE(results) << "results " << k << " not shown";
    const std::string expected = std::to_string(game::IntField(*results, "score").value_or(-1)) + ":" +
                                 std::to_string(game::IntField(*results, "tokens").value_or(-1));
    EXPECT_EQ(expected, shown[k]);
    const Point o = ScreenOrigin(k);
    const std::string got = SettledReading(expected, [&] {
      recog.Setup(game_->Window(), kDigitFont);
      const Colour black = MakeColour(0, 0, 0);
      const int score = TextRecog::ParseNumber(
          recog.ReadText({o.x - 184, o.y - 169, o.x - 107, o.y - 151}, kWhite, black, false, 25, 1, true, false));
      const int tokens = TextRecog::ParseNumber(
          recog.ReadText({o.x - 181, o.y - 147, o.x - 108, o.y - 124}, kWhite, black, false, 25, 1, true, false));
      return std::to_string(score) + ":" + std::to_string(tokens);
    });
    EXPECT_EQ(got, expected);
    game_->ClickPage({4, 4});
  }
}

TEST_F(PracticeGameTest, MouseClicksSpellScoreAndRejectWords) {
  Open("seed=3");
  const auto board = game_->WaitForEvent("board", 0);
  ASSERT_TRUE(board);
  std::string letters = game::StringField(*board, "letters").value_or("");
  const size_t goldAt = board->find("\"gold\":[\"");
  ASSERT_NE(goldAt, std::string::npos) << *board;
  const std::string gold = board->substr(goldAt + 9, 6);
  const Point o = game::PointField(*game_->WaitForEvent("screen", 0), "origin").value_or(Point{});
  desktop_->SleepMs(200);
  size_t tileClicks = 0;
  auto clickWord = [&](const std::string& word) {
    std::string tiles = letters;
    for (char c : word) {
      const size_t i = tiles.find(c);
      ASSERT_NE(i, std::string::npos) << word << " from " << letters;
      tiles[i] = '.';
      // Each press is answered before the next goes out, so a busy page
      // sees them one at a time, as from a player's hand. A browser that
      // dropped one is pressed again: an emptied tile takes no second press.
      bool answered = false;
      for (int attempt = 0; attempt < 3 && !answered; ++attempt) {
        game_->ClickPage({o.x - 569 + 106 * static_cast<int>(i) - 28, o.y - 77});
        answered = game_->WaitForEvent("tile", tileClicks, ScaledWait(3000)).has_value();
      }
      ASSERT_TRUE(answered) << word << ": the press on " << c;
      ++tileClicks;
    }
    game_->ClickPage({o.x - 320, o.y + 26});  // word finished
  };
  struct Case {
    std::string word;
    bool accepted;
    const char* reason;
    int score;
  } cases[] = {
      {gold, true, "ok", 60},
      {gold, false, "repeat", 60},
      {letters.substr(0, 2), false, "short", 60},
  };
  for (size_t k = 0; k < std::size(cases); ++k) {
    clickWord(cases[k].word);
    const auto word = game_->WaitForEvent("word", k);
    ASSERT_TRUE(word) << cases[k].word;
    EXPECT_EQ(game::StringField(*word, "word"), cases[k].word);
    EXPECT_EQ(game::StringField(*word, "reason"), std::string(cases[k].reason)) << *word;
    EXPECT_EQ(game::IntField(*word, "score"), cases[k].score) << *word;
  }
  // The letters are back on their tiles after each word.
  TextRecog recog;
  const auto tiles = [&] { return ReadTiles(recog, game_->Window(), game_->ToWindow(o)); };
  EXPECT_EQ(SettledReading(letters, tiles), letters);

  // A clicked tile reads empty until the clear button gives it back.
  game_->ClickPage({o.x - 569 - 28, o.y - 77});
  ASSERT_TRUE(game_->WaitForEvent("tile", tileClicks));
  EXPECT_EQ(SettledReading("." + letters.substr(1), tiles), "." + letters.substr(1));
  game_->ClickPage({o.x - 150, o.y + 10});
  ASSERT_TRUE(game_->WaitForEvent("clear", 0));

  // New game from the board.
  game_->ClickPage({o.x, o.y - 300});
  const auto ended = game_->WaitForEvent("game-end", 0);
  ASSERT_TRUE(ended);
  EXPECT_EQ(game::StringField(*ended, "reason"), std::string("new-game"));
  EXPECT_TRUE(game_->WaitForEvent("game-start", 1));
}

// A search the locator or the screen reader makes: a picture in a sweep
// step of the window, or in an element region laid out from the origin.
struct Search {
  int id;
  int sweepStep;  // 1..6, or 0 for the element region below
  Rect region;    // relative to the origin; inclusive
  int percent;    // fuzzy percentage, 0 for an exact search
  int tolerance;
  Point expected;       // where the picture's centre must be found, from the origin
  bool anywhere;        // in the region, wherever
  bool fitsResized;     // also on an 848x600 page
  bool present = true;  // false: the picture must not be found there
};

struct ScreenCase {
  const char* view;  // game options of the tour's view
  int mode;
  std::vector<Search> searches;
};

Rect SweepArea(int step, int w, int h) {
  switch (step) {
    case 1: return {0, 0, w / 2, h / 2};
    case 2: return {w / 2, 0, w, h / 2};
    case 3: return {0, h / 2, w / 2, h};
    case 4: return {w / 2, h / 2, w, h};
    case 5: return {w / 2 - 30, 0, w / 2 + 30, h};
    default: return {0, h / 2 - 30, w, h / 2 + 30};
  }
}

Search Anchor(int id, int step, int percent, int tolerance, Point expected, bool fitsResized = true) {
  return {id, step, {}, percent, tolerance, expected, false, fitsResized};
}
Search Element(int id, Rect region, int percent, int tolerance, bool fitsResized = true) {
  return {id, 0, region, percent, tolerance, {}, true, fitsResized};
}
// An element the screen must not show: its picture is not found in its region.
Search Absent(int id, Rect region, int percent, int tolerance) {
  return {id, 0, region, percent, tolerance, {}, true, true, false};
}

const Rect kRegion6{-21, 481, 151, 533}, kRegion7{-228, 137, -59, 183}, kRegion8{-553, 290, -235, 511},
    kRegion9{-609, -60, -183, 183}, kRegion10{-275, 317, -106, 364}, kRegion11{-337, 172, -195, 218},
    kRegion17{-388, 3, -253, 50}, kRegion18{-195, 2, -106, 18};

// The views in the order tour=1 shows them.
const std::vector<ScreenCase>& ScreenCases() {
  // clang-format off
  static const std::vector<ScreenCase> cases = {
      // Nothing entered: ENTER is disabled and reads as neither word finished
      // (17) nor next round (19).
      {"screen=board", 5,
       {Anchor(217, 3, 10, 45, {-673, -17}), Anchor(157, 4, 0, 35, {0, 0}),
        Anchor(170, 4, 0, 25, {248, 202}, false), Absent(188, kRegion17, 0, 25), Absent(183, kRegion17, 0, 50),
        Element(185, kRegion18, 0, 25)}},
      {"screen=board&hot=1", 5,
       {Absent(189, kRegion17, 0, 25), Absent(184, kRegion17, 0, 50), Element(186, kRegion18, 0, 25)}},
      {"screen=board&typed=1", 5, {Element(188, kRegion17, 0, 25)}},
      {"screen=board&typed=1&hot=1", 5, {Element(189, kRegion17, 0, 25)}},
      {"screen=next", 5, {Anchor(157, 4, 0, 35, {0, 0}), Element(183, kRegion17, 0, 50)}},
      {"screen=next&hot=1", 5, {Element(184, kRegion17, 0, 50)}},
      {"screen=results&bonus=1", 7,
       {Anchor(202, 2, 5, 25, {0, 0}), Element(215, kRegion10, 0, 25), Element(203, kRegion6, 0, 25, false)}},
      {"screen=results&bonus=1&hot=1", 7,
       {Anchor(202, 2, 5, 25, {0, 0}), Element(216, kRegion10, 0, 25), Element(204, kRegion6, 0, 25, false)}},
      {"screen=popup", 1, {Anchor(218, 2, 10, 35, {0, 0}), Element(220, kRegion7, 20, 55)}},
      {"screen=popup&hot=1", 1, {Anchor(219, 2, 10, 35, {0, 0}), Element(221, kRegion7, 20, 55)}},
      {"screen=start", 3, {Anchor(212, 2, 5, 25, {0, 0}), Element(213, kRegion11, 0, 25)}},
      {"screen=start&hot=1", 3, {Anchor(212, 2, 5, 25, {0, 0}), Element(214, kRegion11, 0, 25)}},
      {"screen=site&variant=continue", 9, {Element(986, kRegion8, 20, 55)}},
      {"screen=site&variant=continue&hot=1", 9, {Element(987, kRegion8, 20, 55)}},
      {"screen=site&variant=game", 9, {Element(991, kRegion9, 20, 55)}},
      {"screen=site&variant=game&hot=1", 9, {Element(992, kRegion9, 20, 55)}},
      {"screen=site&variant=back", 9, {Element(989, kRegion9, 20, 55)}},
      {"screen=site&variant=back&hot=1", 9, {Element(990, kRegion9, 20, 55)}},
  };
  // clang-format on
  return cases;
}

// Every screen in one browser: its anchor where the locator's sweep looks
// for it, its elements in their regions, and, at the launcher's size, the
// committed pictures equal to what it shows now.
void CheckEveryScreen(PracticeGameTest& t, GameBrowser& game, X11Desktop& desktop, bool resized) {
  const auto& cases = ScreenCases();
  for (size_t k = 0; k < cases.size(); ++k) {
    const ScreenCase& c = cases[k];
    SCOPED_TRACE(c.view);
    const auto shown = game.WaitForEvent("screen", k);
    ASSERT_TRUE(shown) << "see " << game.Log();
    ASSERT_EQ(game::StringField(*shown, "view"), std::string(c.view));
    // The site page keeps its home icon where the launcher's page has its
    // right edge; on the assistant's 848-wide page the icon is gone and the
    // page reads as mode 10, its buttons where they were.
    const bool site = c.mode == 9;
    EXPECT_EQ(game::IntField(*shown, "mode"), site && resized ? 10 : c.mode);
    const Point o = game.ToWindow(game::PointField(*shown, "origin").value_or(Point{}));
    const auto outer = desktop.WindowRect(game.Window());
    ASSERT_TRUE(outer);
    const int w = outer->right - outer->left, h = outer->bottom - outer->top;
    desktop.SleepMs(250);
    ASSERT_TRUE(game.Snapshot());

    if (site) {
      ScopedMatchTolerance tolerance(45);
      Point p;
      const bool found = FindImageInRegionFuzzy(game.Window(), 988, p, {w - 60, 70, w, 375}, 15);
      EXPECT_EQ(found, !resized);
      if (found) {
        EXPECT_EQ(p, o);
      }
    }
    for (const Search& s : c.searches) {
      if (resized && !s.fitsResized) continue;
      const Rect area =
          s.sweepStep > 0 ? SweepArea(s.sweepStep, w, h)
                          : Rect{o.x + s.region.left, o.y + s.region.top, o.x + s.region.right, o.y + s.region.bottom};
      ScopedMatchTolerance tolerance(s.tolerance);
      Point p;
      const bool found = s.percent > 0 ? FindImageInRegionFuzzy(game.Window(), s.id, p, area, s.percent)
                                       : FindImageInRegion(game.Window(), s.id, p, area);
      EXPECT_EQ(found, s.present) << "picture " << s.id;
      if (found && !s.anywhere) {
        EXPECT_EQ(p, (Point{o.x + s.expected.x, o.y + s.expected.y})) << "picture " << s.id;
      }
    }

    if (!resized) {
      for (const game::ReferenceCut& cut : game::ReferenceCuts()) {
        if (std::string(cut.screen) + (cut.hover ? "&hot=1" : "") != c.view) continue;
        const auto rect = game::CutRect(cut, WindowSnapshot(), o);
        ASSERT_TRUE(rect) << cut.id;
        Bitmap now;
        CutFromBitmap(WindowSnapshot(), {rect->left, rect->top, rect->right - 1, rect->bottom - 1}, now);
        ScopedMatchTolerance exact(0);
        Point p;
        EXPECT_TRUE(FindImage(now, LoadResourceBitmap(cut.id), p))
            << "res/" << cut.id << ".bmp differs from the game's rendering (scripts/make-references)";
      }
    }
    game.ClickPage({4, 4});
  }
  (void)t;
}

TEST_F(PracticeGameTest, EveryScreenIsFoundAtTheLaunchersPageSize) {
  Open("tour=1&seed=5");
  CheckEveryScreen(*this, *game_, *desktop_, false);
}

TEST_F(PracticeGameTest, EveryScreenIsFoundOnAnAssistantResizedPage) {
  Open("tour=1&seed=5", kResizedPage);
  CheckEveryScreen(*this, *game_, *desktop_, true);
}

// scripts/play-game at a device scale in real browsers.
struct ScaledWindow {
  const char* name;
  std::vector<std::string> options;  // scripts/play-game's
  const char* scale;
  bool app;  // --size is the page's size rather than the window's
};

void PrintTo(const ScaledWindow& w, std::ostream* os) { *os << w.name; }

class ScaledPageTest : public PracticeGameTest, public ::testing::WithParamInterface<ScaledWindow> {};

// Where the page lies in a picture of its window: the board's felt reaches
// every edge of the page, and nothing around it has its colour.
Rect FeltBox(const Bitmap& shot) {
  const auto near = [](int a, int b) { return std::abs(a - b) <= 2; };
  Rect box{shot.Width(), shot.Height(), 0, 0};
  for (int y = 0; y < shot.Height(); ++y) {
    for (int x = 0; x < shot.Width(); ++x) {
      const Colour c = shot.GetPixel(x, y);
      if (near(RedOf(c), RedOf(kFelt)) && near(GreenOf(c), GreenOf(kFelt)) && near(BlueOf(c), BlueOf(kFelt))) {
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
      }
    }
  }
  return box;
}

// The page reports the scale the browser draws it at, and the window shows
// its CSS pixels that many times larger.
TEST_P(ScaledPageTest, PageIsDrawnAsManyTimesLargerAsItsScale) {
  const ScaledWindow& w = GetParam();
  const double scale = std::stod(w.scale);
  const std::filesystem::path log = server_->Folder() / "game.log";
  const std::string script = std::string(VZ_SOURCE_DIR) + "/scripts/play-game";
  std::vector<std::string> argv = {script, "--log", log.string(), "--scale", w.scale, "--size", "560,400"};
  argv.insert(argv.end(), w.options.begin(), w.options.end());
  argv.insert(argv.end(), {"seed=7", "start=0", "popup=0", "site=0", "round=0"});
  const std::unique_ptr<ChildProcess> browser = server_->Launch(argv, "play-game.log");
  ASSERT_TRUE(browser);

  std::optional<std::string> page;
  std::string shown;
  ASSERT_TRUE(WaitUntil(
      [&] {
        for (const std::string& e : game::ReadGameEvents(log)) {
          if (game::IsEvent(e, "page")) page = e;
          if (game::IsEvent(e, "screen")) shown = e;
        }
        return page && !shown.empty();
      },
      ScaledWait(60000)))
      << "the game did not start; see " << server_->Folder();
  EXPECT_EQ(game::NumberField(*page, "dpr"), scale) << *page;
  if (w.app) {
    // Chromium rounds the window to whole screen pixels and the page up
    // from them: at 1.5 a 560x400 page came out 562x400 or 562x402.
    EXPECT_NEAR(game::IntField(*page, "width").value_or(0), 560, 3) << *page;
    EXPECT_NEAR(game::IntField(*page, "height").value_or(0), 400, 3) << *page;
  }

  WindowId window = kNoWindow;
  ASSERT_TRUE(WaitUntil(
      [&] {
        for (WindowId id : desktop_->TopLevelWindows()) {
          if (desktop_->Title(id).value_or("").rfind("Tulo Word Vexle", 0) == 0 && desktop_->IsVisible(id)) {
            window = id;
            return true;
          }
        }
        return false;
      },
      ScaledWait(10000)));
  if (!w.app) {
    // --size is the window's, in CSS pixels.
    const Rect client = desktop_->ClientRect(window).value_or(Rect{});
    EXPECT_NEAR(client.Width(), 560 * scale, 2);
    EXPECT_NEAR(client.Height(), 400 * scale, 2);
  }
  // The latest screen event gives the page's size once the window has
  // settled; the picture follows a frame later. A page rounded up past its
  // window (see above) shows a few pixels less than its size.
  Size expected, drawn;
  const bool matched = WaitUntil(
      [&] {
        for (const std::string& e : game::ReadGameEvents(log)) {
          if (game::IsEvent(e, "screen")) shown = e;
        }
        const Point css = game::PointField(shown, "page").value_or(Point{});
        expected = {static_cast<int>(std::lround(css.x * scale)), static_cast<int>(std::lround(css.y * scale))};
        if (!SnapshotWindow(window, WindowSnapshot())) return false;
        const Rect box = FeltBox(WindowSnapshot());
        drawn = {box.Width(), box.Height()};
        return std::abs(drawn.width - expected.width) <= 3 && std::abs(drawn.height - expected.height) <= 3;
      },
      ScaledWait(5000));
  EXPECT_TRUE(matched) << "page drawn " << drawn.width << "x" << drawn.height << ", expected " << expected.width << "x"
                       << expected.height << " from " << shown;
}

INSTANTIATE_TEST_SUITE_P(Browsers, ScaledPageTest,
                         ::testing::Values(ScaledWindow{"ChromiumAppWindow150", {}, "1.5", true},
                                           ScaledWindow{"ChromiumAppWindow200", {}, "2", true},
                                           ScaledWindow{"Firefox150", {"--firefox"}, "1.5", false},
                                           ScaledWindow{"Firefox200", {"--firefox"}, "2", false}),
                         [](const ::testing::TestParamInfo<ScaledWindow>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace vz::test
