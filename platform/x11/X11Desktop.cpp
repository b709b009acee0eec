#include "platform/x11/X11Desktop.h"

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include "platform/NormalisedMapping.h"
#include "platform/x11/PageChild.h"
#include "platform/x11/PixelFormat.h"
#include "platform/x11/ScreenCapture.h"
#include "platform/x11/X11Atoms.h"
#include "platform/x11/XcbPointers.h"

namespace vz {

using x11::XcbPtr;

namespace {

constexpr uint32_t kIconicState = 3;  // WM_STATE value of a minimised window
constexpr uint32_t kNetWmStateRemove = 0;
constexpr uint32_t kNetWmStateAdd = 1;
constexpr uint32_t kSourcePager = 2;  // EWMH source indication: a desktop tool

// X keysyms of the virtual keys the program sends.
xcb_keysym_t KeysymOfVirtualKey(int vk) {
  if (vk >= 0x30 && vk <= 0x39) return static_cast<xcb_keysym_t>(vk);         // '0'..'9'
  if (vk >= 0x41 && vk <= 0x5A) return static_cast<xcb_keysym_t>(vk + 0x20);  // 'a'..'z'
  switch (vk) {
    case 0x08: return 0xff08;        // BackSpace
    case 0x09: return 0xff09;        // Tab
    case 0x0D: return 0xff0d;        // Return
    case 0x10: return 0xffe1;        // Shift_L
    case kVkControl: return 0xffe3;  // Control_L
    case 0x12: return 0xffe9;        // Alt_L
    case 0x1B: return 0xff1b;        // Escape
    case 0x20: return 0x0020;        // space
    default: return 0;
  }
}

// The X button number of each physical MouseButton.
uint8_t XButtonOf(MouseButton b) {
  switch (b) {
    case MouseButton::kLeft: return 1;
    case MouseButton::kRight: return 3;
    case MouseButton::kMiddle: return 2;
  }
  return 1;
}

struct Property {
  xcb_atom_t type = XCB_ATOM_NONE;  // XCB_ATOM_NONE: the window has no such property
  uint8_t format = 0;
  std::string bytes;

  bool Exists() const { return type != XCB_ATOM_NONE; }
  std::vector<uint32_t> Values32() const {
    std::vector<uint32_t> v;
    if (format != 32) return v;
    v.resize(bytes.size() / 4);
    if (!v.empty()) std::memcpy(v.data(), bytes.data(), v.size() * 4);
    return v;
  }
};

std::string Latin1ToUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (unsigned char ch : s) {
    if (ch < 0x80) {
      out.push_back(static_cast<char>(ch));
    } else {
      out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
      out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    }
  }
  return out;
}

}  // namespace

struct X11Desktop::State {
  x11::ConnectionPtr conn;  // first member: closed last
  xcb_window_t root = XCB_WINDOW_NONE;
  const xcb_screen_t* screen = nullptr;
  x11::X11Atoms atoms;
  xcb_keycode_t minKeycode = 8;
  xcb_keycode_t maxKeycode = 255;
  std::vector<xcb_keysym_t> keysyms;
  int keysymsPerKeycode = 0;
  bool keymapValid = false;
  // The window manager's check window once it has named itself: asked again
  // beside the root's property, in the same exchange, rather than after it.
  xcb_window_t wmCheckWindow = XCB_WINDOW_NONE;
  std::unique_ptr<x11::ScreenCapture> capture;  // uses conn, so declared after it
  // The root's size as last answered, and the last picture ViewWindow took:
  // the next capture is asked for there before the answers arrive.
  Size lastRootSize;
  struct LastView {
    xcb_window_t window = XCB_WINDOW_NONE;
    Rect area;
  } lastView;

  xcb_connection_t* c() const { return conn.get(); }

  // Errors of unchecked requests and unsolicited events queue up on the
  // connection; reading them keeps it from growing and notices keyboard
  // remapping.
  void Drain() {
    while (xcb_generic_event_t* e = xcb_poll_for_event(c())) {
      if ((e->response_type & 0x7F) == XCB_MAPPING_NOTIFY) keymapValid = false;
      std::free(e);
    }
  }

  // A property request on its way; none is sent for an atom the server
  // never interned.
  struct PendingProperty {
    bool sent = false;
    xcb_get_property_cookie_t cookie{};
  };
  PendingProperty AskProperty(xcb_window_t w, xcb_atom_t prop, xcb_atom_t type = XCB_ATOM_ANY,
                              uint32_t maxLongs = 1u << 16) {
    if (prop == XCB_ATOM_NONE) return {};
    return {true, xcb_get_property(c(), 0, w, prop, type, 0, maxLongs)};
  }
  // nullopt when the window does not exist; a Property without type when
  // it exists but lacks the property.
  std::optional<Property> Answer(const PendingProperty& pending) {
    if (!pending.sent) return Property{};
    xcb_generic_error_t* raw = nullptr;
    XcbPtr<xcb_get_property_reply_t> r(xcb_get_property_reply(c(), pending.cookie, &raw));
    XcbPtr<xcb_generic_error_t> error(raw);
    if (!r) return std::nullopt;
    Property p;
    p.type = r->type;
    p.format = r->format;
    const int len = xcb_get_property_value_length(r.get());
    if (len > 0) p.bytes.assign(static_cast<const char*>(xcb_get_property_value(r.get())), len);
    return p;
  }
  std::optional<Property> GetProperty(xcb_window_t w, xcb_atom_t prop, xcb_atom_t type = XCB_ATOM_ANY,
                                      uint32_t maxLongs = 1u << 16) {
    return Answer(AskProperty(w, prop, type, maxLongs));
  }

