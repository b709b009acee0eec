#pragma once

#include <cstdint>
#include <string>

namespace vz::peers {

// What this process has said to X servers so far: the requests XCB sent and
// the times it blocked waiting for a server's answer (a wait that collects
// several pipelined replies counts once). Counted by standing in front of
// libxcb's one request-sending entry point and of its poll(), so every
// connection and every caller is counted the same way. One thread at a
// time, like the measurements.
struct ServerTraffic {
  uint64_t requests = 0;
  uint64_t waits = 0;
};
ServerTraffic TrafficSoFar();

// "W waits, R requests" per call: the traffic since `before` over `calls`
// calls.
std::string TrafficPerCall(const ServerTraffic& before, int calls);

}  // namespace vz::peers
