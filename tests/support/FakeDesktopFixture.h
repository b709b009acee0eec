#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "image/Toolkit.h"
#include "platform/BrowserClass.h"
#include "platform/FakeDesktop.h"

namespace vz::test {

// Installs a FakeDesktop as ActiveDesktop() for the length of one test.
class FakeDesktopFixture : public ::testing::Test {
 protected:
  explicit FakeDesktopFixture(Size screen = {1920, 1080}) : desktop(screen) { SetActiveDesktop(&desktop); }
  ~FakeDesktopFixture() override { SetActiveDesktop(nullptr); }

  FakeDesktop desktop;
};

// A FakeDesktop that is ActiveDesktop() while it lives, for a fixture that
// derives from another fixture. It drops the window snapshot a capture left
// as it goes, so no later test reads this one's pictures.
class ActiveFakeDesktop : public FakeDesktop {
 public:
  explicit ActiveFakeDesktop(Size screen) : FakeDesktop(screen) { SetActiveDesktop(this); }
  ~ActiveFakeDesktop() override {
    WindowSnapshot() = Bitmap();
    SetActiveDesktop(nullptr);
  }
  ActiveFakeDesktop(const ActiveFakeDesktop&) = delete;
  ActiveFakeDesktop& operator=(const ActiveFakeDesktop&) = delete;
};

// A large browser window that qualifies as a game window.
inline FakeWindow BrowserWindow(Rect rect, std::string title = "Tulo Games - Chromium",
                                std::string className = "Chrome_WidgetWin_1") {
  FakeWindow w;
  w.rect = rect;
  w.title = std::move(title);
  w.className = std::move(className);
  return w;
}

// Gives `browser` a Chromium page child at `rect` (window coordinates).
// Only its rectangle counts: it is hidden, and what shows is the browser's
// own picture.
inline WindowId AddPageChild(FakeDesktop& desktop, WindowId browser, Rect rect) {
  FakeWindow page;
  page.className = std::string(kChromePageClass);
  page.rect = rect;
  page.visible = false;
  return desktop.AddChild(browser, std::move(page));
}

}  // namespace vz::test
