/*
 * Checks moving a window by its outer corner and reading the work area, each with and without a
 * window manager. The fixture's parameter chooses which. Since a manager acts on requests and
 * properties in its own time, results are polled for up to three seconds instead of read once.
 */
#include <cstdint>

#include "tests/x11/X11TestFixture.h"

namespace vz::test {
namespace {

// Reserves a strip along the top of the screen, as a panel does.
void ReserveTop(XServer& server, xcb_window_t w, uint32_t height, uint32_t width) {
  // left, right, top, bottom, then the start and end of each edge's strip.
  const uint32_t strut[12] = {0, 0, height, 0, 0, 0, 0, 0, 0, width - 1, 0, 0};
  // For a 28 pixel panel on a 1280 wide screen the top entry is 28 and its span 0 to 1279, both
  // ends included. The older property below holds just the four widths, so it takes the first four
  // entries of the same array.
  xcb_change_property(server.Connection(), XCB_PROP_MODE_REPLACE, w, server.Atom("_NET_WM_STRUT_PARTIAL"),
                      XCB_ATOM_CARDINAL, 32, 12, strut);
  xcb_change_property(server.Connection(), XCB_PROP_MODE_REPLACE, w, server.Atom("_NET_WM_STRUT"), XCB_ATOM_CARDINAL,
                      32, 4, strut);
  server.Sync();
}

class PlacementTest : public X11DesktopTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override { Start(/*windowManager=*/GetParam()); }
};

TEST_P(PlacementTest, MoveRequestPutsTheOuterTopLeftCornerOnThePoint) {
  TestWindowSpec spec;
  spec.title = "Mover";
  spec.rect = {100, 120, 400, 420};
  spec.ownPid = true;
  TestWindow w(*server_, spec);
  ASSERT_TRUE(w.Shown());
  const Rect before = *desktop_->WindowRect(w.Id());

  ASSERT_TRUE(desktop_->RequestMove(w.Id(), {700, 260}));
  // The size is taken from the outer rectangle before the move, frame included, so a move that
  // shifts the client to the point instead of the frame, or changes the size, never matches.
  const Rect want{700, 260, 700 + before.Width(), 260 + before.Height()};
  EXPECT_TRUE(WaitUntil([&] { return desktop_->WindowRect(w.Id()) == want; }, 3000))
      << "now at " << desktop_->WindowRect(w.Id()).value_or(Rect{}).left << ","
      << desktop_->WindowRect(w.Id()).value_or(Rect{}).top;
  EXPECT_FALSE(desktop_->RequestMove(kNoWindow, {0, 0}));
}

TEST_P(PlacementTest, WorkAreaLeavesOutAPanelsStrip) {
  const Size screen = desktop_->ScreenSize();
  EXPECT_EQ(desktop_->WorkArea(), (Rect{0, 0, screen.width, screen.height}));
  if (!GetParam()) return;  // without a manager nobody reserves anything

  TestWindowSpec spec;
  spec.title = "Panel";
  spec.rect = {0, 0, screen.width, 28};
  spec.windowType = "_NET_WM_WINDOW_TYPE_DOCK";
  TestWindow panel(*server_, spec);
  ASSERT_TRUE(panel.Shown());
  ReserveTop(*server_, panel.Id(), 28, static_cast<uint32_t>(screen.width));
  // The properties have reached the server by now, but the manager still has to read them and
  // publish the smaller area.
  EXPECT_TRUE(WaitUntil(
      [&] {
        return desktop_->WorkArea() == Rect{0, 28, screen.width, screen.height};
      },
      3000))
      << "work area top " << desktop_->WorkArea().top;
}

INSTANTIATE_TEST_SUITE_P(WindowManager, PlacementTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Openbox" : "None");
                         });

}  // namespace
}  // namespace vz::test