  static std::optional<uint32_t> FirstValue(const std::optional<Property>& p) {
    if (!p) return std::nullopt;
    auto v = p->Values32();
    if (v.empty()) return std::nullopt;
    return v[0];
  }
  std::optional<uint32_t> Cardinal(xcb_window_t w, xcb_atom_t prop, xcb_atom_t type) {
    return FirstValue(GetProperty(w, prop, type, 1));
  }

  // WM_STATE as HasWmState and WmState read it (its first two values).
  PendingProperty AskWmState(xcb_window_t w) { return AskProperty(w, atoms.wmState, atoms.wmState, 2); }
  static bool Managed(const std::optional<Property>& wmState) { return wmState && wmState->Exists(); }
  static bool Iconic(const std::optional<Property>& wmState) {
    if (!wmState) return false;
    const auto v = wmState->Values32();
    return !v.empty() && v[0] == kIconicState;
  }
  bool HasWmState(xcb_window_t w) { return Managed(Answer(AskWmState(w))); }
  bool IsIconic(xcb_window_t w) { return Iconic(Answer(AskWmState(w))); }

  PendingProperty AskNetWmState(xcb_window_t w) { return AskProperty(w, atoms.netWmState, XCB_ATOM_ATOM, 64); }
  bool Hidden(const std::optional<Property>& netWmState) const {
    if (!netWmState) return false;
    for (uint32_t atom : netWmState->Values32()) {
      if (atom == atoms.netWmStateHidden) return true;
    }
    return false;
  }

  // A window manager announces itself through a check window that names
  // itself; a stale property left by a dead one fails that test. The check
  // window already seen is asked in the same exchange as the root; only a
  // new one costs a second.
  struct PendingWmCheck {
    PendingProperty named;  // the root's
    PendingProperty self;   // the known check window's
    xcb_window_t known = XCB_WINDOW_NONE;
  };
  PendingWmCheck AskWmCheck() {
    PendingWmCheck p;
    p.named = AskProperty(root, atoms.netSupportingWmCheck, XCB_ATOM_WINDOW, 1);
    p.known = wmCheckWindow;
    if (p.known != XCB_WINDOW_NONE) p.self = AskProperty(p.known, atoms.netSupportingWmCheck, XCB_ATOM_WINDOW, 1);
    return p;
  }
  bool Answer(const PendingWmCheck& p) {
    const std::optional<uint32_t> named = FirstValue(Answer(p.named));
    const std::optional<uint32_t> self = FirstValue(Answer(p.self));
    if (!named || *named == 0) {
      wmCheckWindow = XCB_WINDOW_NONE;
      return false;
    }
    if (*named == p.known && self == named) return true;
    const std::optional<uint32_t> other = Cardinal(*named, atoms.netSupportingWmCheck, XCB_ATOM_WINDOW);
    const bool running = other && *other == *named;
    wmCheckWindow = running ? *named : XCB_WINDOW_NONE;
    return running;
  }
  bool WindowManagerRunning() { return Answer(AskWmCheck()); }

  struct Tree {
    xcb_window_t parent = XCB_WINDOW_NONE;
    std::vector<xcb_window_t> children;  // bottom-most first, as X lists them
  };
  std::optional<Tree> QueryTree(xcb_window_t w) {
    xcb_generic_error_t* raw = nullptr;
    XcbPtr<xcb_query_tree_reply_t> r(xcb_query_tree_reply(c(), xcb_query_tree(c(), w), &raw));
    XcbPtr<xcb_generic_error_t> error(raw);
    if (!r) return std::nullopt;
    Tree t;
    t.parent = r->parent;
    const xcb_window_t* kids = xcb_query_tree_children(r.get());
    t.children.assign(kids, kids + xcb_query_tree_children_length(r.get()));
    return t;
  }

  XcbPtr<xcb_get_window_attributes_reply_t> Attributes(xcb_window_t w) {
    xcb_generic_error_t* raw = nullptr;
    XcbPtr<xcb_get_window_attributes_reply_t> r(
        xcb_get_window_attributes_reply(c(), xcb_get_window_attributes(c(), w), &raw));
    XcbPtr<xcb_generic_error_t> error(raw);
    return r;
  }

  // The client window inside a root child: itself if it carries WM_STATE,
  // else the first descendant that does (breadth first), else none.
  xcb_window_t FindClient(xcb_window_t w) {
    std::vector<xcb_window_t> level{w};
    for (int depth = 0; depth < 8 && !level.empty(); ++depth) {
      std::vector<xcb_window_t> next;
      for (xcb_window_t x : level) {
        if (HasWmState(x)) return x;
        if (auto t = QueryTree(x)) next.insert(next.end(), t->children.begin(), t->children.end());
      }
      level = std::move(next);
    }
    return XCB_WINDOW_NONE;
  }

  // Top-level: a client of the window manager, or a direct child of the
  // root (a frame, or any window when no manager runs).
  bool IsTopLevel(xcb_window_t w) {
    if (HasWmState(w)) return true;
    auto t = QueryTree(w);
    return t && t->parent == root;
  }

  std::optional<std::string> ResClass(xcb_window_t w) {
    auto p = GetProperty(w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 256);
    if (!p) return std::nullopt;
    // "instance\0class\0"
    const std::string& b = p->bytes;
    const size_t nul = b.find('\0');
    if (nul == std::string::npos) return std::string();
    const size_t end = b.find('\0', nul + 1);
    return b.substr(nul + 1, end == std::string::npos ? std::string::npos : end - nul - 1);
  }

  bool IsBrowser(xcb_window_t w) {
    auto cls = ResClass(w);
    return cls && x11::IsChromiumBrowserClass(*cls) && IsTopLevel(w);
  }

