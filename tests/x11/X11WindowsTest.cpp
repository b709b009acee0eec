/*
 * Checks the desktop's window queries and commands on a live X server, first under a window
 * manager that adds frames, then on a bare server where the root's children are the top-level
 * windows. Tests open windows with Show(), act through `desktop_`, and compare its answers with
 * the rectangles asked for, with raw replies on the test's own connection, or with the combined
 * ViewWindow(). A manager carries out many requests some time later, so stacking, size and
 * minimising are polled there, while the bare server is asked directly.
 */
#include <functional>

#include "tests/x11/X11TestFixture.h"

namespace vz::test {
namespace {

using x11::XcbPtr;

// The outer rectangle of a managed window as the window manager's frame
// window says, read independently of the code under test.
Rect FrameOf(XServer& server, xcb_window_t client) {
  // Relies on the manager having put the client straight into a frame that is itself a child of
  // the root: the parent's position is then a screen position. A failed request gives an empty
  // rectangle.
  xcb_connection_t* c = server.Connection();
  XcbPtr<xcb_query_tree_reply_t> t(xcb_query_tree_reply(c, xcb_query_tree(c, client), nullptr));
  if (!t) return {};
  XcbPtr<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, t->parent), nullptr));
  if (!g) return {};
  // X gives the position of the border's outer corner but a width and height without the border,
  // so it is added twice: x = 100, width 400 and border 1 end at 502.
  const int b = g->border_width;
  return {g->x, g->y, g->x + g->width + 2 * b, g->y + g->height + 2 * b};
}

class ManagedWindowsTest : public X11DesktopTest {
 protected:
  void SetUp() override { Start(/*windowManager=*/true); }
};

TEST_F(ManagedWindowsTest, ReportsTitleClassAndRectanglesOfClientWindows) {
  auto a = Show("Alpha", {100, 120, 500, 420});
  auto b = Show("Beta \xC3\xA9t\xC3\xA9", {600, 200, 1100, 700});

  // clang-format off
  struct Case {
    TestWindow* window;
    std::string title;
    // The second row's literal is split before Class because C is a hex digit and would otherwise
    // be read as part of the escape in front of it.
    std::string cls;
    Rect asked;
  } cases[] = {
      {a.get(), "Alpha", "AlphaClass", {100, 120, 500, 420}},
      {b.get(), "Beta \xC3\xA9t\xC3\xA9", "Beta \xC3\xA9t\xC3\xA9" "Class", {600, 200, 1100, 700}},
  };
  // clang-format on
  const std::vector<WindowId> all = desktop_->TopLevelWindows();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.title);
    const WindowId w = k.window->Id();
    EXPECT_NE(std::find(all.begin(), all.end(), w), all.end()) << "client listed, not its frame";
    EXPECT_EQ(desktop_->Title(w), k.title);
    EXPECT_EQ(desktop_->ClassName(w), k.cls);
    EXPECT_EQ(desktop_->Parent(w), kNoWindow);
    EXPECT_TRUE(desktop_->IsWindow(w));
    EXPECT_TRUE(desktop_->IsVisible(w));
    EXPECT_FALSE(desktop_->IsMinimised(w));

    const Rect frame = FrameOf(*server_, w);
    const auto outer = desktop_->WindowRect(w);
    const auto client = desktop_->ClientRect(w);
    ASSERT_TRUE(outer && client);
    // The frame, not the client, takes the corner that was asked for, while the client keeps the
    // size asked for. The outer rectangle is therefore larger than the request and the client sits
    // lower than its top.
    EXPECT_EQ(*outer, frame);
    EXPECT_EQ(outer->left, k.asked.left) << "frame placed where asked";
    EXPECT_EQ(outer->top, k.asked.top);
    EXPECT_EQ(client->Width(), k.asked.Width());
    EXPECT_EQ(client->Height(), k.asked.Height());
    // The frame adds a title bar: the client lies strictly inside.
    EXPECT_GT(client->top, outer->top);
    // Equality is allowed here, so a frame without a border on these sides passes too.
    EXPECT_LE(client->right, outer->right);
    EXPECT_LE(client->bottom, outer->bottom);
  }
}

