#include "platform/x11/SharedMemorySegment.h"

#include <atomic>

#include <sys/ipc.h>
#include <sys/shm.h>

#include "platform/x11/XcbPointers.h"

namespace vz::x11 {

std::unique_ptr<SharedMemorySegment> SharedMemorySegment::Create(xcb_connection_t* c, size_t bytes) {
  if (bytes == 0) return nullptr;
  const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (id < 0) return nullptr;
  void* addr = shmat(id, nullptr, 0);
  if (addr == reinterpret_cast<void*>(-1)) {
    shmctl(id, IPC_RMID, nullptr);
    return nullptr;
  }
  const xcb_shm_seg_t seg = xcb_generate_id(c);
  XcbPtr<xcb_generic_error_t> error(xcb_request_check(c, xcb_shm_attach_checked(c, seg, static_cast<uint32_t>(id), 0)));
  // Both sides hold the segment now (or the server never will): the kernel
  // frees it when the last one lets go.
  shmctl(id, IPC_RMID, nullptr);
  if (error) {
    shmdt(addr);
    return nullptr;
  }
  std::shared_ptr<uint8_t> memory(static_cast<uint8_t*>(addr), [](uint8_t* p) { shmdt(p); });
  return std::unique_ptr<SharedMemorySegment>(new SharedMemorySegment(c, std::move(memory), bytes, seg));
}

bool SharedMemorySegment::Lent() const {
  if (memory_.use_count() > 1) return true;
  // The last borrower may have let go on another thread: what it read of
  // the pixels comes before anything the server writes next.
  std::atomic_thread_fence(std::memory_order_acquire);
  return false;
}

SharedMemorySegment::~SharedMemorySegment() {
  xcb_shm_detach(c_, seg_);
  xcb_flush(c_);
}

}  // namespace vz::x11
