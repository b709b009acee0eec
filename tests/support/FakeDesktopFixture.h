#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/FakeDesktop.h"

namespace vz::test {

// Installs a FakeDesktop as ActiveDesktop() for the length of one test.
class FakeDesktopFixture : public ::testing::Test {
 protected:
  explicit FakeDesktopFixture(Size screen = {1920, 1080}) : desktop(screen) { SetActiveDesktop(&desktop); }
  ~FakeDesktopFixture() override { SetActiveDesktop(nullptr); }

  FakeDesktop desktop;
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

}  // namespace vz::test
