/*
 * Drives the desktop's synthetic mouse and key input on a private X server without a window
 * manager and checks what comes out at the other end. Input goes out through `desktop_`, while the
 * test's own connection in `server_` receives the window's events and changes the pointer mapping.
 * The two connections share no fixed order, so work that depends on the other side is waited for
 * or tried again. In the button and key calls a last argument of false presses and true releases;
 * a held button has to be released before the mapping can change.
 */
#include <cmath>

#include "tests/x11/X11TestFixture.h"

namespace vz::test {
namespace {

using x11::XcbPtr;

// Keysyms of Latin-1 characters equal their character codes, which is why the digit 0 is 0x30;
// Control lies in the separate range for function keys.
constexpr int kKeysymControlL = 0xffe3;
constexpr int kKeysym0 = 0x30;

class X11InputTest : public X11DesktopTest {
 protected:
  // With no manager there is no title bar or frame, so the rectangle given to Show() is where the
  // window's own pixels lie, and the click test can add window points straight to 200, 150.
  void SetUp() override { Start(/*windowManager=*/false); }

  // The normalised move input synthesis sends for a screen point.
  void MoveTo(int x, int y) {
    // 65535 stands for the last pixel, so the scale divides by the size minus one. On the default
    // screen, 1280 wide, x = 1279 gives 65535 and x = 1 gives 51.24, cut to 51. Scaled back, 51 is
    // pixel 0.995, so the cursor lands on 1 only if the way back does not just cut the fraction
    // off.
    const Size s = desktop_->ScreenSize();
    desktop_->SendMouseMoveNormalised(static_cast<int>(std::trunc(x * 65535.0 / (s.width - 1))),
                                      static_cast<int>(std::trunc(y * 65535.0 / (s.height - 1))));
  }

  // The top bit of the type marks an event another client sent with SendEvent; masking it off lets
  // both kinds match.
  XcbPtr<xcb_generic_event_t> NextOfType(uint8_t type) {
    return server_->WaitForEvent([type](const xcb_generic_event_t& e) { return (e.response_type & 0x7F) == type; });
  }

  // The unshifted keysym of a keycode, from the test's own connection.
  uint32_t KeysymOf(xcb_keycode_t code) {
    xcb_connection_t* c = server_->Connection();
    XcbPtr<xcb_get_keyboard_mapping_reply_t> r(
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, code, 1), nullptr));
    // 0 means no symbol and equals neither keysym the chord test expects, so a missing reply shows
    // up as a failed comparison.
    if (!r || xcb_get_keyboard_mapping_keysyms_length(r.get()) == 0) return 0;
    return xcb_get_keyboard_mapping_keysyms(r.get())[0];
  }

  // Sets the first three entries of the pointer mapping; the server wants
  // the whole map, as long as the pointer has buttons.
  void SetPointerMapping(std::vector<uint8_t> first) {
    xcb_connection_t* c = server_->Connection();
    XcbPtr<xcb_get_pointer_mapping_reply_t> current(
        xcb_get_pointer_mapping_reply(c, xcb_get_pointer_mapping(c), nullptr));
    // A failed ASSERT in this helper ends the helper alone; the calling test runs on with the
    // failure recorded.
    ASSERT_TRUE(current);
    const uint8_t* old = xcb_get_pointer_mapping_map(current.get());
    std::vector<uint8_t> map(old, old + xcb_get_pointer_mapping_map_length(current.get()));
    ASSERT_GE(map.size(), first.size());
    // Entries past the given ones keep their values: {3, 2, 1} over 1, 2, 3, 4, 5 gives 3, 2, 1,
    // 4, 5.
    std::copy(first.begin(), first.end(), map.begin());
    // The server answers Busy while a button is down. A release sent just
    // before on the desktop's own connection may not have been handled yet,
    // since the server serves its clients in no fixed order; ask again.
    uint8_t status = XCB_MAPPING_STATUS_BUSY;
    // Up to 200 tries with 10 ms between them give the release about two seconds. An answer other
    // than Busy ends the loop at once, and the check below tells success from a refusal or from
    // running out of tries.
    for (int attempt = 0; attempt < 200 && status == XCB_MAPPING_STATUS_BUSY; ++attempt) {
      if (attempt > 0) desktop_->SleepMs(10);
      XcbPtr<xcb_set_pointer_mapping_reply_t> r(xcb_set_pointer_mapping_reply(
          c, xcb_set_pointer_mapping(c, static_cast<uint8_t>(map.size()), map.data()), nullptr));
      ASSERT_TRUE(r);
      status = r->status;
    }
    ASSERT_EQ(status, XCB_MAPPING_STATUS_SUCCESS);
  }
};