TEST_F(ManagedWindowsTest, ActivatingAWindowMakesItForegroundAndTopmostInZOrder) {
  auto a = Show("Alpha", {100, 100, 500, 400});
  auto b = Show("Beta", {150, 150, 550, 450});
  auto c = Show("Gamma", {200, 200, 600, 500});
  const std::vector<WindowId> ours{a->Id(), b->Id(), c->Id()};

  // The windows start as Gamma, Beta, Alpha from the top. Activating Alpha, Gamma, Beta and Alpha
  // again gives A C B, then C A B, B C A and at last A B C, the order checked after the loop.
  for (WindowId front : {a->Id(), c->Id(), b->Id(), a->Id()}) {
    ASSERT_TRUE(desktop_->SetForegroundWindow(front));
    // Read without a wait, so SetForegroundWindow() must not return success before the new
    // foreground window can be seen. Restacking may follow later and is polled.
    EXPECT_EQ(desktop_->ForegroundWindow(), front);
    EXPECT_EQ(desktop_->ViewWindow(c->Id(), {.foreground = true}).foreground, front) << "beside another window's view";
    EXPECT_TRUE(WaitUntil([&] { return ZOrderOf(ours).front() == front; }, 2000));
  }
  EXPECT_EQ(ZOrderOf(ours), (std::vector<WindowId>{a->Id(), b->Id(), c->Id()}));
}

TEST_F(ManagedWindowsTest, TopmostWindowStaysAboveActivatedWindowsUntilCleared) {
  auto a = Show("Alpha", {100, 100, 500, 400});
  auto b = Show("Beta", {150, 150, 550, 450});
  const std::vector<WindowId> ours{a->Id(), b->Id()};

  ASSERT_TRUE(desktop_->SetTopmost(a->Id(), true));
  ASSERT_TRUE(desktop_->SetForegroundWindow(b->Id()));
  // Activation normally raises a window, as the test before shows; here Beta gets the activation
  // and Alpha must still be listed first.
  EXPECT_TRUE(WaitUntil([&] { return ZOrderOf(ours).front() == a->Id(); }, 2000));

  // Once the flag is cleared, the same activation that left Alpha in front has to bring Beta
  // there.
  ASSERT_TRUE(desktop_->SetTopmost(a->Id(), false));
  ASSERT_TRUE(desktop_->SetForegroundWindow(b->Id()));
  EXPECT_TRUE(WaitUntil([&] { return ZOrderOf(ours).front() == b->Id(); }, 2000));
}

TEST_F(ManagedWindowsTest, MinimisedWindowIsReportedAndRestoredByActivation) {
  auto a = Show("Alpha", {100, 100, 500, 400});
  auto b = Show("Beta", {600, 100, 1000, 400});

  b->Iconify();
  EXPECT_TRUE(WaitUntil([&] { return desktop_->IsMinimised(b->Id()); }));
  EXPECT_FALSE(desktop_->IsMinimised(a->Id()));
  EXPECT_TRUE(desktop_->IsWindow(b->Id()));
  // A minimised window has to stay in the list, or a caller that finds windows through it could
  // not reach this one to restore it.
  const auto all = desktop_->TopLevelWindows();
  EXPECT_NE(std::find(all.begin(), all.end(), b->Id()), all.end()) << "still enumerated";

  ASSERT_TRUE(desktop_->SetForegroundWindow(b->Id()));
  EXPECT_TRUE(WaitUntil([&] { return !desktop_->IsMinimised(b->Id()); }));
}

