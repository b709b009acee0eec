#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Desktop.h"
#include "platform/Geometry.h"

namespace vz {

// One window of a FakeDesktop, as a test describes it.
//
// Rectangles are in screen coordinates for top-level windows. A child's
// rectangles are relative to its parent's outer top-left corner, so a child
// moves with its parent; the Desktop interface still reports them in screen
// coordinates.
struct FakeWindow {
  std::string title;
  std::string className;
  Rect rect;                   // outer rectangle, frame included
  std::optional<Rect> client;  // client area; the whole outer rectangle when unset
  WindowKind kind = WindowKind::kNormal;
  bool own = false;  // belongs to this process
  bool visible = true;
  bool minimised = false;
  // Kept above every window that is not topmost. Read when the window is
  // added; change it later through SetTopmost so the Z order follows.
  bool topmost = false;

  // What the window shows: `content` drawn at the outer top-left corner,
  // the rest of the outer rectangle filled with `fill`.
  Bitmap content;
  Colour fill = 0;

  // Called when a button is pressed or released while the pointer is over
  // this window (the deepest window under the pointer that has a hook gets
  // it), with the pointer in this window's coordinates: pixels from its
  // outer top-left corner. `button` is the physical button.
  std::function<void(Point windowPoint, MouseButton button, bool release)> onMouse;
  // Called for each key event while this window is the foreground window.
  std::function<void(int virtualKey, bool release)> onKey;
  // Called after ResizeWindow changed this window's outer size.
  std::function<void(Size newSize)> onResize;
};

// One synthesised input event, as FakeDesktop recorded it.
struct InputEvent {
  enum class Type { kMove, kButton, kKey };
  Type type = Type::kMove;
  // kMove: the normalised coordinates sent and the pixel they land on.
  int normalisedX = 0;
  int normalisedY = 0;
  Point pixel;
  // kButton: which physical button; the pointer position at the time.
  MouseButton button = MouseButton::kLeft;
  // kKey: the virtual key.
  int virtualKey = 0;
  bool release = false;  // kButton and kKey
  uint32_t tick = 0;     // TickCount() when the event was sent
};

// An in-memory desktop for tests: windows with a Z order, pixel content
// composed into a screen, a pointer, a log of synthesised input, and a clock
// that only moves when someone sleeps or the test advances it, so waits are
// instant and deterministic.
//
// Ownership: the desktop owns its windows and their content; hooks are
// called synchronously from the input calls and may change the desktop
// (windows, content, time), but must not remove the window they run on.
// Failure: queries of unknown windows fail as the Desktop interface says.
// Threads: not thread-safe; one thread at a time, like every Desktop.
class FakeDesktop : public Desktop {
 public:
  // A screen of the given size with no windows, pointer at (0, 0),
  // tick count 1000.
  explicit FakeDesktop(Size screen = {1920, 1080});
  ~FakeDesktop() override;

  // ---- Building the scene -------------------------------------------------

  // Adds a top-level window in front of every other window of its band
  // (topmost or not) and returns its id.
  WindowId AddWindow(FakeWindow window);
  // Adds a child of `parent`, in front of its earlier siblings; kNoWindow
  // when `parent` does not exist.
  WindowId AddChild(WindowId parent, FakeWindow window);
  // Removes a window with all its descendants; false when unknown.
  bool CloseWindow(WindowId w);
  // The stored description, for direct changes; nullptr when unknown.
  FakeWindow* Find(WindowId w);
  const FakeWindow* Find(WindowId w) const;

  // Moves a top-level window to the front (or the back) of its band.
  bool BringToFront(WindowId w);
  bool SendToBack(WindowId w);
  // Moves the outer rectangle (and the client area with it) so its top-left
  // corner lands on `topLeft`.
  bool MoveWindow(WindowId w, Point topLeft);
  bool SetVisible(WindowId w, bool visible);
  bool SetMinimised(WindowId w, bool minimised);
  // Replaces what a window shows.
  bool SetContent(WindowId w, Bitmap content);

