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

  // A copy asked of the server and not read yet: hand it to Collect or
  // Drop exactly once.
  struct Pending {
    Rect r;
    Size screen;
    bool sent = false;  // a shared-memory request is on its way
    xcb_shm_get_image_cookie_t cookie{};
  };

  // `screen` is the root window's current size.
  Bitmap Capture(const Rect& r, Size screen);
  // Sends the shared-memory request for `r` without waiting for it, so it
  // can travel with other requests; sends nothing without shared memory.
  Pending Request(const Rect& r, Size screen);
  // The picture Request asked for (taken by a plain GetImage when nothing
  // was sent or the server refused).
  Bitmap Collect(Pending& p);
  // Forgets a Request whose picture is not wanted, without waiting.
  void Drop(Pending& p);
  // Whether the next capture will try shared memory.
  bool UsesSharedMemory() const { return shmAvailable_; }

 private:
  // The on-screen part of `r`: GetImage fails as a whole on a rectangle that
  // leaves the root window.
  static Rect OnScreen(const Rect& r, Size screen);
  bool CollectShared(Pending& p, const Rect& part, Bitmap& out, int dx, int dy);
  bool CapturePlain(const Rect& part, Bitmap& out, int dx, int dy);

  xcb_connection_t* c_;
  xcb_window_t root_;
  PixelFormat format_;
  bool shmAvailable_;
  std::unique_ptr<SharedMemorySegment> segment_;
};

}  // namespace vz::x11