TEST_F(ManagedWindowsTest, WindowViewAnswersAsTheSingleQueriesForFramedAndMinimisedWindows) {
  auto framed = Show("Alpha", {100, 100, 500, 400});
  auto minimised = Show("Beta", {600, 100, 1000, 400});
  minimised->Iconify();
  ASSERT_TRUE(WaitUntil([&] { return desktop_->IsMinimised(minimised->Id()); }));

  // The manager may still be animating the minimised frame: its rectangle
  // is compared once it has come to rest.
  auto settled = [&](WindowId w) {
    // Both rectangles are read afresh in each round, so a frame still moving only delays the
    // match.
    return WaitUntil([&] { return desktop_->ViewWindow(w, {}).outer == desktop_->WindowRect(w); });
  };
  for (WindowId w : {framed->Id(), minimised->Id()}) {
    SCOPED_TRACE(w);
    const WindowView v = desktop_->ViewWindow(w, {.picture = true});
    EXPECT_EQ(v.exists, desktop_->IsWindow(w));
    EXPECT_EQ(v.visible, desktop_->IsVisible(w));
    EXPECT_EQ(v.minimised, desktop_->IsMinimised(w));
    EXPECT_TRUE(v.outer);
    EXPECT_TRUE(settled(w));
  }
  // Taken again because the framed window's rectangle is compared with the raw frame, and the
  // picture with that same view's rectangle. The picture is one column and one row larger than the
  // outer rectangle.
  const WindowView shown = desktop_->ViewWindow(framed->Id(), {.picture = true});
  EXPECT_EQ(shown.outer, FrameOf(*server_, framed->Id())) << "the frame counts in";
  ASSERT_TRUE(shown.outer);
  EXPECT_EQ(shown.picture.Dimensions(), (Size{shown.outer->Width() + 1, shown.outer->Height() + 1}));
  EXPECT_TRUE(desktop_->ViewWindow(minimised->Id(), {.picture = true}).picture.IsEmpty()) << "not shown: no picture";
}

TEST_F(ManagedWindowsTest, ResizeKeepsTheFrameTopLeftAndSetsTheOuterSize) {
  auto a = Show("Alpha", {100, 120, 500, 420});
  ASSERT_TRUE(desktop_->ResizeWindow(a->Id(), 650, 480));
  // The size given is the outer one: 100 + 650 = 750 and 120 + 480 = 600. The client ends up
  // smaller by the frame.
  const Rect want{100, 120, 750, 600};
  EXPECT_TRUE(WaitUntil([&] { return desktop_->WindowRect(a->Id()) == want; }, 2000))
      << "got " << desktop_->WindowRect(a->Id()).value_or(Rect{}).right;
  EXPECT_EQ(FrameOf(*server_, a->Id()), want);

  EXPECT_FALSE(desktop_->ResizeWindow(a->Id(), 0, 480));
  // An outer size of 2 by 2 leaves the client nothing once the frame is taken off, so the request
  // has to be refused, as a width of 0 is.
  EXPECT_FALSE(desktop_->ResizeWindow(a->Id(), 2, 2)) << "smaller than the frame";
}

TEST_F(ManagedWindowsTest, KindAndOwnershipComeFromEwmhProperties) {
  // Kind and ownership are asked together but must not influence each other, so the rows give the
  // process id to one normal and one other window. An empty type has to count as normal; dialog,
  // utility and splash windows share one kind.
  struct Case {
    const char* type;
    bool ownPid;
    WindowKind kind;
  } cases[] = {
      {"", false, WindowKind::kNormal},
      {"_NET_WM_WINDOW_TYPE_NORMAL", true, WindowKind::kNormal},
      {"_NET_WM_WINDOW_TYPE_DIALOG", false, WindowKind::kOther},
      {"_NET_WM_WINDOW_TYPE_UTILITY", true, WindowKind::kOther},
      {"_NET_WM_WINDOW_TYPE_SPLASH", false, WindowKind::kOther},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.type);
    TestWindowSpec spec;
    spec.title = "Typed";
    spec.windowType = k.type;
    spec.ownPid = k.ownPid;
    TestWindow w(*server_, spec);
    EXPECT_EQ(desktop_->Kind(w.Id()), k.kind);
    EXPECT_EQ(desktop_->IsOwnWindow(w.Id()), k.ownPid);
  }
}

