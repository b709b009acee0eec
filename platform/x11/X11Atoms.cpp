/*
 * Asks the X server for the number behind each name in a table and stores it in the member paired
 * with that name. Requests are queued first and replies collected afterwards, so the names share
 * roughly one round trip instead of waiting for one each. A request and its reply are matched by
 * table index.
 */
#include "platform/x11/X11Atoms.h"

#include <cstring>

#include "platform/x11/XcbPointers.h"

namespace vz::x11 {

void X11Atoms::Intern(xcb_connection_t* c) {
  struct Entry {
    const char* name;
    xcb_atom_t* slot;
  };
  // Slots point into this object. A further window type needs its own entry here and a larger
  // kOtherTypeCount, or its element stays XCB_ATOM_NONE.
  const Entry entries[] = {
      {"WM_STATE", &wmState},
      {"WM_CHANGE_STATE", &wmChangeState},
      {"UTF8_STRING", &utf8String},
      {"_NET_SUPPORTING_WM_CHECK", &netSupportingWmCheck},
      {"_NET_CLIENT_LIST_STACKING", &netClientListStacking},
      {"_NET_ACTIVE_WINDOW", &netActiveWindow},
      {"_NET_WM_NAME", &netWmName},
      {"_NET_WM_PID", &netWmPid},
      {"_NET_WM_STATE", &netWmState},
      {"_NET_WM_STATE_HIDDEN", &netWmStateHidden},
      {"_NET_WM_STATE_ABOVE", &netWmStateAbove},
      {"_NET_FRAME_EXTENTS", &netFrameExtents},
      {"_NET_WM_WINDOW_TYPE", &netWmWindowType},
      {"_NET_WM_WINDOW_TYPE_NORMAL", &typeNormal},
      {"_NET_WM_WINDOW_TYPE_DESKTOP", &otherTypes[0]},
      {"_NET_WM_WINDOW_TYPE_DOCK", &otherTypes[1]},
      {"_NET_WM_WINDOW_TYPE_TOOLBAR", &otherTypes[2]},
      {"_NET_WM_WINDOW_TYPE_MENU", &otherTypes[3]},
      {"_NET_WM_WINDOW_TYPE_UTILITY", &otherTypes[4]},
      {"_NET_WM_WINDOW_TYPE_SPLASH", &otherTypes[5]},
      {"_NET_WM_WINDOW_TYPE_DIALOG", &otherTypes[6]},
      {"_NET_WM_WINDOW_TYPE_NOTIFICATION", &otherTypes[7]},
      {"_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", &otherTypes[8]},
      {"_NET_WM_WINDOW_TYPE_POPUP_MENU", &otherTypes[9]},
      {"_NET_WM_WINDOW_TYPE_TOOLTIP", &otherTypes[10]},
      {"_NET_WM_WINDOW_TYPE_COMBO", &otherTypes[11]},
      {"_NET_WM_WINDOW_TYPE_DND", &otherTypes[12]},
      {"RESOURCE_MANAGER", &resourceManager},
  };
  constexpr size_t kCount = sizeof(entries) / sizeof(entries[0]);
  xcb_intern_atom_cookie_t cookies[kCount];
  for (size_t i = 0; i < kCount; ++i) {
    // The 0 (only_if_exists off) makes the server create a missing atom, so a name that no client
    // has used yet still gets a number.
    cookies[i] = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(entries[i].name)), entries[i].name);
  }
  for (size_t i = 0; i < kCount; ++i) {
    // A failed request overwrites its slot with XCB_ATOM_NONE, and the loop goes on to read the
    // remaining replies.
    XcbPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookies[i], nullptr));
    *entries[i].slot = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  }
}

}  // namespace vz::x11
