#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Geometry.h"

namespace vz {

// A window of the desktop. 0 is "no window". On X11 it is the client
// window's XID (never a window-manager frame).
using WindowId = uint64_t;
constexpr WindowId kNoWindow = 0;

// Virtual key codes, numbered as the Windows ones the program was designed
// around; a backend maps them to its own key codes.
constexpr int kVkControl = 0x11;
constexpr int kVk0 = 0x30;

// Physical mouse buttons as a synthesised event names them.
enum class MouseButton { kLeft = 0, kRight = 1, kMiddle = 2 };

// What the window manager says a top-level window is for. Only kNormal
// windows can show a game.
enum class WindowKind { kNormal, kOther };

// What ViewWindow asks besides the window's state and rectangle.
struct ViewAsk {
  // The window's pixels (see WindowView::picture).
  bool picture = false;
  // IsUserButtonHeld(false), asked first.
  bool primaryButton = false;
  // ForegroundWindow().
  bool foreground = false;
};

// One window as a screen-reading pass looks at it: the answers of IsWindow,
// IsVisible, IsMinimised and WindowRect, and on request its pixels, the
// primary button's state and the foreground window.
struct WindowView {
  // Asked for: IsUserButtonHeld(false). While it is held the window is not
  // looked at and every other member keeps its default.
  bool primaryHeld = false;
  bool exists = false;
  bool visible = false;
  bool minimised = false;
  std::optional<Rect> outer;
  // Asked for and the window shown (exists, visible, not minimised) with a
  // rectangle: CaptureScreen(IncludingEdges(*outer)), one column and one row
  // larger than the window. Otherwise empty.
  Bitmap picture;
  // Asked for: ForegroundWindow(). nullopt when not asked.
  std::optional<WindowId> foreground;

  bool Shown() const { return exists && visible && !minimised; }
};

// `r` taken as inclusive of its right and bottom edges: one column and one
// row larger. nullopt when that has no area, cannot be represented or would
// exceed Bitmap::kMaxPixels.
std::optional<Rect> IncludingEdges(const Rect& r);

// The operating-system services the rest of the program uses: windows,
// screen pixels, synthesised input, time. Everything above platform/ speaks
// only to this interface; X11Desktop is the real one, FakeDesktop the
// in-memory one for tests.
//
// Failure: every query of a window that does not exist (or vanished between
// two calls) fails as a value -- false, std::nullopt, kNoWindow or an empty
// result -- and never ends the program.
// Threads: a Desktop is used from one thread at a time (the UI thread).
class Desktop {
 public:
  virtual ~Desktop();

  // The desktop's root window; never a candidate for anything.
  virtual WindowId DesktopWindow() = 0;
  // Top-level windows, topmost in Z order first.
  virtual std::vector<WindowId> TopLevelWindows() = 0;
  // Every descendant of `parent`, parents before their children.
  virtual std::vector<WindowId> ChildWindows(WindowId parent) = 0;

  virtual bool IsWindow(WindowId w) = 0;
  virtual bool IsVisible(WindowId w) = 0;
  virtual bool IsMinimised(WindowId w) = 0;
  virtual WindowKind Kind(WindowId w) = 0;
  // True for windows that belong to this process.
  virtual bool IsOwnWindow(WindowId w) = 0;
  // The parent, kNoWindow for a top-level window.
  virtual WindowId Parent(WindowId w) = 0;
  virtual std::optional<std::string> Title(WindowId w) = 0;
  virtual std::optional<std::string> ClassName(WindowId w) = 0;
  // The outer rectangle in screen coordinates, frame included.
  virtual std::optional<Rect> WindowRect(WindowId w) = 0;
  // The client area's rectangle in screen coordinates.
  virtual std::optional<Rect> ClientRect(WindowId w) = 0;
  // The deepest window under a screen point, kNoWindow over bare desktop.
  virtual WindowId WindowFromPoint(Point screen) = 0;

  virtual WindowId ForegroundWindow() = 0;
  virtual bool SetForegroundWindow(WindowId w) = 0;
  virtual bool SetTopmost(WindowId w, bool topmost) = 0;
  // Resizes the outer rectangle, keeping its top-left corner.
  virtual bool ResizeWindow(WindowId w, int width, int height) = 0;

  virtual Size ScreenSize() = 0;
  virtual int Dpi() = 0;
  // Copies a screen rectangle. Parts of it outside the screen read black;
  // an empty rectangle gives an empty Bitmap.
  virtual Bitmap CaptureScreen(const Rect& screen) = 0;

  // With `ask.primaryButton` IsUserButtonHeld(false) first (and nothing
  // more while it is held); then IsWindow, IsVisible, IsMinimised and
  // WindowRect of `w`, with `ask.picture` and the window shown the capture
  // of its rectangle, and with `ask.foreground` ForegroundWindow() (see
  // WindowView); answered as if asked one after the other. A backend that
  // talks to a server asks all of it in one exchange.
  virtual WindowView ViewWindow(WindowId w, const ViewAsk& ask);

  virtual Point CursorPos() = 0;
  // Moves the pointer by one absolute event in normalised coordinates:
  // 0..65535 across the whole primary screen on each axis.
  virtual void SendMouseMoveNormalised(int nx, int ny) = 0;
  // Presses or releases a physical button where the pointer is.
  virtual void SendMouseButton(MouseButton b, bool release) = 0;
  // Presses or releases a virtual key (kVk...).
  virtual void SendKey(int virtualKey, bool release) = 0;
  // Whether the physical button is held at this moment.
  virtual bool IsButtonHeld(MouseButton b) = 0;
  // Whether the user has swapped the primary and secondary buttons.
  virtual bool ButtonsSwapped() = 0;
  // Whether the primary (secondary == false) or secondary button is held
  // now: IsButtonHeld of the physical right button when exactly one of
  // `secondary` and ButtonsSwapped() is true, else of the left one. One
  // question where a backend would otherwise need those two.
  virtual bool IsUserButtonHeld(bool secondary);

  // ---- Placing this program's own windows ----
  // The part of the screen that ordinary windows may use: the screen less
  // the panels and docks the window manager reserves. The whole screen
  // when nothing is known of them.
  virtual Rect WorkArea() = 0;
  // Asks for a top-level window's outer top-left corner (frame included)
  // to go to `topLeft`. A window manager may move it later, elsewhere, or
  // not at all, so a caller that cares reads WindowRect afterwards. False
  // only when the request could not be sent.
  virtual bool RequestMove(WindowId w, Point topLeft) = 0;

  // True once the connection to the display is gone for good (the server
  // ended or dropped this client); every other call then fails as a value.
  // A program should end rather than go on watching a desktop it cannot
  // see. In-memory desktops never lose it.
  virtual bool ConnectionLost() { return false; }

  // Milliseconds since some fixed point; wraps around like GetTickCount.
  virtual uint32_t TickCount() = 0;
  virtual void SleepMs(uint32_t ms) = 0;

  // The GUI installs its event processing here; PumpMessages() runs it.
  void SetMessagePump(std::function<void()> pump) { pump_ = std::move(pump); }
  void PumpMessages() {
    if (pump_) pump_();
  }

 private:
  std::function<void()> pump_;
};

// The process-wide desktop the free helpers act on. Not owned; the caller
// keeps it alive while it is installed. Tests install a FakeDesktop.
Desktop& ActiveDesktop();
void SetActiveDesktop(Desktop* desktop);

}  // namespace vz
