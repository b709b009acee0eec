/*
 * Creates a real X11 window from a spec and waits until it is shown. The constructor sets the
 * title, class, size hints and other properties before mapping, because a window manager reads
 * them when it first handles the window. It then checks the map state and, if a manager is
 * running, the state that manager writes on the window. Destroy() releases the server's resources
 * and may be called before the destructor does so again.
 */
#include "tests/support/TestWindow.h"

#include <cstring>
#include <unistd.h>

namespace vz::test {

using x11::XcbPtr;

namespace {

// The screen's 32-bit TrueColor visual; 0 when it has none.
xcb_visualid_t AlphaVisual(const xcb_screen_t* screen) {
  for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem > 0; xcb_depth_next(&d)) {
    if (d.data->depth != 32) continue;
    for (auto v = xcb_depth_visuals_iterator(d.data); v.rem > 0; xcb_visualtype_next(&v)) {
      if (v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR) return v.data->visual_id;
    }
  }
  // The constructor takes 0 as a sign to create an ordinary window with the root's visual.
  return 0;
}

// `format` is the size of one item in bits and `count` is the number of items, not bytes: a single
// atom is 32 and 1, a title is 8 and its length.
void SetProperty(xcb_connection_t* c, xcb_window_t w, xcb_atom_t prop, xcb_atom_t type, uint8_t format, uint32_t count,
                 const void* data) {
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, prop, type, format, count, data);
}

}  // namespace

