#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Desktop.h"
#include "platform/Status.h"

namespace vz {

// Opens the X server named by `display` (nullptr: $DISPLAY). On failure
// says why (no display named, no connection, no such screen, no XTEST, an
// unsupported pixel format) and holds no desktop.
StatusOr<std::unique_ptr<Desktop>> OpenX11Desktop(const char* display);

struct X11DesktopOptions {
  // Capture through MIT-SHM when the server allows it. Off: plain GetImage.
  bool sharedMemoryCapture = true;
};

// The Desktop of an X server, spoken to over XCB (so X errors come back as
// values and the process-wide Xlib error handler of a toolkit is left alone).
//
// Windows are client windows (the ones carrying WM_STATE), never window
// manager frames; Z order, activation and "always on top" go through the
// EWMH properties when a window manager offers them.
//
// Browser page area: Chromium on X11 draws its page straight into its
// top-level window, with no child window. Each top-level window of a
// Chromium-family browser therefore gets one synthetic child of class
// "Chrome_RenderWidgetHostHWND" whose rectangle is the browser's client
// area. In app mode (--app=URL) that is exactly the page. In a normal
// browser window the client area also holds Chromium's own tab strip,
// toolbar and 4-pixel borders (the page started at (4, 87) of the client
// when measured), so there the rectangle is larger than the page. The
// synthetic handle answers every query (Parent is the browser; it exists
// while the browser window does).
//
// Owns its connection and, while capturing through MIT-SHM, a shared memory
// segment or two; all go with the object. Pictures it handed out keep their
// pixels, which may lie in such a segment, after it has gone. One thread at
// a time.
// Failure: as Desktop says; a lost connection makes every call fail.
class X11Desktop : public Desktop {
 public:
  static StatusOr<std::unique_ptr<X11Desktop>> Open(const char* display, const X11DesktopOptions& options);
  ~X11Desktop() override;

  // Whether captures go through shared memory right now.
  bool UsesSharedMemory() const;

  WindowId DesktopWindow() override;
  std::vector<WindowId> TopLevelWindows() override;
  std::vector<WindowId> ChildWindows(WindowId parent) override;
  bool IsWindow(WindowId w) override;
  bool IsVisible(WindowId w) override;
  bool IsMinimised(WindowId w) override;
  WindowKind Kind(WindowId w) override;
  bool IsOwnWindow(WindowId w) override;
  WindowId Parent(WindowId w) override;
  std::optional<std::string> Title(WindowId w) override;
  std::optional<std::string> ClassName(WindowId w) override;
  std::optional<Rect> WindowRect(WindowId w) override;
  std::optional<Rect> ClientRect(WindowId w) override;
  WindowId WindowFromPoint(Point screen) override;
  WindowId ForegroundWindow() override;
  bool SetForegroundWindow(WindowId w) override;
  bool SetTopmost(WindowId w, bool topmost) override;
  bool ResizeWindow(WindowId w, int width, int height) override;
  Size ScreenSize() override;
  int Dpi() override;
  Bitmap CaptureScreen(const Rect& screen) override;
  // One exchange with the server for a real window, its picture included:
  // the picture is asked for where the window was last captured and taken
  // again only when the window has moved, resized or the screen changed.
  WindowView ViewWindow(WindowId w, const ViewAsk& ask) override;
  Point CursorPos() override;
  void SendMouseMoveNormalised(int nx, int ny) override;
  void SendMouseButton(MouseButton b, bool release) override;
  void SendKey(int virtualKey, bool release) override;
  bool IsButtonHeld(MouseButton b) override;
  bool ButtonsSwapped() override;
  bool IsUserButtonHeld(bool secondary) override;

  // Placement: the work area from _NET_WORKAREA of the current desktop;
  // moves through _NET_MOVERESIZE_WINDOW with north-west gravity, so the
  // frame's corner lands on the point, or a plain configure without a
  // window manager.
  Rect WorkArea() override;
  bool RequestMove(WindowId w, Point topLeft) override;
  // xcb_connection_has_error: set by the first request or read that found
  // the server gone.
  bool ConnectionLost() override;
  uint32_t TickCount() override;
  void SleepMs(uint32_t ms) override;

  struct State;

 private:
  explicit X11Desktop(std::unique_ptr<State> state);
  std::unique_ptr<State> s_;
};

}  // namespace vz
