#include "platform/x11/ScreenCapture.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <xcb/shm.h>

#include "platform/x11/XcbPointers.h"

namespace vz::x11 {

ScreenCapture::ScreenCapture(xcb_connection_t* c, xcb_window_t root, const PixelFormat& format, bool allowSharedMemory)
    : c_(c), root_(root), format_(format), shmAvailable_(false) {
  if (!allowSharedMemory) return;
  const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c_, &xcb_shm_id);
  if (ext == nullptr || !ext->present) return;
  XcbPtr<xcb_shm_query_version_reply_t> version(xcb_shm_query_version_reply(c_, xcb_shm_query_version(c_), nullptr));
  shmAvailable_ = version != nullptr;
}

Rect ScreenCapture::OnScreen(const Rect& r, Size screen) {
  return Rect{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, screen.width),
              std::min(r.bottom, screen.height)};
}

Bitmap ScreenCapture::Capture(const Rect& r, Size screen) {
  Pending p = Request(r, screen);
  return Collect(p);
}

SharedMemorySegment* ScreenCapture::FreeSegment(size_t bytes) {
  SharedMemorySegment* best = nullptr;
  for (const auto& segment : segments_) {
    if (segment->Size() >= bytes && (!best || segment->Size() < best->Size()) && !segment->Lent()) {
      best = segment.get();
    }
  }
  if (best) return best;
  // Some room to grow, so a window a few pixels larger does not make a new
  // segment every time.
  constexpr size_t kGrain = size_t{64} * 1024;
  auto made = SharedMemorySegment::Create(c_, (bytes + bytes / 16 + kGrain - 1) / kGrain * kGrain);
  if (!made) {
    // A server that cannot attach our memory (say, over the network) never
    // will: stop trying. One that did before has run into a limit for now.
    if (segments_.empty()) shmAvailable_ = false;
    return nullptr;
  }
  // The new segment takes the place of a free one that was too small, or
  // when all are lent and there is no room, of the oldest: its pictures keep
  // their memory, the server just stops writing there.
  auto replaced = std::find_if(segments_.begin(), segments_.end(), [](const auto& s) { return !s->Lent(); });
  if (replaced == segments_.end() && segments_.size() >= kKeptSegments) replaced = segments_.begin();
  if (replaced != segments_.end()) segments_.erase(replaced);
  segments_.push_back(std::move(made));
  return segments_.back().get();
}

ScreenCapture::Pending ScreenCapture::Request(const Rect& r, Size screen) {
  Pending p;
  p.r = r;
  p.screen = screen;
  const Rect part = OnScreen(r, screen);
  if (!shmAvailable_ || r.IsEmpty() || part.IsEmpty()) return p;
  const size_t stride = format_.Stride(part.Width());
  SharedMemorySegment* segment = FreeSegment(stride * static_cast<size_t>(part.Height()));
  if (segment == nullptr) return p;
  p.memory = segment->Memory();
  p.memorySize = segment->Size();
  p.inPlace = part == r && format_.IsBgrx() && stride == static_cast<size_t>(part.Width()) * Bitmap::kBytesPerPixel &&
              stride * static_cast<size_t>(part.Height()) >= kLendAtLeast;
  p.cookie = xcb_shm_get_image(c_, root_, static_cast<int16_t>(part.left), static_cast<int16_t>(part.top),
                               static_cast<uint16_t>(part.Width()), static_cast<uint16_t>(part.Height()), ~0u,
                               XCB_IMAGE_FORMAT_Z_PIXMAP, segment->Segment(), 0);
  p.sent = true;
  return p;
}

void ScreenCapture::Drop(Pending& p) {
  if (p.sent) xcb_discard_reply(c_, p.cookie.sequence);
  p.sent = false;
  // The server may still write into the segment; it is taken again only by
  // a later request, which the server handles after this one.
  p.memory.reset();
}