TestWindow::TestWindow(XServer& server, const TestWindowSpec& spec) : server_(server) {
  xcb_connection_t* c = server.Connection();
  id_ = xcb_generate_id(c);
  // 24-bit TrueColor pixel: 0xRRGGBB.
  const uint32_t pixel = (uint32_t{RedOf(spec.colour)} << 16) | (uint32_t{GreenOf(spec.colour)} << 8) |
                         BlueOf(spec.colour);
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_visualid_t alpha = spec.alphaChannel ? AlphaVisual(screen) : 0;
  if (alpha != 0) {
    // A visual other than the parent's needs its own colour map and border.
    colormap_ = xcb_generate_id(c);
    xcb_create_colormap(c, XCB_COLORMAP_ALLOC_NONE, colormap_, server.Root(), alpha);
    // The values follow the order of the mask bits, not of the flags as written: back pixel,
    // border pixel, event mask, colour map. The top byte makes the background opaque, so 0x123456
    // becomes 0xFF123456.
    const uint32_t values[] = {0xFF000000u | pixel, 0, spec.eventMask | XCB_EVENT_MASK_STRUCTURE_NOTIFY, colormap_};
    xcb_create_window(c, 32, id_, server.Root(), static_cast<int16_t>(spec.rect.left),
                      static_cast<int16_t>(spec.rect.top), static_cast<uint16_t>(spec.rect.Width()),
                      static_cast<uint16_t>(spec.rect.Height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, alpha,
                      XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_EVENT_MASK | XCB_CW_COLORMAP, values);
  } else {
    const uint32_t values[] = {pixel, spec.eventMask | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, id_, server.Root(), static_cast<int16_t>(spec.rect.left),
                      static_cast<int16_t>(spec.rect.top), static_cast<uint16_t>(spec.rect.Width()),
                      static_cast<uint16_t>(spec.rect.Height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
  }

  SetProperty(c, id_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, static_cast<uint32_t>(spec.title.size()),
              spec.title.data());
  // The title is set twice: WM_NAME is the older property, and managers that know _NET_WM_NAME
  // prefer this one for its UTF-8 text.
  SetProperty(c, id_, server.Atom("_NET_WM_NAME"), server.Atom("UTF8_STRING"), 8,
              static_cast<uint32_t>(spec.title.size()), spec.title.data());
  // WM_CLASS holds two null-terminated strings, instance then class. A resClass of "Foo" gives 7 +
  // 4 = 11 bytes, both terminators counted.
  std::string wmClass = "vztest";
  wmClass.push_back('\0');
  wmClass += spec.resClass;
  wmClass.push_back('\0');
  SetProperty(c, id_, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, static_cast<uint32_t>(wmClass.size()), wmClass.data());
  // WM_NORMAL_HINTS with USPosition | USSize, so the manager honours them.
  uint32_t hints[18] = {};
  // The flags are the first of 18 words, followed by x, y, width and height; the words left at
  // zero are not marked as set.
  hints[0] = 1 | 2;
  hints[1] = static_cast<uint32_t>(spec.rect.left);
  hints[2] = static_cast<uint32_t>(spec.rect.top);
  hints[3] = static_cast<uint32_t>(spec.rect.Width());
  hints[4] = static_cast<uint32_t>(spec.rect.Height());
  SetProperty(c, id_, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
  if (!spec.windowType.empty()) {
    const xcb_atom_t type = server.Atom(spec.windowType.c_str());
    SetProperty(c, id_, server.Atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &type);
  }
  if (spec.ownPid) {
    const uint32_t pid = static_cast<uint32_t>(getpid());
    SetProperty(c, id_, server.Atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
  }
  xcb_map_window(c, id_);
  // Requests wait in the client's buffer until flushed.
  xcb_flush(c);

  // Shown: viewable, and with a manager, managed (WM_STATE NormalState).
  const xcb_atom_t wmState = server.Atom("WM_STATE");
  XcbPtr<xcb_get_property_reply_t> check(xcb_get_property_reply(
      c, xcb_get_property(c, 0, server.Root(), server.Atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1),
      nullptr));
  // A manager that follows the EWMH standard keeps one window id, 4 bytes, in this root property.
  // Without it nobody would write WM_STATE, and waiting for that would run to the time limit.
  const bool managed = check && xcb_get_property_value_length(check.get()) == 4;
  // If the wait runs out, shown_ is false and the constructor still finishes, so the caller has to
  // look at the result.
  shown_ = WaitUntil([&] {
    XcbPtr<xcb_get_window_attributes_reply_t> a(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id_), nullptr));
    if (!a || a->map_state != XCB_MAP_STATE_VIEWABLE) return false;
    if (!managed) return true;
    XcbPtr<xcb_get_property_reply_t> st(
        xcb_get_property_reply(c, xcb_get_property(c, 0, id_, wmState, wmState, 0, 1), nullptr));
    // The length is checked before the value is read, since a window not yet managed has no
    // WM_STATE and the reply is then empty.
    return st && xcb_get_property_value_length(st.get()) >= 4 &&
           *static_cast<uint32_t*>(xcb_get_property_value(st.get())) == 1;
  });
  server.Sync();
}

TestWindow::~TestWindow() { Destroy(); }

void TestWindow::Destroy() {
  // Makes a second call harmless, such as the destructor's after an explicit Destroy().
  if (id_ == XCB_WINDOW_NONE) return;
  xcb_destroy_window(server_.Connection(), id_);
  // Only windows with an alpha visual own a colour map. It goes after the window that uses it.
  if (colormap_ != XCB_NONE) xcb_free_colormap(server_.Connection(), colormap_);
  colormap_ = XCB_NONE;
  server_.Sync();
  id_ = XCB_WINDOW_NONE;
}

void TestWindow::Iconify() {
  xcb_client_message_event_t ev;
  // Zeroes the data words that are not set below, as the whole event is sent.
  std::memset(&ev, 0, sizeof ev);
  ev.response_type = XCB_CLIENT_MESSAGE;
  ev.format = 32;
  ev.window = id_;
  ev.type = server_.Atom("WM_CHANGE_STATE");
  ev.data.data32[0] = 3;  // IconicState
  // Goes to the root window with the substructure masks, because a manager listens there; the
  // window to iconify is named inside the event. With no manager running, nothing acts on it.
  xcb_send_event(server_.Connection(), 0, server_.Root(),
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&ev));
  server_.Sync();
}

}  // namespace vz::test
