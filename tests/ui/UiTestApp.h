#pragma once

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "image/PictureFile.h"
#include "platform/Bitmap.h"
#include "tests/support/TempDir.h"

namespace vz::test {

// The one QApplication of the test program, off screen: widget tests need
// no display. Created on first use and kept until the program ends.
inline QApplication& UiApp() {
  static int argc = 1;
  static char name[] = "ui_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return new QApplication(argc, argv);
  }();
  return *app;
}

// Replacement pictures for the duration of a test: VEXLE_ZINDY_RES names a
// private folder, and Put() drops numbered pictures into it.
class PictureOverrides {
 public:
  PictureOverrides() { setenv("VEXLE_ZINDY_RES", dir_.Path().c_str(), 1); }
  ~PictureOverrides() { unsetenv("VEXLE_ZINDY_RES"); }
  PictureOverrides(const PictureOverrides&) = delete;
  PictureOverrides& operator=(const PictureOverrides&) = delete;

  void Put(int id, const Bitmap& picture) {
    ASSERT_TRUE(WritePictureFile(dir_ / (std::to_string(id) + ".bmp"), picture).Ok());
  }

 private:
  TempDir dir_;
};

inline Bitmap Solid(int w, int h, Colour c) {
  Bitmap b(w, h);
  b.Fill(c);
  return b;
}

}  // namespace vz::test