  struct Geometry {
    Rect inner;  // inside the border, screen coordinates
    int border = 0;
  };
  struct PendingGeometry {
    xcb_get_geometry_cookie_t geometry;
    xcb_translate_coordinates_cookie_t position;
  };
  PendingGeometry AskGeometry(xcb_window_t w) {
    return {xcb_get_geometry(c(), w), xcb_translate_coordinates(c(), w, root, 0, 0)};
  }
  std::optional<Geometry> Answer(const PendingGeometry& pending) {
    xcb_generic_error_t* raw = nullptr;
    XcbPtr<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c(), pending.geometry, &raw));
    XcbPtr<xcb_generic_error_t> e1(raw);
    raw = nullptr;
    XcbPtr<xcb_translate_coordinates_reply_t> t(xcb_translate_coordinates_reply(c(), pending.position, &raw));
    XcbPtr<xcb_generic_error_t> e2(raw);
    if (!g || !t) return std::nullopt;
    Geometry out;
    out.inner = {t->dst_x, t->dst_y, t->dst_x + g->width, t->dst_y + g->height};
    out.border = g->border_width;
    return out;
  }
  std::optional<Geometry> GetGeometry(xcb_window_t w) { return Answer(AskGeometry(w)); }

  // left, right, top, bottom of the manager's frame around a client.
  struct Extents {
    int left = 0, right = 0, top = 0, bottom = 0;
  };
  PendingProperty AskFrameExtents(xcb_window_t w) {
    return AskProperty(w, atoms.netFrameExtents, XCB_ATOM_CARDINAL, 4);
  }
  // Only a managed window (`managed`: it carries WM_STATE) has a frame.
  static Extents ExtentsOf(const std::optional<Property>& frame, bool managed) {
    Extents e;
    if (!frame) return e;
    auto v = frame->Values32();
    if (v.size() == 4 && managed) {
      e = {static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3])};
    }
    return e;
  }
  Extents FrameExtents(xcb_window_t w) {
    auto frame = Answer(AskFrameExtents(w));
    // WM_STATE is asked only when there is a frame to speak of.
    return ExtentsOf(frame, frame && frame->Values32().size() == 4 && HasWmState(w));
  }
  static Rect OuterRect(const Geometry& g, const Extents& e) {
    const int b = g.border;
    return Rect{g.inner.left - b - e.left, g.inner.top - b - e.top, g.inner.right + b + e.right,
                g.inner.bottom + b + e.bottom};
  }

  bool SendRootMessage(xcb_window_t w, xcb_atom_t type, const uint32_t (&data)[5]) {
    if (type == XCB_ATOM_NONE) return false;
    xcb_client_message_event_t ev;
    std::memset(&ev, 0, sizeof ev);
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = w;
    ev.type = type;
    for (int i = 0; i < 5; ++i) ev.data.data32[i] = data[i];
    XcbPtr<xcb_generic_error_t> error(xcb_request_check(
        c(),
        xcb_send_event_checked(c(), 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                               reinterpret_cast<const char*>(&ev))));
    return !error;
  }

  // The active window: the manager's _NET_ACTIVE_WINDOW, else the top-level
  // window holding the input focus. Asked together with the manager check;
  // the focus is asked along only when no manager is known.
  struct PendingActive {
    PendingWmCheck manager;
    PendingProperty active;
    bool focusSent = false;
    xcb_get_input_focus_cookie_t focus{};
  };
  PendingActive AskActiveWindow() {
    PendingActive p;
    p.manager = AskWmCheck();
    p.active = AskProperty(root, atoms.netActiveWindow, XCB_ATOM_WINDOW, 1);
    if (p.manager.known == XCB_WINDOW_NONE) {
      p.focusSent = true;
      p.focus = xcb_get_input_focus(c());
    }
    return p;
  }
  xcb_window_t Answer(const PendingActive& p) {
    const bool managed = Answer(p.manager);
    const std::optional<uint32_t> active = FirstValue(Answer(p.active));
    XcbPtr<xcb_get_input_focus_reply_t> f;
    if (p.focusSent) f.reset(xcb_get_input_focus_reply(c(), p.focus, nullptr));
    if (managed && active) return *active;
    if (!p.focusSent) f.reset(xcb_get_input_focus_reply(c(), xcb_get_input_focus(c()), nullptr));
    return FocusedTopLevel(f.get());
  }
  xcb_window_t ActiveWindow() { return Answer(AskActiveWindow()); }

  xcb_window_t FocusedTopLevel(const xcb_get_input_focus_reply_t* f) {
    if (!f || f->focus == XCB_WINDOW_NONE || f->focus == XCB_INPUT_FOCUS_POINTER_ROOT || f->focus == root) {
      return XCB_WINDOW_NONE;
    }
    // Focus may sit on a child; report the top-level window that holds it.
    xcb_window_t w = f->focus;
    for (int i = 0; i < 64; ++i) {
      if (HasWmState(w)) return w;
      auto t = QueryTree(w);
      if (!t) return XCB_WINDOW_NONE;
      if (t->parent == root || t->parent == XCB_WINDOW_NONE) {
        const xcb_window_t client = FindClient(w);
        return client != XCB_WINDOW_NONE ? client : w;
      }
      w = t->parent;
    }
    return XCB_WINDOW_NONE;
  }

  bool EnsureKeymap() {
    if (keymapValid) return true;
    const int count = maxKeycode - minKeycode + 1;
    XcbPtr<xcb_get_keyboard_mapping_reply_t> r(xcb_get_keyboard_mapping_reply(
        c(), xcb_get_keyboard_mapping(c(), minKeycode, static_cast<uint8_t>(count)), nullptr));
    if (!r) return false;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(r.get());
    keysyms.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(r.get()));
    keysymsPerKeycode = r->keysyms_per_keycode;
    keymapValid = keysymsPerKeycode > 0;
    return keymapValid;
  }

  // The key that produces `sym` without modifiers (column 0), else in any
  // column; 0 when no key does.
  xcb_keycode_t KeycodeOf(xcb_keysym_t sym) {
    if (!EnsureKeymap()) return 0;
    const size_t keys = keysyms.size() / keysymsPerKeycode;
    for (int col = 0; col < keysymsPerKeycode; ++col) {
      for (size_t k = 0; k < keys; ++k) {
        if (keysyms[k * keysymsPerKeycode + col] == sym) {
          return static_cast<xcb_keycode_t>(minKeycode + k);
        }
      }
    }
    return 0;
  }

  std::vector<uint8_t> PointerMapping(xcb_get_pointer_mapping_cookie_t cookie) {
    XcbPtr<xcb_get_pointer_mapping_reply_t> r(xcb_get_pointer_mapping_reply(c(), cookie, nullptr));
    if (!r) return {};
    const uint8_t* map = xcb_get_pointer_mapping_map(r.get());
    return std::vector<uint8_t>(map, map + xcb_get_pointer_mapping_map_length(r.get()));
  }
  std::vector<uint8_t> PointerMapping() { return PointerMapping(xcb_get_pointer_mapping(c())); }
  static bool Swapped(const std::vector<uint8_t>& map) { return map.size() >= 3 && map[0] == 3; }
  // The pointer's state mask names logical buttons; the physical one is
  // turned into its logical number through the pointer mapping.
  bool Held(xcb_query_pointer_cookie_t pointer, const std::vector<uint8_t>& map, MouseButton b) {
    XcbPtr<xcb_query_pointer_reply_t> r(xcb_query_pointer_reply(c(), pointer, nullptr));
    const uint8_t physical = XButtonOf(b);
    const int logical = physical <= map.size() ? map[physical - 1] : physical;
    if (!r || logical < 1 || logical > 5) return false;
    return (r->mask & (XCB_BUTTON_MASK_1 << (logical - 1))) != 0;
  }

  // The mapping and the pointer's state, asked in one exchange.
  struct PendingButton {
    xcb_get_pointer_mapping_cookie_t mapping;
    xcb_query_pointer_cookie_t pointer;
  };
  PendingButton AskUserButton() { return {xcb_get_pointer_mapping(c()), xcb_query_pointer(c(), root)}; }
  // IsUserButtonHeld(secondary) from the answers.
  bool Answer(const PendingButton& pending, bool secondary) {
    const std::vector<uint8_t> map = PointerMapping(pending.mapping);
    const bool askRight = secondary != Swapped(map);
    return Held(pending.pointer, map, askRight ? MouseButton::kRight : MouseButton::kLeft);
  }

  xcb_get_geometry_cookie_t AskRootSize() { return xcb_get_geometry(c(), root); }
  Size Answer(xcb_get_geometry_cookie_t rootGeometry) {
    XcbPtr<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c(), rootGeometry, nullptr));
    if (g) return {g->width, g->height};
    return {screen->width_in_pixels, screen->height_in_pixels};
  }
  Size RootSize() { return Answer(AskRootSize()); }

  // The picture of `area` on a root of `size`, from `guess` when that was
  // asked for the same on-screen part (its reply is read or dropped).
  Bitmap CollectFor(x11::ScreenCapture::Pending& guess, const Rect& area, Size size) {
    const bool same = guess.sent && guess.r == area && guess.screen == size;
    lastRootSize = size;
    if (same) return capture->Collect(guess);
    capture->Drop(guess);
    return capture->Capture(area, size);
  }

  // Viewable, or minimised: a minimised window stays "visible", as it does
  // on the desktop the program was designed for. `iconic` is asked only
  // when the window is not viewable.
  template <class Iconic>
  static bool Visible(const xcb_get_window_attributes_reply_t& a, Iconic&& iconic) {
    return a.map_state == XCB_MAP_STATE_VIEWABLE || iconic();
  }

  void FakeInput(uint8_t type, uint8_t detail, int16_t x = 0, int16_t y = 0) {
    const xcb_window_t window = type == XCB_MOTION_NOTIFY ? root : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
    xcb_test_fake_input(c(), type, detail, XCB_CURRENT_TIME, window, x, y, XCB_NONE);
    xcb_flush(c());
    Drain();
  }
};

