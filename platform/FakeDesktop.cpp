/*
 * Simulates a desktop in memory: nodes_ holds the window tree, and zOrder_ lists the top-level
 * ids, front first. Hit testing goes front to back and drawing goes back to front, so the window
 * painted last at a point is the one a click meets first. Both rely on ScreenOrigin to turn
 * parent-relative rectangles into screen coordinates. Mouse calls update the pointer or button
 * state before the event is logged, and button and key events then reach at most one window's
 * hook. Hooks run inside the call that triggers them, so state must be consistent before they
 * start.
 */
#include "platform/FakeDesktop.h"

#include <algorithm>
#include <cstring>

#include "platform/NormalisedMapping.h"

namespace vz {

namespace {

Rect Offset(const Rect& r, Point by) { return {r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y}; }

// Rectangles that do not overlap would give crossed edges: spans 0..10 and 20..30 yield left 20
// and right 10. That case becomes a default Rect, so callers need no more than an emptiness check.
Rect Intersect(const Rect& a, const Rect& b) {
  Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (r.IsEmpty()) return {};
  return r;
}

// Values outside 0..2 share slot 0, which keeps every index within held_.
int ButtonIndex(MouseButton b) {
  const int i = static_cast<int>(b);
  return (i >= 0 && i < 3) ? i : 0;
}

}  // namespace

FakeDesktop::FakeDesktop(Size screen) : screenSize_(screen) {}

FakeDesktop::~FakeDesktop() = default;

FakeDesktop::Node* FakeDesktop::NodeOf(WindowId w) {
  auto it = nodes_.find(w);
  return it == nodes_.end() ? nullptr : &it->second;
}

const FakeDesktop::Node* FakeDesktop::NodeOf(WindowId w) const {
  auto it = nodes_.find(w);
  return it == nodes_.end() ? nullptr : &it->second;
}

FakeWindow* FakeDesktop::Find(WindowId w) {
  Node* n = NodeOf(w);
  return n ? &n->window : nullptr;
}

const FakeWindow* FakeDesktop::Find(WindowId w) const {
  const Node* n = NodeOf(w);
  return n ? &n->window : nullptr;
}

WindowId FakeDesktop::AddWindow(FakeWindow window) {
  const WindowId id = nextId_++;
  // Indexing creates the node with parent kNoWindow, which is what marks it as top-level. The
  // window must be stored before InsertInZOrder, which reads its topmost flag.
  nodes_[id].window = std::move(window);
  InsertInZOrder(id);
  return id;
}

// Children never enter zOrder_; they are reached through the parent's list, where the last entry
// is in front. The root id has no node, so it is refused as a parent.
WindowId FakeDesktop::AddChild(WindowId parent, FakeWindow window) {
  Node* p = NodeOf(parent);
  if (p == nullptr) return kNoWindow;
  const WindowId id = nextId_++;
  p->children.push_back(id);  // p stays valid: map nodes never move
  Node& n = nodes_[id];
  n.window = std::move(window);
  n.parent = parent;
  return id;
}

bool FakeDesktop::CloseWindow(WindowId w) {
  Node* n = NodeOf(w);
  if (n == nullptr) return false;
  // The ids are gathered before anything is erased, because AppendDescendants needs the nodes to
  // walk the tree.
  std::vector<WindowId> doomed{w};
  AppendDescendants(w, doomed);
  if (n->parent == kNoWindow) {
    RemoveFromZOrder(w);
  } else if (Node* p = NodeOf(n->parent)) {
    std::erase(p->children, w);
  }
  for (WindowId d : doomed) {
    // Any closed window may be the foreground one; clearing the id keeps SendKey and
    // ForegroundWindow from using a dead window.
    if (foreground_ == d) foreground_ = kNoWindow;
    nodes_.erase(d);
  }
  return true;
}

// Expects a node that exists and an id not yet in the list. With T1, T2 topmost and the order T1,
// T2, A, a normal window B lands between T2 and A, while a topmost one goes to the very front.
void FakeDesktop::InsertInZOrder(WindowId w) {
  const bool topmost = nodes_[w].window.topmost;
  // In front of its band: after the last topmost window when not topmost.
  auto pos = zOrder_.begin();
  if (!topmost) {
    while (pos != zOrder_.end() && nodes_[*pos].window.topmost) ++pos;
  }
  zOrder_.insert(pos, w);
}

void FakeDesktop::RemoveFromZOrder(WindowId w) { std::erase(zOrder_, w); }

bool FakeDesktop::BringToFront(WindowId w) {
  const Node* n = NodeOf(w);
  if (n == nullptr || n->parent != kNoWindow) return false;
  // Removing first keeps the id in the list just once.
  RemoveFromZOrder(w);
  InsertInZOrder(w);
  return true;
}

bool FakeDesktop::SendToBack(WindowId w) {
  const Node* n = NodeOf(w);
  if (n == nullptr || n->parent != kNoWindow) return false;
  RemoveFromZOrder(w);
  auto pos = zOrder_.end();
  if (n->window.topmost) {
    // A topmost window stops at the end of its own band: sending T1 back in T1, T2, A gives T2,
    // T1, A. With no normal window the search returns the end, which is right too.
    pos = std::find_if(zOrder_.begin(), zOrder_.end(), [this](WindowId o) { return !nodes_[o].window.topmost; });
  }
  zOrder_.insert(pos, w);
  return true;
}

// The target is in the frame the rectangle is stored in, so for a child it is relative to the
// parent. Children of the moved window need no update, since their rectangles are relative to it.
bool FakeDesktop::MoveWindow(WindowId w, Point topLeft) {
  Node* n = NodeOf(w);
  if (n == nullptr) return false;
  FakeWindow& win = n->window;
  const Point by{topLeft.x - win.rect.left, topLeft.y - win.rect.top};
  win.rect = Offset(win.rect, by);
  if (win.client) win.client = Offset(*win.client, by);
  return true;
}

bool FakeDesktop::SetVisible(WindowId w, bool visible) {
  FakeWindow* win = Find(w);
  if (win == nullptr) return false;
  win->visible = visible;
  return true;
}

bool FakeDesktop::SetMinimised(WindowId w, bool minimised) {
  FakeWindow* win = Find(w);
  if (win == nullptr) return false;
  win->minimised = minimised;
  return true;
}

bool FakeDesktop::SetContent(WindowId w, Bitmap content) {
  FakeWindow* win = Find(w);
  if (win == nullptr) return false;
  win->content = std::move(content);
  return true;
}

void FakeDesktop::SetButtonHeld(MouseButton b, bool held) { held_[ButtonIndex(b)] = held; }

void FakeDesktop::AdvanceTime(uint32_t ms) {
  tick_ += ms;  // unsigned: wraps like the real tick count
  // Runs after tick_ has changed, so TickCount() inside the hook agrees with its argument.
  if (timeHook_) timeHook_(tick_);
}

std::vector<InputEvent> FakeDesktop::EventsOfType(InputEvent::Type t) const {
  std::vector<InputEvent> out;
  for (const InputEvent& e : events_)
    if (e.type == t) out.push_back(e);
  return out;
}

// Leaves the clock, the pointer and the held buttons as they are.
void FakeDesktop::ClearInput() {
  events_.clear();
  totalSlept_ = 0;
}

// Adds up the offsets to the top of the tree: a child at (10, 20) in a window at (100, 50) starts
// at (110, 70). The walk ends at a top-level window because kNoWindow has no node.
Point FakeDesktop::ScreenOrigin(const Node& n) const {
  Point p{n.window.rect.left, n.window.rect.top};
  for (const Node* a = NodeOf(n.parent); a != nullptr; a = NodeOf(a->parent)) {
    p.x += a->window.rect.left;
    p.y += a->window.rect.top;
  }
  return p;
}

bool FakeDesktop::IsShown(const Node& n) const {
  for (const Node* a = &n; a != nullptr; a = NodeOf(a->parent))
    if (!a->window.visible || a->window.minimised) return false;
  return true;
}

// Lists each child directly before its own descendants and leaves out w itself. An unknown id, or
// the root, adds nothing.
void FakeDesktop::AppendDescendants(WindowId w, std::vector<WindowId>& out) const {
  const Node* n = NodeOf(w);
  if (n == nullptr) return;
  for (WindowId c : n->children) {
    out.push_back(c);
    AppendDescendants(c, out);
  }
}

WindowId FakeDesktop::DesktopWindow() { return kRootWindow; }

std::vector<WindowId> FakeDesktop::TopLevelWindows() { return zOrder_; }

std::vector<WindowId> FakeDesktop::ChildWindows(WindowId parent) {
  std::vector<WindowId> out;
  AppendDescendants(parent, out);
  return out;
}

bool FakeDesktop::IsWindow(WindowId w) { return w == kRootWindow || NodeOf(w) != nullptr; }

// Ignores the minimised state, unlike IsShown: a minimised window still counts as visible here.
bool FakeDesktop::IsVisible(WindowId w) {
  if (w == kRootWindow) return true;
  const Node* n = NodeOf(w);
  return n != nullptr && n->window.visible && (n->parent == kNoWindow || IsVisible(n->parent));
}

bool FakeDesktop::IsMinimised(WindowId w) {
  const FakeWindow* win = Find(w);
  return win != nullptr && win->minimised;
}

WindowKind FakeDesktop::Kind(WindowId w) {
  const FakeWindow* win = Find(w);
  return win != nullptr ? win->kind : WindowKind::kOther;
}

bool FakeDesktop::IsOwnWindow(WindowId w) {
  const FakeWindow* win = Find(w);
  return win != nullptr && win->own;
}

// Top-level windows report kNoWindow rather than the root id, which is what ends the upward walk
// in SendMouseButton.
WindowId FakeDesktop::Parent(WindowId w) {
  const Node* n = NodeOf(w);
  return n != nullptr ? n->parent : kNoWindow;
}

std::optional<std::string> FakeDesktop::Title(WindowId w) {
  const FakeWindow* win = Find(w);
  if (win == nullptr) return std::nullopt;
  return win->title;
}

std::optional<std::string> FakeDesktop::ClassName(WindowId w) {
  const FakeWindow* win = Find(w);
  if (win == nullptr) return std::nullopt;
  return win->className;
}

std::optional<Rect> FakeDesktop::WindowRect(WindowId w) {
  if (w == kRootWindow) return Rect{0, 0, screenSize_.width, screenSize_.height};
  const Node* n = NodeOf(w);
  if (n == nullptr) return std::nullopt;
  const Point o = ScreenOrigin(*n);
  return Rect{o.x, o.y, o.x + n->window.rect.Width(), o.y + n->window.rect.Height()};
}

std::optional<Rect> FakeDesktop::ClientRect(WindowId w) {
  if (w == kRootWindow) return WindowRect(w);
  const Node* n = NodeOf(w);
  if (n == nullptr) return std::nullopt;
  if (!n->window.client) return WindowRect(w);
  // The client area is stored in the same frame as the outer rectangle.
  const Point o = ScreenOrigin(*n);
  // Zero for a top-level window. For a child at left 10 in a parent at 100, the origin is 110 and
  // the shift 100, so a client left of 14 is reported as 114.
  const Point shift{o.x - n->window.rect.left, o.y - n->window.rect.top};
  return Offset(*n->window.client, shift);
}

// The window's own bounds are tested before its children, so a part of a child that sticks out of
// its parent cannot be hit, matching the clipping in Draw.
WindowId FakeDesktop::HitTest(WindowId w, Point screen) const {
  const Node* n = NodeOf(w);
  if (n == nullptr || !IsShown(*n)) return kNoWindow;
  const Point o = ScreenOrigin(*n);
  const Rect r{o.x, o.y, o.x + n->window.rect.Width(), o.y + n->window.rect.Height()};
  if (!r.Contains(screen)) return kNoWindow;
  // Later children lie in front of earlier ones.
  for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) {
    const WindowId hit = HitTest(*it, screen);
    if (hit != kNoWindow) return hit;
  }
  return w;
}

