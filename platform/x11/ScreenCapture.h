#pragma once

#include <memory>

#include <xcb/xcb.h>

#include "platform/Bitmap.h"
#include "platform/Geometry.h"
#include "platform/x11/PixelFormat.h"
#include "platform/x11/SharedMemorySegment.h"

namespace vz::x11 {

// Copies rectangles of the root window into Bitmaps: through MIT-SHM when
// the server offers it and it works, else through a plain GetImage.
// Borrows the connection, which must outlive it. Not thread-safe.
// Failure: the parts of a rectangle that lie off the screen read black; a
// request the server refuses leaves black where it should have drawn. Never
// a crash or an exit.
class ScreenCapture {
 public:
  ScreenCapture(xcb_connection_t* c, xcb_window_t root, const PixelFormat& format,
                bool allowSharedMemory);

  // `screen` is the root window's current size.
  Bitmap Capture(const Rect& r, Size screen);
  // Whether the next capture will try shared memory.
  bool UsesSharedMemory() const { return shmAvailable_; }

 private:
  bool CaptureShared(const Rect& part, Bitmap& out, int dx, int dy);
  bool CapturePlain(const Rect& part, Bitmap& out, int dx, int dy);

  xcb_connection_t* c_;
  xcb_window_t root_;
  PixelFormat format_;
  bool shmAvailable_;
  std::unique_ptr<SharedMemorySegment> segment_;
};

}  // namespace vz::x11