namespace {

// Reads the pixel layout of the root window's depth and visual.
x11::PixelFormat RootPixelFormat(const xcb_setup_t* setup, const xcb_screen_t* screen) {
  x11::PixelFormat f;
  f.msbFirst = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
  for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it)) {
    if (it.data->depth == screen->root_depth) {
      f.bitsPerPixel = it.data->bits_per_pixel;
      f.scanlinePad = it.data->scanline_pad;
    }
  }
  for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d)) {
    for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
      if (v.data->visual_id == screen->root_visual) {
        f.redMask = v.data->red_mask;
        f.greenMask = v.data->green_mask;
        f.blueMask = v.data->blue_mask;
      }
    }
  }
  return f;
}

}  // namespace

StatusOr<std::unique_ptr<Desktop>> OpenX11Desktop(const char* display) {
  StatusOr<std::unique_ptr<X11Desktop>> opened = X11Desktop::Open(display, X11DesktopOptions{});
  if (!opened.Ok()) return opened.GetStatus();
  return std::unique_ptr<Desktop>(std::move(opened).Value());
}

StatusOr<std::unique_ptr<X11Desktop>> X11Desktop::Open(const char* display, const X11DesktopOptions& options) {
  const char* chosen = display != nullptr ? display : std::getenv("DISPLAY");
  const std::string name = chosen != nullptr ? chosen : "";
  if (name.empty()) return Status::Error("no X display given and DISPLAY is not set");

  int screenNumber = 0;
  x11::ConnectionPtr conn(xcb_connect(name.c_str(), &screenNumber));
  if (xcb_connection_has_error(conn.get())) {
    return Status::Error("cannot connect to X display \"" + name + "\"");
  }
  const xcb_setup_t* setup = xcb_get_setup(conn.get());
  auto it = xcb_setup_roots_iterator(setup);
  for (int i = 0; i < screenNumber && it.rem; ++i) xcb_screen_next(&it);
  if (it.rem == 0) {
    return Status::Error("X display \"" + name + "\" has no screen " + std::to_string(screenNumber));
  }

  const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(conn.get(), &xcb_test_id);
  if (xtest == nullptr || !xtest->present) {
    return Status::Error("X display \"" + name + "\" lacks the XTEST extension needed for input");
  }

  auto state = std::make_unique<State>();
  state->conn = std::move(conn);
  state->screen = it.data;
  state->root = it.data->root;
  state->minKeycode = setup->min_keycode;
  state->maxKeycode = setup->max_keycode;
  state->atoms.Intern(state->c());
  state->lastRootSize = {it.data->width_in_pixels, it.data->height_in_pixels};
  const x11::PixelFormat format = RootPixelFormat(setup, it.data);
  if (!format.IsSupported()) {
    return Status::Error("unsupported pixel format of depth " + std::to_string(it.data->root_depth));
  }
  state->capture = std::make_unique<x11::ScreenCapture>(state->c(), state->root, format, options.sharedMemoryCapture);
  return std::unique_ptr<X11Desktop>(new X11Desktop(std::move(state)));
}