TEST_F(ManagedWindowsTest, WindowFromPointGivesTheClientAlsoOverItsTitleBar) {
  auto a = Show("Alpha", {100, 120, 500, 420});
  const Rect outer = *desktop_->WindowRect(a->Id());
  const Rect client = *desktop_->ClientRect(a->Id());
  EXPECT_EQ(desktop_->WindowFromPoint({client.left + 10, client.top + 10}), a->Id());
  // Three pixels below the outer top lies the title bar, which belongs to the frame window; the
  // answer must still be the client's id. The last point hits the bare root, which counts as no
  // window.
  EXPECT_EQ(desktop_->WindowFromPoint({outer.left + 30, outer.top + 3}), a->Id());
  EXPECT_EQ(desktop_->WindowFromPoint({1200, 1000}), kNoWindow);
}

TEST_F(ManagedWindowsTest, VanishedOrUnknownWindowsFailQuietly) {
  auto a = Show("Alpha", {100, 100, 500, 400});
  const WindowId gone = a->Id();
  // Reads the title while the window lives, so that an answer remembered from here would be caught
  // in the loop below.
  ASSERT_EQ(desktop_->Title(gone), "Alpha");
  a->Destroy();

  // Besides the closed window this takes zero, an id the test never created, and one above 32
  // bits. X ids have 32 bits, so cutting 1 << 40 down would turn it into 0 instead of refusing it.
  for (WindowId w : {gone, WindowId{0}, WindowId{0x7FFFFFF}, WindowId{1} << 40}) {
    SCOPED_TRACE(w);
    EXPECT_FALSE(desktop_->IsWindow(w));
    EXPECT_FALSE(desktop_->IsVisible(w));
    EXPECT_FALSE(desktop_->IsMinimised(w));
    EXPECT_FALSE(desktop_->IsOwnWindow(w));
    EXPECT_EQ(desktop_->Title(w), std::nullopt);
    EXPECT_EQ(desktop_->ClassName(w), std::nullopt);
    EXPECT_EQ(desktop_->WindowRect(w), std::nullopt);
    EXPECT_EQ(desktop_->ClientRect(w), std::nullopt);
    EXPECT_EQ(desktop_->Parent(w), kNoWindow);
    EXPECT_TRUE(desktop_->ChildWindows(w).empty());
    EXPECT_FALSE(desktop_->SetForegroundWindow(w));
    EXPECT_FALSE(desktop_->SetTopmost(w, true));
    EXPECT_FALSE(desktop_->ResizeWindow(w, 300, 300));
  }
  // The connection survived all of that.
  EXPECT_EQ(desktop_->ScreenSize(), (Size{1280, 1024}));
}

class UnmanagedWindowsTest : public X11DesktopTest {
 protected:
  void SetUp() override { Start(/*windowManager=*/false); }
};

// A manager's check window, once known, is trusted only while it still names
// itself: the root's property outlives a manager that ended.
TEST_F(UnmanagedWindowsTest, ActiveWindowPropertyCountsOnlyWhileItsManagerLives) {
  auto a = Show("Alpha", {100, 120, 500, 420});
  auto b = Show("Beta", {150, 170, 550, 470});
  auto check = Show("Check", {0, 0, 10, 10});
  xcb_connection_t* c = server_->Connection();
  const xcb_window_t root = static_cast<xcb_window_t>(desktop_->DesktopWindow());
  auto setWindowProperty = [&](xcb_window_t on, const char* name, WindowId value) {
    // A property of format 32 is read as 4-byte items, so the wider WindowId is narrowed before
    // its address is passed.
    const auto v = static_cast<xcb_window_t>(value);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, on, server_->Atom(name), XCB_ATOM_WINDOW, 32, 1, &v);
  };
  // The focus goes to Alpha and the root's property will name Beta, so each answer tells which of
  // the two sources it came from.
  ASSERT_TRUE(desktop_->SetForegroundWindow(a->Id()));
  // A manager announces itself with a window named by the root and by that window itself. Both are
  // set here, so the plain Check window passes for a running manager.
  setWindowProperty(static_cast<xcb_window_t>(check->Id()), "_NET_SUPPORTING_WM_CHECK", check->Id());
  setWindowProperty(root, "_NET_SUPPORTING_WM_CHECK", check->Id());
  setWindowProperty(root, "_NET_ACTIVE_WINDOW", b->Id());
  server_->Sync();

  // The second round repeats the questions after the first has already met the check window.
  for (int ask = 0; ask < 2; ++ask) {
    EXPECT_EQ(desktop_->ForegroundWindow(), b->Id()) << "the manager's word, ask " << ask;
    EXPECT_EQ(desktop_->ViewWindow(a->Id(), {.foreground = true}).foreground, b->Id()) << ask;
  }
  // Destroying the window leaves both root properties in place, still naming it and Beta. The
  // Sync() makes sure the server has handled this before the desktop asks over its own connection.
  check->Destroy();
  server_->Sync();
  EXPECT_EQ(desktop_->ViewWindow(a->Id(), {.foreground = true}).foreground, a->Id()) << "the focus, once it is gone";
  EXPECT_EQ(desktop_->ForegroundWindow(), a->Id());
}

