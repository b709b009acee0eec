#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/AutoPlayFixture.h"

namespace vz::test::e2e {
namespace {

// A plain window of the test's own on the same desktop that counts the
// presses it receives: no click of the program may land in it.
class PressWatcher {
 public:
  PressWatcher(const std::string& display, const Rect& r) : c_(xcb_connect(display.c_str(), nullptr)) {
    if (xcb_connection_has_error(c_)) return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    w_ = xcb_generate_id(c_);
    const uint32_t values[] = {0xC8D4E0, XCB_EVENT_MASK_BUTTON_PRESS};
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, w_, screen->root, static_cast<int16_t>(r.left),
                      static_cast<int16_t>(r.top), static_cast<uint16_t>(r.Width()), static_cast<uint16_t>(r.Height()),
                      0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK,
                      values);
    const std::string title = "Other Window";
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        static_cast<uint32_t>(title.size()), title.data());
    xcb_map_window(c_, w_);
    xcb_flush(c_);
    // The window manager places new windows as it likes; move it where asked.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const uint32_t at[] = {static_cast<uint32_t>(r.left), static_cast<uint32_t>(r.top)};
    xcb_configure_window(c_, w_, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, at);
    xcb_flush(c_);
  }
  ~PressWatcher() { xcb_disconnect(c_); }
  PressWatcher(const PressWatcher&) = delete;
  PressWatcher& operator=(const PressWatcher&) = delete;

  int Presses() {
    while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
      if ((e->response_type & 0x7F) == XCB_BUTTON_PRESS) ++presses_;
      std::free(e);
    }
    return presses_;
  }

 private:
  xcb_connection_t* c_;
  xcb_window_t w_ = XCB_WINDOW_NONE;
  int presses_ = 0;
};

struct BrowserWindow {
  const char* name;
  std::vector<std::string> options;  // scripts/play-game's
  // The page asks for a pop-up two seconds into the first game: Firefox
  // blocks it and shows its notification bar, which pushes the page down
  // while the program plays.
  bool barMidGame = false;
  // The desktop's Xft.dpi, set before the browser and the program start as
  // a desktop session sets it; 0 leaves it unset (96).
  int desktopDpi = 0;
};

void PrintTo(const BrowserWindow& b, std::ostream* os) { *os << b.name; }

// The device scale play-game is asked for, 1 without --scale.
double ScaleOf(const std::vector<std::string>& options) {
  const auto at = std::find(options.begin(), options.end(), "--scale");
  return at != options.end() && at + 1 != options.end() ? std::stod(*(at + 1)) : 1.0;
}

class BrowserWindowsTest : public AutoPlayTest, public ::testing::WithParamInterface<BrowserWindow> {
 protected:
  BrowserWindowsTest() {
    // Room for the game's window at a device scale, and for the program beside it.
    if (ScaleOf(GetParam().options) != 1.0) screen_ = {2560, 1600};
  }
};