X11Desktop::X11Desktop(std::unique_ptr<State> state) : s_(std::move(state)) {}
X11Desktop::~X11Desktop() = default;

bool X11Desktop::UsesSharedMemory() const { return s_->capture->UsesSharedMemory(); }

WindowId X11Desktop::DesktopWindow() { return s_->root; }

std::vector<WindowId> X11Desktop::TopLevelWindows() {
  s_->Drain();
  std::vector<WindowId> out;
  if (s_->WindowManagerRunning()) {
    auto p = s_->GetProperty(s_->root, s_->atoms.netClientListStacking, XCB_ATOM_WINDOW);
    if (p && p->Exists()) {
      auto v = p->Values32();  // bottom-most first
      for (auto i = v.rbegin(); i != v.rend(); ++i) out.push_back(*i);
      return out;
    }
  }
  auto tree = s_->QueryTree(s_->root);
  if (!tree) return out;
  for (auto i = tree->children.rbegin(); i != tree->children.rend(); ++i) {
    const xcb_window_t client = s_->FindClient(*i);
    out.push_back(client != XCB_WINDOW_NONE ? client : *i);
  }
  return out;
}

std::vector<WindowId> X11Desktop::ChildWindows(WindowId parent) {
  std::vector<WindowId> out;
  if (!x11::IsRealWindow(parent)) return out;
  const xcb_window_t p = x11::XidOf(parent);
  if (s_->IsBrowser(p)) out.push_back(x11::MakePageChild(p));
  // Depth first, parents before children, topmost sibling first.
  std::vector<xcb_window_t> stack;
  auto pushChildren = [&](xcb_window_t w) {
    if (auto t = s_->QueryTree(w)) {
      stack.insert(stack.end(), t->children.begin(), t->children.end());
    }
  };
  pushChildren(p);
  while (!stack.empty()) {
    const xcb_window_t w = stack.back();
    stack.pop_back();
    out.push_back(w);
    pushChildren(w);
  }
  return out;
}

bool X11Desktop::IsWindow(WindowId w) {
  if (x11::IsPageChild(w)) return s_->IsBrowser(x11::XidOf(w));
  if (!x11::IsRealWindow(w)) return false;
  return s_->Attributes(x11::XidOf(w)) != nullptr;
}

bool X11Desktop::IsVisible(WindowId w) {
  if (x11::IsPageChild(w)) return IsWindow(w) && IsVisible(x11::XidOf(w));
  if (!x11::IsRealWindow(w)) return false;
  auto a = s_->Attributes(x11::XidOf(w));
  if (!a) return false;
  return State::Visible(*a, [&] { return s_->IsIconic(x11::XidOf(w)); });
}

bool X11Desktop::IsMinimised(WindowId w) {
  if (x11::IsPageChild(w)) return IsWindow(w) && IsMinimised(x11::XidOf(w));
  if (!x11::IsRealWindow(w)) return false;
  const xcb_window_t x = x11::XidOf(w);
  return s_->IsIconic(x) || s_->Hidden(s_->Answer(s_->AskNetWmState(x)));
}

WindowKind X11Desktop::Kind(WindowId w) {
  if (!x11::IsRealWindow(w)) return WindowKind::kOther;
  auto p = s_->GetProperty(x11::XidOf(w), s_->atoms.netWmWindowType, XCB_ATOM_ATOM, 32);
  if (!p) return WindowKind::kOther;
  // The list is in the client's order of preference: the first type we
  // know decides.
  for (uint32_t atom : p->Values32()) {
    if (atom == XCB_ATOM_NONE) continue;
    if (atom == s_->atoms.typeNormal) return WindowKind::kNormal;
    for (xcb_atom_t other : s_->atoms.otherTypes) {
      if (atom == other) return WindowKind::kOther;
    }
  }
  return WindowKind::kNormal;
}

bool X11Desktop::IsOwnWindow(WindowId w) {
  if (x11::IsPageChild(w)) return IsWindow(w) && IsOwnWindow(x11::XidOf(w));
  if (!x11::IsRealWindow(w)) return false;
  auto pid = s_->Cardinal(x11::XidOf(w), s_->atoms.netWmPid, XCB_ATOM_CARDINAL);
  return pid && *pid == static_cast<uint32_t>(getpid());
}