// Bare desktop gives kNoWindow, not the root id.
WindowId FakeDesktop::WindowFromPoint(Point screen) {
  for (WindowId w : zOrder_) {
    const WindowId hit = HitTest(w, screen);
    if (hit != kNoWindow) return hit;
  }
  return kNoWindow;
}

WindowId FakeDesktop::ForegroundWindow() { return foreground_; }

bool FakeDesktop::SetForegroundWindow(WindowId w) {
  const Node* n = NodeOf(w);
  if (n == nullptr || n->parent != kNoWindow) return false;
  foreground_ = w;
  // Activating a minimised window restores it, as window managers do.
  nodes_.at(w).window.minimised = false;
  BringToFront(w);
  return true;
}

Rect FakeDesktop::WorkArea() { return workArea_.value_or(Rect{0, 0, screenSize_.width, screenSize_.height}); }

bool FakeDesktop::RequestMove(WindowId w, Point topLeft) {
  const Node* n = NodeOf(w);
  if (n == nullptr || n->parent != kNoWindow) return false;
  // Counted before the ignore check. An ignored request still returns true, so a caller learns
  // that nothing moved only by reading the rectangle again.
  ++moveRequests_;
  if (ignoresMoves_) return true;
  return MoveWindow(w, topLeft);
}

bool FakeDesktop::SetTopmost(WindowId w, bool topmost) {
  Node* n = NodeOf(w);
  if (n == nullptr || n->parent != kNoWindow) return false;
  // The flag must change before BringToFront, which picks the band from it. Clearing it on T1 in
  // T1, T2, A gives T2, T1, A.
  n->window.topmost = topmost;
  return BringToFront(w);
}