  void SetScreenSize(Size s) { screenSize_ = s; }
  void SetDpi(int dpi) { dpi_ = dpi; }
  // The colour of bare desktop inside the screen.
  void SetBackground(Colour c) { background_ = c; }
  void SetCursorPos(Point p) { cursor_ = p; }
  // The physical state of a button, as the user's hand holds it.
  void SetButtonHeld(MouseButton b, bool held);
  void SetButtonsSwapped(bool swapped) { swapped_ = swapped; }
  // The area WorkArea() reports; the whole screen until set.
  void SetWorkArea(Rect area) { workArea_ = area; }
  // A window manager that takes move requests and does nothing with them.
  void SetIgnoresMoveRequests(bool ignores) { ignoresMoves_ = ignores; }
  // How many move requests arrived, honoured or not.
  int MoveRequests() const { return moveRequests_; }

  // ---- Time -----------------------------------------------------------------

  void SetTickCount(uint32_t t) { tick_ = t; }
  // Moves the clock on (wrapping like the real one) and runs the time hook.
  void AdvanceTime(uint32_t ms);
  // Called after every advance of the clock (SleepMs or AdvanceTime) with
  // the new tick count; a simulated program animates itself here.
  void SetTimeHook(std::function<void(uint32_t now)> hook) { timeHook_ = std::move(hook); }
  // The milliseconds slept through SleepMs since construction or the last
  // ClearInput.
  uint64_t TotalSlept() const { return totalSlept_; }

  // ---- Recorded input -------------------------------------------------------

  const std::vector<InputEvent>& Events() const { return events_; }
  // Only the events of one type, in order.
  std::vector<InputEvent> EventsOfType(InputEvent::Type t) const;
  void ClearInput();

  // ---- Desktop ----------------------------------------------------------------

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
  Size ScreenSize() override { return screenSize_; }
  int Dpi() override { return dpi_; }
  Bitmap CaptureScreen(const Rect& screen) override;
  Point CursorPos() override { return cursor_; }
  void SendMouseMoveNormalised(int nx, int ny) override;
  void SendMouseButton(MouseButton b, bool release) override;
  void SendKey(int virtualKey, bool release) override;
  bool IsButtonHeld(MouseButton b) override;
  bool ButtonsSwapped() override { return swapped_; }
  Rect WorkArea() override;
  // Moves a top-level window as MoveWindow does, unless moves are ignored.
  bool RequestMove(WindowId w, Point topLeft) override;
  uint32_t TickCount() override { return tick_; }
  void SleepMs(uint32_t ms) override;

 private:
  struct Node {
    FakeWindow window;
    WindowId parent = kNoWindow;
    std::vector<WindowId> children;  // back to front
  };

  Node* NodeOf(WindowId w);
  const Node* NodeOf(WindowId w) const;
  // The screen position of a window's outer top-left corner.
  Point ScreenOrigin(const Node& n) const;
  // Visible, not minimised, and so are all its ancestors.
  bool IsShown(const Node& n) const;
  void InsertInZOrder(WindowId w);
  void RemoveFromZOrder(WindowId w);
  // Paints a window and its children into `out`, whose pixel (0, 0) is the
  // screen point `outOrigin`, touching only the screen rectangle `area`.
  void Draw(WindowId w, const Rect& area, Point outOrigin, Bitmap& out) const;
  WindowId HitTest(WindowId w, Point screen) const;
  void AppendDescendants(WindowId w, std::vector<WindowId>& out) const;
  // Logs a synthesised input event at the pointer's position and the current tick.
  void Record(InputEvent e);

  static constexpr WindowId kRootWindow = 1;

  std::map<WindowId, Node> nodes_;
  std::vector<WindowId> zOrder_;  // top-level windows, topmost first
  WindowId nextId_ = 0x400001;
  WindowId foreground_ = kNoWindow;
  Size screenSize_;
  int dpi_ = 96;
  Colour background_ = 0;
  Point cursor_;
  bool held_[3] = {false, false, false};
  bool swapped_ = false;
  std::optional<Rect> workArea_;
  bool ignoresMoves_ = false;
  int moveRequests_ = 0;
  uint32_t tick_ = 1000;
  uint64_t totalSlept_ = 0;
  std::function<void(uint32_t)> timeHook_;
  std::vector<InputEvent> events_;
};

}  // namespace vz