WindowId X11Desktop::Parent(WindowId w) {
  if (x11::IsPageChild(w)) return IsWindow(w) ? x11::XidOf(w) : kNoWindow;
  if (!x11::IsRealWindow(w)) return kNoWindow;
  const xcb_window_t x = x11::XidOf(w);
  auto t = s_->QueryTree(x);
  if (!t || t->parent == s_->root || t->parent == XCB_WINDOW_NONE) return kNoWindow;
  // A managed client's X parent is the manager's frame, which callers
  // never see.
  if (s_->HasWmState(x)) return kNoWindow;
  return t->parent;
}

std::optional<std::string> X11Desktop::Title(WindowId w) {
  if (x11::IsPageChild(w)) {
    if (!IsWindow(w)) return std::nullopt;
    return std::string();
  }
  if (!x11::IsRealWindow(w)) return std::nullopt;
  const xcb_window_t x = x11::XidOf(w);
  auto net = s_->GetProperty(x, s_->atoms.netWmName, s_->atoms.utf8String, 1024);
  if (!net) return std::nullopt;
  if (!net->bytes.empty()) return net->bytes;
  auto legacy = s_->GetProperty(x, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 1024);
  if (!legacy) return std::nullopt;
  if (legacy->type == XCB_ATOM_STRING) return Latin1ToUtf8(legacy->bytes);
  return legacy->bytes;
}

std::optional<std::string> X11Desktop::ClassName(WindowId w) {
  if (x11::IsPageChild(w)) {
    if (!IsWindow(w)) return std::nullopt;
    return std::string(x11::kPageChildClass);
  }
  if (!x11::IsRealWindow(w)) return std::nullopt;
  return s_->ResClass(x11::XidOf(w));
}

std::optional<Rect> X11Desktop::WindowRect(WindowId w) {
  if (x11::IsPageChild(w)) return IsWindow(w) ? ClientRect(x11::XidOf(w)) : std::nullopt;
  if (!x11::IsRealWindow(w)) return std::nullopt;
  const xcb_window_t x = x11::XidOf(w);
  auto g = s_->GetGeometry(x);
  if (!g) return std::nullopt;
  return State::OuterRect(*g, s_->FrameExtents(x));
}

std::optional<Rect> X11Desktop::ClientRect(WindowId w) {
  if (x11::IsPageChild(w)) return IsWindow(w) ? ClientRect(x11::XidOf(w)) : std::nullopt;
  if (!x11::IsRealWindow(w)) return std::nullopt;
  auto g = s_->GetGeometry(x11::XidOf(w));
  if (!g) return std::nullopt;
  return g->inner;
}

WindowId X11Desktop::WindowFromPoint(Point screen) {
  std::vector<xcb_window_t> path;
  xcb_window_t cur = s_->root;
  for (int depth = 0; depth < 64; ++depth) {
    XcbPtr<xcb_translate_coordinates_reply_t> r(xcb_translate_coordinates_reply(
        s_->c(),
        xcb_translate_coordinates(s_->c(), s_->root, cur, static_cast<int16_t>(screen.x),
                                  static_cast<int16_t>(screen.y)),
        nullptr));
    if (!r || r->child == XCB_WINDOW_NONE) break;
    cur = r->child;
    path.push_back(cur);
  }
  if (path.empty()) return kNoWindow;
  for (xcb_window_t w : path) {
    if (!s_->HasWmState(w)) continue;
    // Inside a client: the deepest window, with a browser's page standing
    // in for the browser itself.
    if (path.back() == w && s_->IsBrowser(w)) return x11::MakePageChild(w);
    return path.back();
  }
  // Over a manager's frame: the title bar and borders belong to the client.
  const xcb_window_t client = s_->FindClient(path.front());
  return client != XCB_WINDOW_NONE ? client : path.back();
}

WindowId X11Desktop::ForegroundWindow() { return s_->ActiveWindow(); }

