#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include <xcb/shm.h>
#include <xcb/xcb.h>

namespace vz::x11 {

// A System V shared-memory block attached both to this process and to the
// X server (MIT-SHM), so GetImage can write pixels straight into our memory.
// Owns the mapping and the server attachment and releases both on
// destruction; the kernel segment is marked for removal as soon as the
// server has attached, so it cannot leak past the process.
// Not thread-safe. Failure: Create() returns nullptr (no extension, a remote
// server that cannot see our memory, out of memory).
class SharedMemorySegment {
 public:
  static std::unique_ptr<SharedMemorySegment> Create(xcb_connection_t* c, size_t bytes);
  ~SharedMemorySegment();
  SharedMemorySegment(const SharedMemorySegment&) = delete;
  SharedMemorySegment& operator=(const SharedMemorySegment&) = delete;

  xcb_shm_seg_t Segment() const { return seg_; }
  const uint8_t* Data() const { return data_; }
  size_t Size() const { return size_; }

 private:
  SharedMemorySegment(xcb_connection_t* c, uint8_t* data, size_t size, xcb_shm_seg_t seg)
      : c_(c), data_(data), size_(size), seg_(seg) {}

  xcb_connection_t* c_;
  uint8_t* data_;
  size_t size_;
  xcb_shm_seg_t seg_;
};

}  // namespace vz::x11