bool FakeDesktop::ResizeWindow(WindowId w, int width, int height) {
  Node* n = NodeOf(w);
  if (n == nullptr || width < 0 || height < 0) return false;
  FakeWindow& win = n->window;
  // Taken before the rectangle is overwritten. With an outer width of 200 and a client span of
  // 8..192, resizing to 150 gives dw -50 and a client right of 142; resizing to 10 would give 2,
  // which is held at 8.
  const int dw = width - win.rect.Width(), dh = height - win.rect.Height();
  win.rect.right = win.rect.left + width;
  win.rect.bottom = win.rect.top + height;
  if (win.client) {
    // The frame keeps its thickness; the client area takes the difference.
    win.client->right = std::max(win.client->left, win.client->right + dw);
    win.client->bottom = std::max(win.client->top, win.client->bottom + dh);
  }
  if (win.onResize) {
    auto hook = win.onResize;  // the hook may replace itself
    hook(Size{width, height});
  }
  return true;
}

void FakeDesktop::Draw(WindowId w, const Rect& area, Point outOrigin, Bitmap& out) const {
  const Node* n = NodeOf(w);
  // Returning here drops the whole subtree, since children are drawn only from their parent's
  // call.
  if (n == nullptr || !n->window.visible || n->window.minimised) return;
  const Point o = ScreenOrigin(*n);
  const Rect r{o.x, o.y, o.x + n->window.rect.Width(), o.y + n->window.rect.Height()};
  // Children are clipped to their parent, as on a real desktop.
  const Rect clip = Intersect(r, area);
  if (clip.IsEmpty()) return;
  const Rect local = Offset(clip, {-outOrigin.x, -outOrigin.y});
  // The fill covers the whole clipped area first; content then overwrites the part it reaches.
  out.FillRect(local, n->window.fill);

  const Bitmap& c = n->window.content;
  const Rect contentOnScreen = Intersect(Rect{o.x, o.y, o.x + c.Width(), o.y + c.Height()}, clip);
  for (int y = contentOnScreen.top; y < contentOnScreen.bottom; ++y) {
    // Source and destination use different origins. With the window at (100, 50) and outOrigin
    // (90, 40), screen pixel (105, 60) is read from row 10, column 5 and written to row 20, column
    // 15.
    const uint8_t* src = c.Row(y - o.y) + static_cast<size_t>(contentOnScreen.left - o.x) * Bitmap::kBytesPerPixel;
    uint8_t* dst = out.Row(y - outOrigin.y) +
                   static_cast<size_t>(contentOnScreen.left - outOrigin.x) * Bitmap::kBytesPerPixel;
    std::memcpy(dst, src, static_cast<size_t>(contentOnScreen.Width()) * Bitmap::kBytesPerPixel);
  }
  // Drawn after the parent's content and back to front, so front siblings cover the others.
  // Passing clip narrows the area at each level.
  for (WindowId child : n->children) Draw(child, clip, outOrigin, out);
}

