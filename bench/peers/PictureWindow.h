#pragma once

#include <memory>
#include <string>

#include <xcb/xcb.h>

#include "platform/Bitmap.h"
#include "platform/Geometry.h"
#include "tests/support/TestWindow.h"
#include "tests/support/XServer.h"

namespace vz::peers {

// A top-level window on a private X server whose background is a given
// picture, so every capture of it returns that picture's pixels, as a real
// game window would. Owns its window and pixmap; one thread at a time.
class PictureWindow {
 public:
  // nullptr when the picture is empty or the window did not come up.
  // `title` and `resClass` set WM_NAME and the WM_CLASS class.
  static std::unique_ptr<PictureWindow> Show(test::XServer& server, const Bitmap& picture, Point at,
                                             const std::string& title, const std::string& resClass);
  // Use Show(); an instance made otherwise owns nothing.
  PictureWindow() = default;
  ~PictureWindow();
  PictureWindow(const PictureWindow&) = delete;
  PictureWindow& operator=(const PictureWindow&) = delete;

  xcb_window_t Id() const { return window_->Id(); }

 private:
  test::XServer* server_ = nullptr;
  std::unique_ptr<test::TestWindow> window_;
  xcb_pixmap_t pixmap_ = XCB_PIXMAP_NONE;
};

}  // namespace vz::peers