Bitmap ScreenCapture::Collect(Pending& p) {
  const Rect& r = p.r;
  if (r.IsEmpty()) {
    Drop(p);
    return Bitmap();
  }
  if (p.sent && p.inPlace) {
    if (Bitmap b = CollectInPlace(p); !b.IsEmpty()) return b;
  }
  const Rect part = OnScreen(r, p.screen);
  // A rectangle wholly on screen has every pixel written by the copy, so
  // clearing it first would only cost a pass over the picture.
  Bitmap out = part == r ? Bitmap::WithoutClearing(r.Width(), r.Height()) : Bitmap(r.Width(), r.Height());
  if (out.IsEmpty() || part.IsEmpty()) {
    Drop(p);
    return out;
  }
  const int dx = part.left - r.left;
  const int dy = part.top - r.top;

  if (p.sent && CollectShared(p, part, out, dx, dy)) return out;
  Drop(p);
  if (!CapturePlain(part, out, dx, dy) && part == r) {
    // Whatever the failed copy left unwritten must not leak stale memory.
    out.Fill(0);
  }
  return out;
}

Bitmap ScreenCapture::CollectInPlace(Pending& p) {
  p.sent = false;
  xcb_generic_error_t* raw = nullptr;
  XcbPtr<xcb_shm_get_image_reply_t> reply(xcb_shm_get_image_reply(c_, p.cookie, &raw));
  XcbPtr<xcb_generic_error_t> error(raw);
  std::shared_ptr<uint8_t> memory = std::move(p.memory);
  const size_t pixels = static_cast<size_t>(p.r.Width()) * p.r.Height();
  if (!reply || reply->size < pixels * Bitmap::kBytesPerPixel || p.memorySize < pixels * Bitmap::kBytesPerPixel) {
    return Bitmap();
  }
  // The unused bytes are left as the server wrote them: reading them here
  // would cost a pass over the whole picture, most of which a reading never
  // looks at.
  return Bitmap::Over(p.r.Width(), p.r.Height(), p.r.Width() * Bitmap::kBytesPerPixel, std::move(memory));
}

bool ScreenCapture::CollectShared(Pending& p, const Rect& part, Bitmap& out, int dx, int dy) {
  p.sent = false;
  xcb_generic_error_t* raw = nullptr;
  XcbPtr<xcb_shm_get_image_reply_t> reply(xcb_shm_get_image_reply(c_, p.cookie, &raw));
  XcbPtr<xcb_generic_error_t> error(raw);
  const std::shared_ptr<uint8_t> memory = std::move(p.memory);
  if (!reply || !memory) return false;
  return CopyToBitmap(format_, memory.get(), std::min<size_t>(reply->size, p.memorySize), part.Width(), part.Height(),
                      out, dx, dy);
}

bool ScreenCapture::CapturePlain(const Rect& part, Bitmap& out, int dx, int dy) {
  // Strips of at most kStripBytes, all requested before the first reply is
  // read: XCB allocates every reply afresh, and one multi-megabyte reply
  // costs a page fault per 4 KiB, far more than the extra round trips.
  constexpr size_t kStripBytes = size_t{64} * 1024;
  const size_t stride = format_.Stride(part.Width());
  const int rowsPerStrip = static_cast<int>(std::max<size_t>(1, kStripBytes / stride));
  std::vector<std::pair<int, xcb_get_image_cookie_t>> strips;
  for (int y = part.top; y < part.bottom; y += rowsPerStrip) {
    const int rows = std::min(rowsPerStrip, part.bottom - y);
    strips.emplace_back(
        y, xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, static_cast<int16_t>(part.left), static_cast<int16_t>(y),
                         static_cast<uint16_t>(part.Width()), static_cast<uint16_t>(rows), ~0u));
  }
  bool ok = true;
  for (const auto& [y, cookie] : strips) {
    // Every reply is read, even after a failure, so none is left queued.
    xcb_generic_error_t* raw = nullptr;
    XcbPtr<xcb_get_image_reply_t> reply(xcb_get_image_reply(c_, cookie, &raw));
    XcbPtr<xcb_generic_error_t> error(raw);
    if (!reply) {
      ok = false;
      continue;
    }
    const int rows = std::min(rowsPerStrip, part.bottom - y);
    const int length = xcb_get_image_data_length(reply.get());
    ok &= CopyToBitmap(format_, xcb_get_image_data(reply.get()), length > 0 ? static_cast<size_t>(length) : 0,
                       part.Width(), rows, out, dx, dy + (y - part.top));
  }
  return ok;
}

}  // namespace vz::x11
