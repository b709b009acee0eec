/*
 * Checks that a Chromium window is presented with a child window for its page, which X itself does
 * not have. The first test launches the browser on a local page, finds its window through the
 * desktop interface, then compares the child's answers with the window's own and closes the
 * browser to see the child disappear. The second needs no server and checks the class matching and
 * the handle encoding beneath it.
 */
#include <cstdlib>

#include "platform/x11/PageChild.h"
#include "tests/x11/X11TestFixture.h"

namespace vz::test {
namespace {

// A real Chromium app window under openbox: the browser is found by its
// class, and its page is offered as the child window callers look for.
class ChromiumPageTest : public X11DesktopTest {
 protected:
  // The window manager supplies the frame that the comparison of outer and client height relies
  // on.
  void SetUp() override { Start(/*windowManager=*/true); }
};

TEST_F(ChromiumPageTest, AppWindowHasASyntheticPageChildCoveringItsClientArea) {
  const auto page = server_->Folder() / "page.html";
  // The title is what the window is found by, and the background is the colour looked for on the
  // screen later.
  WriteFile(page,
            "<!doctype html><html><head><title>Tulo Board</title></head>"
            "<body style='margin:0;background:#3c8a2e'></body></html>");
  // A profile folder of its own keeps this launch from being handed to a browser that is already
  // running.
  auto browser = server_->Launch(
      {"chromium", "--no-sandbox", "--test-type", "--disable-gpu", "--no-first-run", "--disable-background-networking",
       "--disable-component-update", "--disable-sync", "--user-data-dir=" + (server_->Folder() / "profile").string(),
       "--window-position=40,30", "--window-size=900,700", "--app=file://" + page.string()},
      "chromium.log");
  ASSERT_TRUE(browser);

  WindowId window = kNoWindow;
  // A window can exist before it has its title or is mapped, so all three conditions are tried
  // again on every poll.
  const bool found = WaitUntil(
      [&] {
        for (WindowId w : desktop_->TopLevelWindows()) {
          if (desktop_->ClassName(w) == "Chromium" && desktop_->Title(w) == "Tulo Board" && desktop_->IsVisible(w)) {
            window = w;
            return true;
          }
        }
        return false;
      },
      25000);
  ASSERT_TRUE(found) << "no Chromium window; see " << (server_->Folder() / "chromium.log");
  EXPECT_EQ(desktop_->Kind(window), WindowKind::kNormal);
  EXPECT_FALSE(desktop_->IsOwnWindow(window));

  const std::vector<WindowId> children = desktop_->ChildWindows(window);
  ASSERT_FALSE(children.empty());
  const WindowId pageChild = children.front();
  EXPECT_EQ(desktop_->ClassName(pageChild), "Chrome_RenderWidgetHostHWND");
  EXPECT_NE(pageChild, window);
  EXPECT_TRUE(desktop_->IsWindow(pageChild));
  EXPECT_TRUE(desktop_->IsVisible(pageChild));
  EXPECT_EQ(desktop_->Parent(pageChild), window);
  // The page has no children, so a recursive walk over child windows ends here.
  EXPECT_TRUE(desktop_->ChildWindows(pageChild).empty());

  const auto client = desktop_->ClientRect(window);
  ASSERT_TRUE(client);
  // The page covers the client area exactly and has no frame, so both of its rectangles equal the
  // window's client rectangle.
  EXPECT_EQ(desktop_->WindowRect(pageChild), client);
  EXPECT_EQ(desktop_->ClientRect(pageChild), client);
  const auto outer = desktop_->WindowRect(window);
  ASSERT_TRUE(outer);
  EXPECT_GT(outer->Height(), client->Height()) << "frame around the page";

  // In app mode the page starts at the client's top-left: its colour is
  // there on the screen.
  const Point mid{(client->left + client->right) / 2, (client->top + client->bottom) / 2};
  EXPECT_EQ(desktop_->WindowFromPoint(mid), pageChild);
  const Colour pageColour = MakeColour(0x3c, 0x8a, 0x2e);
  // Captures one pixel afresh on each call, since the page may be painted some time after its
  // window appears.
  auto cornerPixel = [&] {
    return desktop_->CaptureScreen({client->left, client->top, client->left + 1, client->top + 1}).GetPixel(0, 0);
  };
  EXPECT_TRUE(WaitUntil([&] { return cornerPixel() == pageColour; }, 10000))
      << "client's top-left pixel is " << std::hex << cornerPixel();

  browser->Stop();
  // The child's handle is valid only as long as the browser window; afterwards queries return no
  // value.
  EXPECT_TRUE(WaitUntil([&] { return !desktop_->IsWindow(pageChild); }, 5000));
  EXPECT_EQ(desktop_->ClassName(pageChild), std::nullopt);
  EXPECT_EQ(desktop_->WindowRect(pageChild), std::nullopt);
}

TEST(PageChildTest, BrowserClassesAndHandleEncoding) {
  // clang-format off
  struct Case {
    const char* resClass;
    bool browser;
  } cases[] = {
      {"Chromium", true},      {"chromium-browser", true}, {"Google-chrome", true},
      {"google-chrome-beta", true}, {"Microsoft-edge", true}, {"Firefox", false},
      {"", false},             {"XTerm", false},
  };
  // clang-format on
  for (const Case& k : cases) {
    // Case and channel suffixes vary between builds, as in chromium-browser and
    // google-chrome-beta; an empty class is no browser.
    EXPECT_EQ(x11::IsChromiumBrowserClass(k.resClass), k.browser) << k.resClass;
  }
  // XIDs use at most 29 bits; a page handle is never one of them.
  for (uint32_t xid : {1u, 0x200000u, 0x1FFFFFFFu, 0xFFFFFFFFu}) {
    const WindowId page = x11::MakePageChild(xid);
    EXPECT_TRUE(x11::IsPageChild(page));
    EXPECT_FALSE(x11::IsRealWindow(page));
    EXPECT_EQ(x11::XidOf(page), xid);
    EXPECT_TRUE(x11::IsRealWindow(xid));
    EXPECT_FALSE(x11::IsPageChild(xid));
  }
}

}  // namespace
}  // namespace vz::test
