// Every XCB request funnels through xcb_send_request_with_fds64, and every
// blocking wait for the server through poll() with no time limit on reading
// alone; this program's definitions of both count and hand on to the real
// ones.
#include "bench/peers/ServerTraffic.h"

#include <dlfcn.h>
#include <poll.h>
#include <sys/uio.h>

#include <cstdio>

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

namespace vz::peers {
namespace {
ServerTraffic g_traffic;
}

ServerTraffic TrafficSoFar() { return g_traffic; }

std::string TrafficPerCall(const ServerTraffic& before, int calls) {
  const ServerTraffic now = TrafficSoFar();
  const double n = calls > 0 ? calls : 1;
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.3g waits, %.3g requests", static_cast<double>(now.waits - before.waits) / n,
                static_cast<double>(now.requests - before.requests) / n);
  return buf;
}

}  // namespace vz::peers

extern "C" {

uint64_t xcb_send_request_with_fds64(xcb_connection_t* c, int flags, struct iovec* vector,
                                     const xcb_protocol_request_t* request, unsigned int numFds, int* fds) {
  using Send = uint64_t (*)(xcb_connection_t*, int, struct iovec*, const xcb_protocol_request_t*, unsigned int, int*);
  static const auto real = reinterpret_cast<Send>(dlsym(RTLD_NEXT, "xcb_send_request_with_fds64"));
  ++vz::peers::g_traffic.requests;
  return real(c, flags, vector, request, numFds, fds);
}

int poll(struct pollfd* fds, nfds_t count, int timeout) {
  using Poll = int (*)(struct pollfd*, nfds_t, int);
  static const auto real = reinterpret_cast<Poll>(dlsym(RTLD_NEXT, "poll"));
  // XCB polls without a time limit for two reasons: to write (POLLOUT asked,
  // while also reading what arrives) and to wait for an answer (POLLIN
  // alone). Only the second is a wait on the server.
  if (timeout < 0 && count == 1 && fds[0].events == POLLIN) ++vz::peers::g_traffic.waits;
  return real(fds, count, timeout);
}

}  // extern "C"