// Two seeded games from a cold start in each kind of browser window a user
// opens, the program started where the window manager puts it: the site
// page (where the page is fitted), the start screen, the boards and the
// results, played through by the program alone. On a desktop at a device
// scale the program finds the scale by itself and plays the enlarged page.
TEST_P(BrowserWindowsTest, PlaysTwoGamesFromTheSitePageThroughTheResults) {
  std::vector<std::string> options = GetParam().options;
  const double scale = ScaleOf(options);
  if (GetParam().barMidGame) options.push_back("nag=1");
  if (GetParam().desktopDpi != 0) {
    const std::string resources = "Xft.dpi:\t" + std::to_string(GetParam().desktopDpi) + "\n";
    xcb_change_property(server_->Connection(), XCB_PROP_MODE_REPLACE, server_->Root(),
                        server_->Atom("RESOURCE_MANAGER"), XCB_ATOM_STRING, 8, static_cast<uint32_t>(resources.size()),
                        resources.data());
    server_->Sync();
  }
  options.insert(options.end(), {"seed=7", "round=15", "start=1", "popup=0", "site=5", "bonus=0"});
  StartGame(options);
  ASSERT_FALSE(HasFatalFailure());
  // Another window on the desktop, below the game (once its page is fitted).
  const int below = static_cast<int>(std::lround(600 * scale));
  PressWatcher other(server_->Display(), {40, 160 + below, 900, 290 + below});
  StartProgram({"--autoplay", "--games", "2"});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(WaitForProgram(ScaledWait(180000))) << "the program did not finish two games.\nGame log:\n"
                                                  << Tail(ReadFile(gameLog_)) << "\nProgram:\n"
                                                  << ReadFile(programLog_);
  EXPECT_NE(ReadFile(programLog_).find("Games: 2"), std::string::npos) << ReadFile(programLog_);

  const PlayRecord r = Record();
  RecordProperty("games", r.games);
  RecordProperty("words", r.words);
  RecordProperty("accepted", r.accepted);
  RecordProperty("misses", static_cast<int>(r.misses.size()));
  RecordProperty("longestPauseMs", static_cast<int>(r.longestPause.count()));
  RecordProperty("otherWindowPresses", other.Presses());
  EXPECT_EQ(r.games, 2);
  for (const std::string& miss : r.misses) ADD_FAILURE() << "a press outside every element:\n" << miss;
  for (const std::string& word : r.unspelled) ADD_FAILURE() << "a word the board does not spell: " << word;
  ASSERT_GT(r.words, 0) << "no word entered; see " << server_->Folder();
  EXPECT_GE(r.accepted * 10, r.words * 9) << r.accepted << " of " << r.words << " words accepted";
  const auto count = [&](const std::string& name) { return std::count(r.clicked.begin(), r.clicked.end(), name); };
  EXPECT_EQ(count("site-continue"), 1);
  EXPECT_EQ(count("play"), 1);
  EXPECT_GE(count("play-again"), 1);
  EXPECT_LE(r.longestPause.count(), 10000) << "the longest pause came before " << r.afterPause << "\n"
                                           << Tail(ReadFile(gameLog_), 60);
  EXPECT_EQ(other.Presses(), 0) << "a press landed on another window";
  // The page was fitted on the site page, to the same page in every browser;
  // at a device scale to within the page pixels the browser rounds the
  // window's device pixels to (846 x 601 at 1.5).
  const int slack = scale != 1.0 ? 3 : 0;
  int fitted = 0;
  std::optional<double> dpr;
  for (const std::string& e : game::ReadGameEvents(gameLog_)) {
    if (game::IsEvent(e, "page")) dpr = game::NumberField(e, "dpr");
    const std::optional<Point> page = game::IsEvent(e, "screen") ? game::PointField(e, "page") : std::nullopt;
    if (page && std::abs(page->x - 843) <= slack && std::abs(page->y - 600) <= slack) ++fitted;
  }
  EXPECT_GE(fitted, 1) << Tail(ReadFile(gameLog_));
  EXPECT_EQ(dpr, scale) << "the browser drew the page at another scale";
  if (GetParam().barMidGame) {
    ASSERT_EQ(CountEvents("\"ev\":\"nag\""), 1);
    // The bar took its height from the page on the board, in the middle of play.
    bool pushed = false;
    bool nagged = false;
    for (const std::string& e : game::ReadGameEvents(gameLog_)) {
      nagged = nagged || game::IsEvent(e, "nag");
      pushed = pushed ||
               (nagged && game::StringField(e, "screen") == "board" && e.find("\"page\":[843,") != std::string::npos &&
                e.find("\"page\":[843,600]") == std::string::npos);
    }
    EXPECT_TRUE(pushed) << "the notification bar never took room from the page:\n" << Tail(ReadFile(gameLog_), 60);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Browsers, BrowserWindowsTest,
    ::testing::Values(BrowserWindow{"ChromiumTabbed", {"--browser"}}, BrowserWindow{"Firefox", {"--firefox"}},
                      BrowserWindow{"FirefoxNotificationBarMidGame", {"--firefox"}, true},
                      BrowserWindow{"ChromiumAppWindow", {}},
                      BrowserWindow{"ChromiumAppWindowAt1_25", {"--scale", "1.25"}},
                      BrowserWindow{"ChromiumAppWindowAt2", {"--scale", "2"}},
                      // The program's own window drawn twice as large beside the game.
                      BrowserWindow{"ChromiumAppWindowOnA192DpiDesktop", {"--scale", "2"}, false, 192}),
    [](const ::testing::TestParamInfo<BrowserWindow>& info) { return std::string(info.param.name); });

// Firefox and an ordinary tabbed Chromium window at 1.5 fill a content area
// of whole device pixels with the page stretched (rows at 1073/715 and
// 1067/711): the program snaps its grid to the page below the bars, and
// again after the page fit has resized the window. A Chromium app window at
// 1.5 sizes its page from the client area's screen rectangle, rounded
// outwards to page pixels, so the page may be a page pixel larger than the
// window shows (846 x 601 in 1267 x 900 device pixels, the rows at 902/601):
// the program takes its grid from the client area, and again after the fit.
// The other window lies over the bottom of the window before the fit (at
// 1.25 and 1.75 the frame below the page too) and, at 1.75, after it.
INSTANTIATE_TEST_SUITE_P(StretchedAtAScale, BrowserWindowsTest,
                         ::testing::Values(BrowserWindow{"ChromiumTabbedAt1_25", {"--browser", "--scale", "1.25"}},
                                           BrowserWindow{"ChromiumTabbedAt1_5", {"--browser", "--scale", "1.5"}},
                                           BrowserWindow{"ChromiumTabbedAt1_75", {"--browser", "--scale", "1.75"}},
                                           BrowserWindow{"FirefoxAt1_5", {"--firefox", "--scale", "1.5"}},
                                           BrowserWindow{"ChromiumAppWindowAt1_5", {"--scale", "1.5"}}),
                         [](const ::testing::TestParamInfo<BrowserWindow>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace vz::test::e2e