// The result keeps the requested size even where it leaves the screen. Asking for x from -10 to 90
// gives 100 columns, and painting starts at column 10.
Bitmap FakeDesktop::CaptureScreen(const Rect& screen) {
  if (screen.IsEmpty()) return {};
  Bitmap out(screen.Width(), screen.Height());
  if (out.IsEmpty()) return out;
  const Rect onScreen = Intersect(screen, {0, 0, screenSize_.width, screenSize_.height});
  if (onScreen.IsEmpty()) return out;
  out.FillRect(Offset(onScreen, {-screen.left, -screen.top}), background_);
  for (auto it = zOrder_.rbegin(); it != zOrder_.rend(); ++it) Draw(*it, onScreen, {screen.left, screen.top}, out);
  return out;
}

void FakeDesktop::SendMouseMoveNormalised(int nx, int ny) {
  // Set before Record, which stamps the event with cursor_.
  cursor_ = {NormalisedToPixel(nx, screenSize_.width), NormalisedToPixel(ny, screenSize_.height)};
  Record({.type = InputEvent::Type::kMove, .normalisedX = nx, .normalisedY = ny});
}

void FakeDesktop::Record(InputEvent e) {
  e.pixel = cursor_;
  e.tick = tick_;
  events_.push_back(e);
}

