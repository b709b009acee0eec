#pragma once

#include <cstdlib>
#include <memory>

#include <xcb/xcb.h>

namespace vz::x11 {

// XCB hands out replies and errors as malloc'ed blocks the caller frees.
struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
template <typename T>
using XcbPtr = std::unique_ptr<T, FreeDeleter>;

struct ConnectionDeleter {
  void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};
using ConnectionPtr = std::unique_ptr<xcb_connection_t, ConnectionDeleter>;

}  // namespace vz::x11
