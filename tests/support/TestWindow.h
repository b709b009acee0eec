#pragma once

#include <cstdint>
#include <string>

#include <xcb/xcb.h>

#include "platform/Colour.h"
#include "platform/Geometry.h"
#include "tests/support/XServer.h"

namespace vz::test {

struct TestWindowSpec {
  std::string title;
  std::string resClass = "VzTest";
  // Asked-for position and size of the client area; a window manager puts
  // its frame's top-left at (left, top).
  Rect rect{100, 100, 500, 400};
  Colour colour = MakeColour(0x20, 0x40, 0x80);
  // Events the test wants to read on its own connection (XCB_EVENT_MASK_...).
  uint32_t eventMask = 0;
  // "_NET_WM_WINDOW_TYPE_..." to set, empty for none.
  std::string windowType;
  // Sets _NET_WM_PID to this process.
  bool ownPid = false;
  // Drawn through a 32-bit visual with an opaque alpha channel, as browsers
  // draw: without a compositing manager the server leaves that alpha (0xFF)
  // in the screen's unused fourth byte.
  bool alphaChannel = false;
};

// A plain top-level window of one colour, created on the test's own
// connection, mapped, and shown (managed, when a window manager runs)
// before the constructor returns. Destroyed with the object.
class TestWindow {
 public:
  TestWindow(XServer& server, const TestWindowSpec& spec);
  ~TestWindow();
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  xcb_window_t Id() const { return id_; }
  // Whether the window came up as asked.
  bool Shown() const { return shown_; }

  void Destroy();
  // Asks the window manager to minimise the window (ICCCM WM_CHANGE_STATE).
  void Iconify();

 private:
  XServer& server_;
  xcb_window_t id_ = XCB_WINDOW_NONE;
  xcb_colormap_t colormap_ = XCB_NONE;  // the 32-bit visual's, when one is used
  bool shown_ = false;
};

}  // namespace vz::test
