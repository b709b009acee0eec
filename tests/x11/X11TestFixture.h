/*
 * Gives X tests a server of their own and a desktop connected to it, plus helpers to open windows
 * and read their stacking. A derived fixture calls Start() from SetUp(), and this must come before
 * Show() or ZOrderOf(), which use the pointers it fills.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/x11/X11Desktop.h"
#include "tests/support/TestWindow.h"
#include "tests/support/XServer.h"

namespace vz::test {

// A private X server (with or without openbox) and an X11Desktop on it.
class X11DesktopTest : public ::testing::Test {
 protected:
  void Start(bool windowManager, bool sharedMemory = true, Size screen = {1280, 1024}) {
    std::string error;
    XServer::Options options;
    options.windowManager = windowManager;
    options.width = screen.width;
    options.height = screen.height;
    server_ = XServer::Start(options, &error);
    // A fatal failure during SetUp() makes GoogleTest skip the test body, so tests use both
    // pointers without checking them.
    ASSERT_TRUE(server_) << error;
    X11DesktopOptions desktopOptions;
    desktopOptions.sharedMemoryCapture = sharedMemory;
    StatusOr<std::unique_ptr<X11Desktop>> opened = X11Desktop::Open(server_->Display().c_str(), desktopOptions);
    ASSERT_TRUE(opened.Ok()) << opened.Message();
    desktop_ = std::move(opened).Value();
  }

  std::unique_ptr<TestWindow> Show(const std::string& title, Rect rect, Colour colour = MakeColour(0x20, 0x40, 0x80),
                                   uint32_t eventMask = 0) {
    TestWindowSpec spec;
    spec.title = title;
    spec.resClass = title + "Class";
    spec.rect = rect;
    spec.colour = colour;
    spec.eventMask = eventMask;
    auto w = std::make_unique<TestWindow>(*server_, spec);
    // EXPECT, since ASSERT cannot be used in a function that returns a value; the caller gets the
    // window even when it did not appear.
    EXPECT_TRUE(w->Shown()) << title;
    return w;
  }

  // The given windows in the order TopLevelWindows() lists them.
  std::vector<WindowId> ZOrderOf(const std::vector<WindowId>& ours) {
    std::vector<WindowId> out;
    for (WindowId w : desktop_->TopLevelWindows()) {
      // The order comes from the desktop's list, not from `ours`; a window missing from that list
      // is left out.
      if (std::find(ours.begin(), ours.end(), w) != ours.end()) out.push_back(w);
    }
    return out;
  }

  // Members are destroyed in reverse order, so the desktop goes before the server it is connected
  // to.
  std::unique_ptr<XServer> server_;
  std::unique_ptr<X11Desktop> desktop_;
};

}  // namespace vz::test
