#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include <xcb/shm.h>
#include <xcb/xcb.h>

namespace vz::x11 {

// A System V shared-memory block attached both to this process and to the
// X server (MIT-SHM), so GetImage can write pixels straight into our memory.
// Owns the server attachment and releases it on destruction. The mapping is
// shared: Bitmaps over Memory() keep it after the segment has gone (the
// server then no longer writes into it), and it is unmapped when the last
// holder lets go, on whatever thread that is. The kernel segment is marked
// for removal as soon as the server has attached, so it cannot leak past
// the process. Not thread-safe, apart from the holders of Memory(). Failure: Create() returns nullptr (no extension, a remote
// server that cannot see our memory, out of memory).
class SharedMemorySegment {
 public:
  static std::unique_ptr<SharedMemorySegment> Create(xcb_connection_t* c, size_t bytes);
  ~SharedMemorySegment();
  SharedMemorySegment(const SharedMemorySegment&) = delete;
  SharedMemorySegment& operator=(const SharedMemorySegment&) = delete;

  xcb_shm_seg_t Segment() const { return seg_; }
  const uint8_t* Data() const { return memory_.get(); }
  uint8_t* Data() { return memory_.get(); }
  size_t Size() const { return size_; }
  // A share of the mapping, for a Bitmap over it.
  const std::shared_ptr<uint8_t>& Memory() const { return memory_; }
  // Whether anything besides this segment still holds the mapping: a
  // picture over it is alive, so the server must not write there.
  bool Lent() const;

 private:
  SharedMemorySegment(xcb_connection_t* c, std::shared_ptr<uint8_t> memory, size_t size, xcb_shm_seg_t seg)
      : c_(c), memory_(std::move(memory)), size_(size), seg_(seg) {}

  xcb_connection_t* c_;
  std::shared_ptr<uint8_t> memory_;
  size_t size_;
  xcb_shm_seg_t seg_;
};

}  // namespace vz::x11
