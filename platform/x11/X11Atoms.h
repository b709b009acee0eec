#pragma once

#include <xcb/xcb.h>

namespace vz::x11 {

// The atoms the backend asks about, interned once per connection (all
// requests sent before the first reply is read). An atom the server could
// not intern stays XCB_ATOM_NONE, which simply matches no property.
struct X11Atoms {
  xcb_atom_t wmState = XCB_ATOM_NONE;
  xcb_atom_t wmChangeState = XCB_ATOM_NONE;
  xcb_atom_t utf8String = XCB_ATOM_NONE;
  xcb_atom_t netSupportingWmCheck = XCB_ATOM_NONE;
  xcb_atom_t netClientListStacking = XCB_ATOM_NONE;
  xcb_atom_t netActiveWindow = XCB_ATOM_NONE;
  xcb_atom_t netWmName = XCB_ATOM_NONE;
  xcb_atom_t netWmPid = XCB_ATOM_NONE;
  xcb_atom_t netWmState = XCB_ATOM_NONE;
  xcb_atom_t netWmStateHidden = XCB_ATOM_NONE;
  xcb_atom_t netWmStateAbove = XCB_ATOM_NONE;
  xcb_atom_t netFrameExtents = XCB_ATOM_NONE;
  xcb_atom_t netWmWindowType = XCB_ATOM_NONE;
  xcb_atom_t typeNormal = XCB_ATOM_NONE;
  // Window types that never show a game, in no particular order.
  static constexpr int kOtherTypeCount = 13;
  xcb_atom_t otherTypes[kOtherTypeCount] = {};
  xcb_atom_t resourceManager = XCB_ATOM_NONE;

  void Intern(xcb_connection_t* c);
};

}  // namespace vz::x11