bool X11Desktop::SetForegroundWindow(WindowId w) {
  if (x11::IsPageChild(w)) w = Parent(w);
  if (!x11::IsRealWindow(w) || !IsWindow(w)) return false;
  const xcb_window_t x = x11::XidOf(w);
  if (s_->WindowManagerRunning()) {
    if (!s_->SendRootMessage(x, s_->atoms.netActiveWindow,
                             {kSourcePager, XCB_CURRENT_TIME, s_->ActiveWindow(), 0, 0})) {
      return false;
    }
    // The manager acts asynchronously; report whether it did, as callers
    // expect a window in front once this returns true.
    for (int i = 0; i < 50; ++i) {
      if (s_->ActiveWindow() == x) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    return false;
  }
  const uint32_t above = XCB_STACK_MODE_ABOVE;
  xcb_configure_window(s_->c(), x, XCB_CONFIG_WINDOW_STACK_MODE, &above);
  XcbPtr<xcb_generic_error_t> error(
      xcb_request_check(s_->c(), xcb_set_input_focus_checked(s_->c(), XCB_INPUT_FOCUS_PARENT, x, XCB_CURRENT_TIME)));
  s_->Drain();
  return !error;
}

bool X11Desktop::SetTopmost(WindowId w, bool topmost) {
  if (x11::IsPageChild(w)) w = Parent(w);
  if (!x11::IsRealWindow(w) || !IsWindow(w)) return false;
  const xcb_window_t x = x11::XidOf(w);
  if (s_->WindowManagerRunning()) {
    const uint32_t action = topmost ? kNetWmStateAdd : kNetWmStateRemove;
    return s_->SendRootMessage(x, s_->atoms.netWmState, {action, s_->atoms.netWmStateAbove, 0, kSourcePager, 0});
  }
  // Without a manager nothing keeps a window on top; raising is the most
  // that can be done.
  if (!topmost) return true;
  const uint32_t above = XCB_STACK_MODE_ABOVE;
  XcbPtr<xcb_generic_error_t> error(
      xcb_request_check(s_->c(), xcb_configure_window_checked(s_->c(), x, XCB_CONFIG_WINDOW_STACK_MODE, &above)));
  return !error;
}

bool X11Desktop::ResizeWindow(WindowId w, int width, int height) {
  if (width <= 0 || height <= 0) return false;
  xcb_window_t x;
  int clientWidth = width;
  int clientHeight = height;
  if (x11::IsPageChild(w)) {
    // The page is the browser's client area.
    if (!IsWindow(w)) return false;
    x = x11::XidOf(w);
  } else {
    if (!x11::IsRealWindow(w)) return false;
    x = x11::XidOf(w);
    auto g = s_->GetGeometry(x);
    if (!g) return false;
    const auto e = s_->FrameExtents(x);
    clientWidth = width - 2 * g->border - e.left - e.right;
    clientHeight = height - 2 * g->border - e.top - e.bottom;
  }
  if (clientWidth <= 0 || clientHeight <= 0 || clientWidth > 32767 || clientHeight > 32767) {
    return false;
  }
  // Size alone: the manager (or the server) keeps the top-left corner.
  const uint32_t values[] = {static_cast<uint32_t>(clientWidth), static_cast<uint32_t>(clientHeight)};
  XcbPtr<xcb_generic_error_t> error(xcb_request_check(
      s_->c(), xcb_configure_window_checked(s_->c(), x, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values)));
  return !error;
}

Size X11Desktop::ScreenSize() { return s_->RootSize(); }

int X11Desktop::Dpi() {
  // A desktop's chosen scale (Xft.dpi) wins over the monitor's physical size.
  auto res = s_->GetProperty(s_->root, s_->atoms.resourceManager, XCB_ATOM_STRING);
  if (res && !res->bytes.empty()) {
    const std::string& text = res->bytes;
    size_t pos = 0;
    while (pos < text.size()) {
      size_t end = text.find('\n', pos);
      if (end == std::string::npos) end = text.size();
      std::string_view line(text.data() + pos, end - pos);
      if (line.substr(0, 8) == "Xft.dpi:") {
        const double dpi = std::atof(std::string(line.substr(8)).c_str());
        if (dpi >= 24 && dpi <= 2000) return static_cast<int>(std::lround(dpi));
      }
      pos = end + 1;
    }
  }
  const xcb_screen_t* sc = s_->screen;
  if (sc->width_in_millimeters > 0) {
    const double dpi = sc->width_in_pixels * 25.4 / sc->width_in_millimeters;
    if (dpi >= 24 && dpi <= 2000) return static_cast<int>(std::lround(dpi));
  }
  return 96;
}

Bitmap X11Desktop::CaptureScreen(const Rect& screen) {
  // The root's size travels with the picture, which is asked for as if the
  // size were still the one last seen; after a change it is taken again.
  // The picture goes first and its size question last: the size's answer
  // then arrives with the picture's, in the one wait of the exchange.
  x11::ScreenCapture::Pending pending = s_->capture->Request(screen, s_->lastRootSize);
  const Size size = s_->Answer(s_->AskRootSize());
  Bitmap out = s_->CollectFor(pending, screen, size);
  s_->Drain();
  return out;
}

WindowView X11Desktop::ViewWindow(WindowId w, const ViewAsk& ask) {
  // A page child's answers come from its browser's class and tree: asked
  // one by one, as the single queries do.
  if (!x11::IsRealWindow(w)) return Desktop::ViewWindow(w, ask);
  s_->Drain();
  const xcb_window_t x = x11::XidOf(w);
  // Every question goes out before the first answer is read. The picture is
  // asked for where this window was last captured, the usual case between
  // two passes; it is kept only if the window is still exactly there. It
  // goes first, as the server's copy is the long part of the exchange, and
  // the answer to the last question is read first: once it is here, all
  // are. The server writes each answer as soon as it has it, so a question
  // ahead of the picture (the button's) would have its answer wake us
  // before the copy and cost a wait of its own.
  x11::ScreenCapture::Pending guess;
  if (ask.picture && s_->lastView.window == x) {
    guess = s_->capture->Request(s_->lastView.area, s_->lastRootSize);
  }
  std::optional<State::PendingButton> button;
  if (ask.primaryButton) button = s_->AskUserButton();
  const auto attributes = xcb_get_window_attributes(s_->c(), x);
  const auto wmState = s_->AskWmState(x);
  const auto netWmState = s_->AskNetWmState(x);
  const auto frame = s_->AskFrameExtents(x);
  const auto geometry = s_->AskGeometry(x);
  std::optional<State::PendingActive> active;
  if (ask.foreground) active = s_->AskActiveWindow();
  const auto rootSize = s_->AskRootSize();
  const Size size = s_->Answer(rootSize);

  WindowView v;
  // Every reply is read, even those a held button makes moot, so none is
  // left queued.
  if (button) v.primaryHeld = s_->Answer(*button, false);
  XcbPtr<xcb_get_window_attributes_reply_t> a(xcb_get_window_attributes_reply(s_->c(), attributes, nullptr));
  const std::optional<Property> state = s_->Answer(wmState);
  const bool iconic = State::Iconic(state);
  v.exists = a != nullptr;
  v.visible = a && State::Visible(*a, [&] { return iconic; });
  v.minimised = iconic || s_->Hidden(s_->Answer(netWmState));
  const std::optional<Property> extents = s_->Answer(frame);
  if (const auto g = s_->Answer(geometry)) {
    v.outer = State::OuterRect(*g, State::ExtentsOf(extents, State::Managed(state)));
  }
  if (active) v.foreground = s_->Answer(*active);
  if (v.primaryHeld) {
    s_->capture->Drop(guess);
    s_->lastRootSize = size;
    return WindowView{true};
  }
  const std::optional<Rect> area = ask.picture && v.Shown() && v.outer ? IncludingEdges(*v.outer) : std::nullopt;
  if (!area) {
    s_->capture->Drop(guess);
    s_->lastRootSize = size;
    return v;
  }
  v.picture = s_->CollectFor(guess, *area, size);
  s_->lastView = {x, *area};
  s_->Drain();
  return v;
}

Point X11Desktop::CursorPos() {
  XcbPtr<xcb_query_pointer_reply_t> r(xcb_query_pointer_reply(s_->c(), xcb_query_pointer(s_->c(), s_->root), nullptr));
  if (!r) return {};
  return {r->root_x, r->root_y};
}

void X11Desktop::SendMouseMoveNormalised(int nx, int ny) {
  const Size size = s_->RootSize();
  const int x = NormalisedToPixel(nx, size.width);
  const int y = NormalisedToPixel(ny, size.height);
  s_->FakeInput(XCB_MOTION_NOTIFY, 0, static_cast<int16_t>(x), static_cast<int16_t>(y));
}

void X11Desktop::SendMouseButton(MouseButton b, bool release) {
  s_->FakeInput(release ? XCB_BUTTON_RELEASE : XCB_BUTTON_PRESS, XButtonOf(b));
}

void X11Desktop::SendKey(int virtualKey, bool release) {
  const xcb_keysym_t sym = KeysymOfVirtualKey(virtualKey);
  if (sym == 0) return;
  const xcb_keycode_t code = s_->KeycodeOf(sym);
  if (code == 0) return;
  s_->FakeInput(release ? XCB_KEY_RELEASE : XCB_KEY_PRESS, code);
}

bool X11Desktop::IsButtonHeld(MouseButton b) {
  const auto mapping = xcb_get_pointer_mapping(s_->c());
  const auto pointer = xcb_query_pointer(s_->c(), s_->root);
  return s_->Held(pointer, s_->PointerMapping(mapping), b);
}

bool X11Desktop::ButtonsSwapped() { return State::Swapped(s_->PointerMapping()); }

bool X11Desktop::IsUserButtonHeld(bool secondary) { return s_->Answer(s_->AskUserButton(), secondary); }

bool X11Desktop::ConnectionLost() { return xcb_connection_has_error(s_->c()) != 0; }

uint32_t X11Desktop::TickCount() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  const uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
  return static_cast<uint32_t>(ms);  // wraps every 49.7 days, as callers expect
}