TEST_F(UnmanagedWindowsTest, RootChildrenAreTopLevelWindowsWithoutFrames) {
  auto a = Show("Alpha", {100, 120, 500, 420});
  auto b = Show("Beta", {150, 170, 550, 470});
  const std::vector<WindowId> ours{a->Id(), b->Id()};
  EXPECT_EQ(ZOrderOf(ours), (std::vector<WindowId>{b->Id(), a->Id()})) << "last mapped on top";

  ASSERT_TRUE(desktop_->SetForegroundWindow(a->Id()));
  // There is no manager to restack windows, so SetForegroundWindow() has to raise the window as
  // well as focus it, and the order is read at once.
  EXPECT_EQ(ZOrderOf(ours), (std::vector<WindowId>{a->Id(), b->Id()}));
  EXPECT_EQ(desktop_->ForegroundWindow(), a->Id());
  EXPECT_EQ(desktop_->ViewWindow(b->Id(), {.foreground = true}).foreground, a->Id());

  EXPECT_EQ(desktop_->WindowRect(a->Id()), (Rect{100, 120, 500, 420}));
  EXPECT_EQ(desktop_->ClientRect(a->Id()), (Rect{100, 120, 500, 420}));
  EXPECT_EQ(desktop_->Parent(a->Id()), kNoWindow);
  EXPECT_EQ(desktop_->Title(b->Id()), "Beta");
}

TEST_F(UnmanagedWindowsTest, ChildWindowsListsDescendantsParentsFirst) {
  auto a = Show("Alpha", {100, 100, 500, 400});
  xcb_connection_t* c = server_->Connection();
  const xcb_window_t child = xcb_generate_id(c);
  const xcb_window_t grandchild = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, child, a->Id(), 10, 20, 100, 50, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, grandchild, child, 5, 5, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  // Mapping subwindows reaches direct children only, so the grandchild needs the second call.
  xcb_map_subwindows(c, a->Id());
  xcb_map_subwindows(c, child);
  server_->Sync();

  EXPECT_EQ(desktop_->ChildWindows(a->Id()), (std::vector<WindowId>{child, grandchild}));
  EXPECT_EQ(desktop_->Parent(grandchild), child);
  EXPECT_EQ(desktop_->Parent(child), a->Id());
  // Positions add up through the parents: Alpha at 100, 100 and an offset of 10, 20 give 110, 120.
  // The grandchild, 5, 5 further in, starts at 115, 125, so the point 116, 126 below lies just
  // inside it and the deepest window is expected.
  EXPECT_EQ(desktop_->WindowRect(child), (Rect{110, 120, 210, 170}));
  // An empty string and no value differ: a window without a class gives the first, a vanished one
  // the second.
  EXPECT_EQ(desktop_->ClassName(child), "") << "exists, has no class";
  EXPECT_EQ(desktop_->WindowFromPoint({116, 126}), grandchild);
}

}  // namespace
}  // namespace vz::test