TEST_F(X11InputTest, NormalisedMovesLandOnExactPixelsAtBothEdges) {
  const Size s = desktop_->ScreenSize();
  // Takes the edges and their neighbours, where an error of one pixel in the scaling, or a
  // division by the full size, would show.
  for (int x : {0, 1, 2, s.width / 2, s.width - 2, s.width - 1}) {
    for (int y : {0, 1, s.height - 2, s.height - 1}) {
      MoveTo(x, y);
      EXPECT_EQ(desktop_->CursorPos(), (Point{x, y}));
    }
  }
}

TEST_F(X11InputTest, ClicksArriveAtTheWindowPointWithTheRightButton) {
  auto w = Show("Target", {200, 150, 500, 350}, MakeColour(1, 2, 3),
                XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE);
  struct Case {
    MouseButton button;
    int xButton;
    Point at;  // in the window
  } cases[] = {
      {MouseButton::kLeft, 1, {37, 21}},
      {MouseButton::kRight, 3, {0, 0}},
      {MouseButton::kMiddle, 2, {299, 199}},
  };
  // The points are an inner pixel, the first and the last of the 300 by 200 window: {299, 199}
  // moves to 499, 349, while 500, 350 would already lie outside it.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.xButton);
    MoveTo(200 + k.at.x, 150 + k.at.y);
    desktop_->SendMouseButton(k.button, false);
    // Asked with no wait in between, so the press just sent must already count in the next answer.
    EXPECT_TRUE(desktop_->IsButtonHeld(k.button));
    desktop_->SendMouseButton(k.button, true);
    EXPECT_FALSE(desktop_->IsButtonHeld(k.button));

    auto press = NextOfType(XCB_BUTTON_PRESS);
    auto release = NextOfType(XCB_BUTTON_RELEASE);
    ASSERT_TRUE(press && release);
    const auto* p = reinterpret_cast<const xcb_button_press_event_t*>(press.get());
    EXPECT_EQ(p->event, w->Id());
    EXPECT_EQ(p->detail, k.xButton);
    EXPECT_EQ((Point{p->event_x, p->event_y}), k.at);
    EXPECT_EQ(reinterpret_cast<const xcb_button_release_event_t*>(release.get())->detail, k.xButton);
  }
}

TEST_F(X11InputTest, ControlZeroChordArrivesAsFourKeyEventsInOrder) {
  auto w =
      Show("Keys", {100, 100, 400, 300}, MakeColour(1, 2, 3), XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE);
  ASSERT_TRUE(desktop_->SetForegroundWindow(w->Id()));
  MoveTo(200, 200);

  desktop_->SendKey(kVkControl, false);
  desktop_->SendKey(kVk0, false);
  desktop_->SendKey(kVk0, true);
  desktop_->SendKey(kVkControl, true);
  desktop_->SendKey(0xE8, false);  // unmapped virtual key: nothing is sent

  // An X key event carries the modifiers as they were just before it. Control's own press
  // therefore shows no Control, and its release still does.
  struct Want {
    uint8_t type;
    uint32_t keysym;
    bool controlHeld;
  } want[] = {
      {XCB_KEY_PRESS, kKeysymControlL, false},
      {XCB_KEY_PRESS, kKeysym0, true},
      {XCB_KEY_RELEASE, kKeysym0, true},
      {XCB_KEY_RELEASE, kKeysymControlL, true},
  };
  for (const Want& k : want) {
    // Accepts presses and releases alike, so that a wrong order fails the comparison below instead
    // of being skipped over.
    auto e = server_->WaitForEvent([](const xcb_generic_event_t& e) {
      const uint8_t t = e.response_type & 0x7F;
      return t == XCB_KEY_PRESS || t == XCB_KEY_RELEASE;
    });
    ASSERT_TRUE(e);
    const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(e.get());
    EXPECT_EQ(e->response_type & 0x7F, k.type);
    EXPECT_EQ(KeysymOf(key->detail), k.keysym);
    EXPECT_EQ((key->state & XCB_MOD_MASK_CONTROL) != 0, k.controlHeld);
  }
  // The unmapped key went out last, so a press caused by it could only follow the four events
  // already taken.
  EXPECT_FALSE(server_->WaitForEvent(
      [](const xcb_generic_event_t& e) { return (e.response_type & 0x7F) == XCB_KEY_PRESS; }, 200));
}