void FakeDesktop::SendMouseButton(MouseButton b, bool release) {
  // Updated before the hook runs, so IsButtonHeld already gives the new state there.
  held_[ButtonIndex(b)] = !release;
  Record({.type = InputEvent::Type::kButton, .button = b, .release = release});

  // The deepest window under the pointer that listens gets the event.
  for (WindowId w = WindowFromPoint(cursor_); w != kNoWindow; w = Parent(w)) {
    const Node* n = NodeOf(w);
    if (n == nullptr || !n->window.onMouse) continue;
    const Point o = ScreenOrigin(*n);
    auto hook = n->window.onMouse;  // copy: the hook may change the window
    hook(Point{cursor_.x - o.x, cursor_.y - o.y}, b, release);
    // Ends the walk after one hook, which may have changed the tree.
    break;
  }
}

void FakeDesktop::SendKey(int virtualKey, bool release) {
  Record({.type = InputEvent::Type::kKey, .virtualKey = virtualKey, .release = release});
  if (const Node* n = NodeOf(foreground_); n != nullptr && n->window.onKey) {
    // Copied so that a hook replacing onKey does not destroy the function being run.
    auto hook = n->window.onKey;
    hook(virtualKey, release);
  }
}

bool FakeDesktop::IsButtonHeld(MouseButton b) { return held_[ButtonIndex(b)]; }

void FakeDesktop::SleepMs(uint32_t ms) {
  // Only sleeping counts here; a direct AdvanceTime does not. The total is updated first, so the
  // time hook sees it.
  totalSlept_ += ms;
  AdvanceTime(ms);
}

}  // namespace vz
