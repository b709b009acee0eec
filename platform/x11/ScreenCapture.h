#pragma once

#include <memory>
#include <vector>

#include <xcb/xcb.h>

#include "platform/Bitmap.h"
#include "platform/Geometry.h"
#include "platform/x11/PixelFormat.h"
#include "platform/x11/SharedMemorySegment.h"

namespace vz::x11 {

// Copies rectangles of the root window into Bitmaps: through MIT-SHM when
// the server offers it and it works, else through a plain GetImage.
// With shared memory in the Bitmap's own pixel layout the server writes a
// large picture straight into the Bitmap handed out, its unused bytes as the
// frame buffer holds them: its pixels live in one
// of the capture's segments, which is taken again only once the Bitmap over
// it has gone. Such a Bitmap may outlive the capture and its connection.
// Borrows the connection, which must outlive it. Not thread-safe.
// Failure: the parts of a rectangle that lie off the screen read black; a
// request the server refuses leaves black where it should have drawn. Never
// a crash or an exit.
class ScreenCapture {
 public:
  ScreenCapture(xcb_connection_t* c, xcb_window_t root, const PixelFormat& format, bool allowSharedMemory);

  // A copy asked of the server and not read yet: hand it to Collect or
  // Drop exactly once.
  struct Pending {
    Rect r;
    Size screen;
    bool sent = false;  // a shared-memory request is on its way
    xcb_shm_get_image_cookie_t cookie{};
    // The segment the server writes into, held so that no other capture
    // takes it meanwhile.
    std::shared_ptr<uint8_t> memory;
    size_t memorySize = 0;
    bool inPlace = false;  // the segment becomes the picture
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
  // A segment of at least `bytes` that no Bitmap holds; nullptr when none
  // can be made.
  SharedMemorySegment* FreeSegment(size_t bytes);
  // The picture over the segment Request filled; empty when the server
  // refused.
  Bitmap CollectInPlace(Pending& p);
  bool CollectShared(Pending& p, const Rect& part, Bitmap& out, int dx, int dy);
  bool CapturePlain(const Rect& part, Bitmap& out, int dx, int dy);

  // Segments kept for the next captures: one for the picture a caller is
  // still holding while it asks for the next, one for that next, and one
  // for a second holder (a pass's picture beside a single snapshot).
  static constexpr size_t kKeptSegments = 3;
  // Smaller pictures are copied out of the segment: the copy costs little,
  // and one kept for long would otherwise hold a whole segment.
  static constexpr size_t kLendAtLeast = size_t{256} * 1024;

  xcb_connection_t* c_;
  xcb_window_t root_;
  PixelFormat format_;
  bool shmAvailable_;
  std::vector<std::unique_ptr<SharedMemorySegment>> segments_;  // oldest first
};

}  // namespace vz::x11