void X11Desktop::SleepMs(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// ---- Placing our own windows ----------------------------------------------------

namespace {

// Atoms only this section needs; XCB_ATOM_NONE when the server has none by
// that name (no window manager ever set it).
xcb_atom_t ExistingAtom(xcb_connection_t* c, const char* name) {
  XcbPtr<xcb_intern_atom_reply_t> r(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
  return r ? r->atom : XCB_ATOM_NONE;
}

constexpr uint32_t kGravityNorthWest = 1;
constexpr uint32_t kMoveResizeX = 1u << 8;
constexpr uint32_t kMoveResizeY = 1u << 9;

}  // namespace

Rect X11Desktop::WorkArea() {
  const Size size = s_->RootSize();
  const Rect screen{0, 0, size.width, size.height};
  if (!s_->WindowManagerRunning()) return screen;
  auto p = s_->GetProperty(s_->root, ExistingAtom(s_->c(), "_NET_WORKAREA"), XCB_ATOM_CARDINAL);
  if (!p || !p->Exists()) return screen;
  const std::vector<uint32_t> v = p->Values32();  // x, y, width, height per desktop
  uint32_t desktop =
      s_->Cardinal(s_->root, ExistingAtom(s_->c(), "_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL).value_or(0);
  if (static_cast<size_t>(desktop) * 4 + 4 > v.size()) desktop = 0;
  if (v.size() < 4) return screen;
  const size_t i = static_cast<size_t>(desktop) * 4;
  const Rect area{static_cast<int32_t>(v[i]), static_cast<int32_t>(v[i + 1]), static_cast<int32_t>(v[i] + v[i + 2]),
                  static_cast<int32_t>(v[i + 1] + v[i + 3])};
  return area.IsEmpty() ? screen : area;
}

bool X11Desktop::RequestMove(WindowId w, Point topLeft) {
  if (!x11::IsRealWindow(w) || !IsWindow(w)) return false;
  const xcb_window_t x = x11::XidOf(w);
  if (s_->WindowManagerRunning()) {
    const xcb_atom_t moveResize = ExistingAtom(s_->c(), "_NET_MOVERESIZE_WINDOW");
    if (moveResize != XCB_ATOM_NONE) {
      return s_->SendRootMessage(x, moveResize,
                                 {kGravityNorthWest | kMoveResizeX | kMoveResizeY | (kSourcePager << 12),
                                  static_cast<uint32_t>(topLeft.x), static_cast<uint32_t>(topLeft.y), 0, 0});
    }
  }
  // Without a manager the window itself is the outer rectangle; a manager
  // without the message reads a configure request with the client's gravity.
  const uint32_t values[] = {static_cast<uint32_t>(topLeft.x), static_cast<uint32_t>(topLeft.y)};
  XcbPtr<xcb_generic_error_t> error(xcb_request_check(
      s_->c(), xcb_configure_window_checked(s_->c(), x, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values)));
  return !error;
}

}  // namespace vz
