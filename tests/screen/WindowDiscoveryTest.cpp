#include "screen/WindowDiscovery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/BrowserClass.h"
#include "screen/GameScreen.h"
#include "tests/support/FakeDesktopFixture.h"

namespace vz {
namespace {

using test::BrowserWindow;

using CandidateTest = test::FakeDesktopFixture;

// A candidate must be wider than 450 and higher than 400. Class fragments are matched with case,
// so MyButtonHost is refused and mybuttonhost passes.
TEST_F(CandidateTest, FilterKeepsOnlyLargeOrdinaryWindows) {
  struct Case {
    const char* name;
    FakeWindow window;
    bool candidate;
  };
  // Starts from the smallest window the filter accepts and changes one property, so a refusal can
  // only come from that property.
  auto with = [](auto change) {
    FakeWindow w = BrowserWindow({0, 0, 451, 401});
    change(w);
    return w;
  };
  // The store's name starts at index 249 of a 264-character title; the row using it expects the
  // filter not to see that far.
  const std::string longTitle = std::string(249, 'x') + "Microsoft Store";
  // clang-format off
  Case cases[] = {
      {"451 by 401", with([](FakeWindow&) {}), true},
      {"450 wide", with([](FakeWindow& w) { w.rect.right = 450; }), false},
      {"400 high", with([](FakeWindow& w) { w.rect.bottom = 400; }), false},
      {"Button inside a class", with([](FakeWindow& w) { w.className = "MyButtonHost"; }), false},
      {"button in another case", with([](FakeWindow& w) { w.className = "mybuttonhost"; }), true},
      {"first fragment", with([](FakeWindow& w) { w.className = "ThumbnailClass"; }), false},
      {"last fragment", with([](FakeWindow& w) { w.className = "Qt5QWindowIcon"; }), false},
      {"fragment past the class buffer",
       with([](FakeWindow& w) { w.className = std::string(99, 'c') + "Button"; }), true},
      {"store in the title", with([](FakeWindow& w) { w.title = "Microsoft Store - Games"; }), false},
      {"store in the class only", with([](FakeWindow& w) { w.className = "Microsoft Store"; }), true},
      {"store past the title buffer", with([&](FakeWindow& w) { w.title = longTitle; }), true},
      {"empty title", with([](FakeWindow& w) { w.title.clear(); }), false},
      {"hidden", with([](FakeWindow& w) { w.visible = false; }), false},
      {"minimised", with([](FakeWindow& w) { w.minimised = true; }), false},
      {"dock or dialog", with([](FakeWindow& w) { w.kind = WindowKind::kOther; }), false},
      {"own window", with([](FakeWindow& w) { w.own = true; }), false},
  };
  // clang-format on
  for (Case& c : cases) {
    const WindowId id = desktop.AddWindow(std::move(c.window));
    EXPECT_EQ(!CandidateRejection(id).has_value(), c.candidate) << c.name;
    std::vector<WindowId> list;
    EnumerateCandidateWindows(list);
    EXPECT_EQ(!list.empty(), c.candidate) << c.name;
    // Left open, an accepted window would keep the list filled for the refused rows after it.
    desktop.CloseWindow(id);
  }
}

TEST_F(CandidateTest, EnumerationAppendsTopmostFirstAndCountsTheWholeList) {
  const WindowId lower = desktop.AddWindow(BrowserWindow({0, 0, 800, 600}));
  desktop.AddWindow(BrowserWindow({0, 0, 200, 200}));  // too small
  const WindowId upper = desktop.AddWindow(BrowserWindow({10, 10, 900, 700}));
  std::vector<WindowId> list{42};
  // The result is the length of the whole list, the 42 that was there before plus two candidates,
  // hence 3 and not the 2 that were added.
  EXPECT_EQ(EnumerateCandidateWindows(list), 3);
  EXPECT_EQ(list, (std::vector<WindowId>{42, upper, lower}));
}

TEST_F(CandidateTest, RejectionsNameTheirReason) {
  FakeWindow w = BrowserWindow({0, 0, 800, 600}, "Tulo", "SideBarHost");
  const WindowId id = desktop.AddWindow(std::move(w));
  // The reason quotes the fragment that matched, SideBar, and not the full class name.
  EXPECT_EQ(CandidateRejection(id), "skipped class \"SideBar\"");
  EXPECT_EQ(CandidateRejection(0xBAD), "hidden");
}

using ChildSearchTest = test::FakeDesktopFixture;

// The page is a grandchild, under the toolbar, while legacy is a direct child of the browser. Both
// contain the page's class name, so expecting the page means the toolbar's subtree is searched
// first; a search level by level would return legacy.
TEST_F(ChildSearchTest, FindsTheFirstDescendantWhoseClassFitsTheRequest) {
  const WindowId browser = desktop.AddWindow(BrowserWindow({0, 0, 800, 600}));
  auto child = [&](WindowId parent, const char* cls) {
    FakeWindow w;
    w.className = cls;
    return desktop.AddChild(parent, std::move(w));
  };
  const WindowId nameless = child(browser, "");
  const WindowId toolbar = child(browser, "Chrome_WidgetWin_0");
  const WindowId page = child(toolbar, "Chrome_RenderWidgetHostHWND");
  const WindowId legacy = child(browser, "Chrome_RenderWidgetHostHWND Legacy");
  // The row without include fragments expects this child to be skipped for its empty class, which
  // only means something if it was created.
  ASSERT_NE(nameless, kNoWindow);

  using L = std::vector<std::string>;
  struct Case {
    const char* name;
    // All include fragments must occur in the class name, while a single exclude fragment rules it
    // out: HWND removes both the page and legacy.
    L include, exclude;
    bool caseSensitive;
    WindowId want;
  } cases[] = {
      {"the page, case-insensitive", {"chrome_renderwidgethosthwnd"}, {}, false, page},
      {"wrong case, case-sensitive", {"chrome_renderwidgethosthwnd"}, {}, true, kNoWindow},
      {"exact case, case-sensitive", {"Chrome_RenderWidgetHostHWND"}, {}, true, page},
      {"every include must occur", {"RenderWidget", "Legacy"}, {}, true, legacy},
      {"excluded fragment", {"RenderWidget"}, {"HWND"}, true, kNoWindow},
      {"exclude ignores case too", {"RenderWidget"}, {"legacy"}, false, page},
      {"empty include: first named", {}, {}, true, toolbar},
      {"no match", {"Mozilla"}, {}, false, kNoWindow},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindChildWindowByClass(browser, c.include, c.exclude, c.caseSensitive), c.want) << c.name;
  }
  EXPECT_EQ(FindChildWindowByClass(0xBAD, {}, {}, false), kNoWindow);
}

// A loose prefix match would not do: opera-beta passes but Operator does not, and
// Chrome_WidgetWin_1 passes where Chrome_WidgetWin_0 fails.
TEST(BrowserClass, KnowsWindowsAndX11BrowserClasses) {
  // clang-format off
  struct Case {
    const char* cls;
    bool browser;
    bool chrome;
  } cases[] = {
      {"Chrome_WidgetWin_1", true, true}, {"IEFrame", true, false},
      {"MozillaWindowClass", true, false}, {"Chromium", true, true},
      {"chromium-browser", true, true},    {"Google-chrome", true, true},
      {"google-chrome-beta", true, true},  {"Opera", true, true},
      {"opera-beta", true, true},          {"Brave-browser", true, true},
      {"Vivaldi-stable", true, true},      {"Microsoft-edge", true, true},
      {"firefox", true, false},            {"firefox-esr", true, false},
      {"Navigator", true, false},          {"Chrome_WidgetWin_0", false, false},
      {"Operator", false, false},          {"XTerm", false, false},
      {"", false, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(IsBrowserWindowClass(c.cls), c.browser) << c.cls;
    EXPECT_EQ(IsChromiumBrowserClass(c.cls), c.chrome) << c.cls;
  }
}

// The game's anchor lies 100, 100 into the browser window.
constexpr Point kOrigin{100, 100};

class ChooseGameWindowTest : public test::FakeDesktopFixture {
 protected:
  GameScreen screen;
};

TEST_F(ChooseGameWindowTest, NoCandidateFails) {
  desktop.AddWindow(BrowserWindow({0, 0, 300, 300}));
  EXPECT_FALSE(screen.ChooseGameWindow());
  EXPECT_EQ(screen.GameWindow(), kNoWindow);
}

// No origin is set here. The upper browser is chosen, but without an anchor to confirm it the
// choice is not kept for later calls.
TEST_F(ChooseGameWindowTest, TakesTheHigherOfTwoBrowsersWithoutRememberingIt) {
  desktop.AddWindow(BrowserWindow({0, 0, 800, 600}));
  const WindowId upper = desktop.AddWindow(BrowserWindow({50, 50, 850, 650}));
  EXPECT_TRUE(screen.ChooseGameWindow());
  EXPECT_EQ(screen.GameWindow(), upper);
  EXPECT_EQ(screen.RememberedWindow(), kNoWindow);
}

TEST_F(ChooseGameWindowTest, PassesOverTheMainWindow) {
  const WindowId browser = desktop.AddWindow(BrowserWindow({0, 0, 800, 600}));
  // Added last, the main window lies on top at the same size, so going by stacking alone would
  // pick it.
  const WindowId main = desktop.AddWindow(BrowserWindow({0, 0, 800, 600}, "Vexle Zindy", "VexleZindy"));
  screen.SetMainWindow(main);
  EXPECT_TRUE(screen.ChooseGameWindow());
  EXPECT_EQ(screen.GameWindow(), browser);
}

TEST_F(ChooseGameWindowTest, RemembersAnUncoveredGameAndKeepsItWhenCovered) {
  const WindowId browser = desktop.AddWindow(BrowserWindow({0, 0, 800, 600}));
  screen.SetOrigin(kOrigin);
  EXPECT_TRUE(screen.ChooseGameWindow());
  EXPECT_EQ(screen.RememberedWindow(), browser);

  // The editor covers the anchor and is now the topmost window, yet the browser remembered by the
  // first call still wins.
  desktop.AddWindow(BrowserWindow({0, 0, 1000, 800}, "Editor", "Gedit"));
  EXPECT_TRUE(screen.ChooseGameWindow());
  EXPECT_EQ(screen.GameWindow(), browser);
}

TEST_F(ChooseGameWindowTest, CoveredAnchorIsNotRememberedAndTheChoiceFails) {
  const WindowId browser = desktop.AddWindow(BrowserWindow({0, 0, 800, 600}));
  // Too small to be a candidate itself, but it lies on the anchor.
  const WindowId popup = desktop.AddWindow(BrowserWindow({90, 90, 120, 120}, "Note", "Popup"));
  screen.SetOrigin(kOrigin);
  // Nothing is remembered yet, so the anchor has to be visible. The point 100, 100 falls on the
  // popup, which spans 90 to 120 both ways, and the browser behind it is refused.
  EXPECT_FALSE(screen.ChooseGameWindow());
  EXPECT_EQ(screen.GameWindow(), kNoWindow);
  EXPECT_EQ(screen.RememberedWindow(), kNoWindow);

  desktop.CloseWindow(popup);
  EXPECT_TRUE(screen.ChooseGameWindow());
  EXPECT_EQ(screen.RememberedWindow(), browser);
}

TEST_F(ChooseGameWindowTest, AnchorOnAChildOfTheBrowserCounts) {
  const WindowId browser = desktop.AddWindow(BrowserWindow({0, 0, 800, 600}));
  FakeWindow page;
  page.rect = {0, 80, 800, 600};
  page.className = std::string(kChromePageClass);
  desktop.AddChild(browser, std::move(page));
  screen.SetOrigin(kOrigin);
  EXPECT_TRUE(screen.ChooseGameWindow());
  EXPECT_EQ(screen.RememberedWindow(), browser);
}

TEST_F(ChooseGameWindowTest, MinimisedGameFailsOnceThenStartsAfresh) {
  const WindowId other = desktop.AddWindow(BrowserWindow({500, 300, 1300, 900}, "Other tab"));
  const WindowId game = desktop.AddWindow(BrowserWindow({0, 0, 800, 600}));
  screen.SetOrigin(kOrigin);
  ASSERT_TRUE(screen.ChooseGameWindow());
  ASSERT_EQ(screen.RememberedWindow(), game);

  desktop.SetMinimised(game, true);
  // The other tab would pass the filter, but losing the remembered window fails this call; only
  // the next one chooses anew.
  EXPECT_FALSE(screen.ChooseGameWindow());
  EXPECT_EQ(screen.GameWindow(), kNoWindow);
  EXPECT_EQ(screen.RememberedWindow(), kNoWindow);

  // The locator forgets the origin after a failed choice.
  screen.SetOrigin({0, 0});
  EXPECT_TRUE(screen.ChooseGameWindow());
  EXPECT_EQ(screen.GameWindow(), other);
  EXPECT_EQ(screen.RememberedWindow(), kNoWindow);

  // Found again there, with the anchor in sight: remembered.
  screen.SetOrigin(kOrigin);
  // The anchor is relative to the window: the other tab starts at 500, 300, which puts it at 600,
  // 400 on the screen, where nothing covers it.
  EXPECT_TRUE(screen.ChooseGameWindow());
  EXPECT_EQ(screen.GameWindow(), other);
  EXPECT_EQ(screen.RememberedWindow(), other);
}

TEST_F(ChooseGameWindowTest, ClosedOrHiddenRememberedWindowIsDropped) {
  const WindowId behind = desktop.AddWindow(BrowserWindow({0, 0, 900, 700}, "Mail"));
  for (bool close : {true, false}) {
    GameScreen fresh;
    const WindowId game = desktop.AddWindow(BrowserWindow({0, 0, 800, 600}));
    fresh.SetOrigin(kOrigin);
    ASSERT_TRUE(fresh.ChooseGameWindow());
    ASSERT_EQ(fresh.RememberedWindow(), game);
    if (close) {
      desktop.CloseWindow(game);
    } else {
      desktop.SetVisible(game, false);
    }
    // The mail window also spans the anchor, so this failure comes from losing the remembered
    // window and not from having no candidate.
    EXPECT_FALSE(fresh.ChooseGameWindow()) << (close ? "closed" : "hidden");
    EXPECT_EQ(fresh.RememberedWindow(), kNoWindow);
    fresh.SetOrigin({0, 0});
    EXPECT_TRUE(fresh.ChooseGameWindow());
    EXPECT_EQ(fresh.GameWindow(), behind);
    desktop.CloseWindow(game);
  }
}

}  // namespace
}  // namespace vz