TEST_F(X11InputTest, SwappedPointerMappingIsReportedAndHeldButtonsArePhysical) {
  EXPECT_FALSE(desktop_->ButtonsSwapped());

  SetPointerMapping({3, 2, 1});
  EXPECT_TRUE(desktop_->ButtonsSwapped());

  // The physical left button now acts as logical button 3.
  desktop_->SendMouseButton(MouseButton::kLeft, false);
  EXPECT_TRUE(desktop_->IsButtonHeld(MouseButton::kLeft));
  EXPECT_FALSE(desktop_->IsButtonHeld(MouseButton::kRight));
  xcb_connection_t* c = server_->Connection();
  XcbPtr<xcb_query_pointer_reply_t> q(xcb_query_pointer_reply(c, xcb_query_pointer(c, server_->Root()), nullptr));
  ASSERT_TRUE(q);
  // The server's mask speaks of logical buttons and so shows button 3, while IsButtonHeld() above
  // has to name the physical left one. The two agree only after going through the mapping.
  EXPECT_EQ(q->mask & (XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_3), XCB_BUTTON_MASK_3);
  desktop_->SendMouseButton(MouseButton::kLeft, true);
  EXPECT_FALSE(desktop_->IsButtonHeld(MouseButton::kLeft));

  SetPointerMapping({1, 2, 3});
  EXPECT_FALSE(desktop_->ButtonsSwapped());
}

TEST_F(X11InputTest, UserButtonIsThePhysicalButtonTheSwapSettingNames) {
  struct Case {
    const char* name;
    std::vector<uint8_t> mapping;
    MouseButton pressed;  // physical
    bool primaryHeld;
    bool secondaryHeld;
  };
  const Case cases[] = {
      {"plain, left held", {1, 2, 3}, MouseButton::kLeft, true, false},
      {"plain, right held", {1, 2, 3}, MouseButton::kRight, false, true},
      {"swapped, left held", {3, 2, 1}, MouseButton::kLeft, false, true},
      {"swapped, right held", {3, 2, 1}, MouseButton::kRight, true, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SetPointerMapping(k.mapping);
    EXPECT_FALSE(desktop_->IsUserButtonHeld(false));
    EXPECT_FALSE(desktop_->IsUserButtonHeld(true));
    desktop_->SendMouseButton(k.pressed, false);
    EXPECT_EQ(desktop_->IsUserButtonHeld(false), k.primaryHeld);
    EXPECT_EQ(desktop_->IsUserButtonHeld(true), k.secondaryHeld);
    // The one question answers as the two it stands for.
    for (bool secondary : {false, true}) {
      // The right button is meant when exactly one of the two holds: the secondary button is asked
      // for, or the buttons are swapped. With {3, 2, 1} and the left button pressed, secondary =
      // false asks for the right button and gets false; secondary = true asks for the left and
      // gets true.
      const bool askRight = secondary != desktop_->ButtonsSwapped();
      EXPECT_EQ(desktop_->IsUserButtonHeld(secondary),
                desktop_->IsButtonHeld(askRight ? MouseButton::kRight : MouseButton::kLeft));
    }
    desktop_->SendMouseButton(k.pressed, true);
  }
  SetPointerMapping({1, 2, 3});
}

TEST_F(X11InputTest, TickCountAdvancesWithSleeps) {
  const uint32_t before = desktop_->TickCount();
  desktop_->SleepMs(30);
  // Unsigned subtraction gives the right span even if the counter wraps between the two readings.
  // The upper bound is wide so that a busy machine does not fail the test.
  const uint32_t elapsed = desktop_->TickCount() - before;
  EXPECT_GE(elapsed, 30u);
  EXPECT_LT(elapsed, 2000u);
}

}  // namespace
}  // namespace vz::test
