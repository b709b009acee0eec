#pragma once

#include <initializer_list>
#include <memory>

#include "bench/peers/Measure.h"
#include "platform/Desktop.h"
#include "tests/support/XServer.h"

namespace vz::peers {

// A private X server with our X11 desktop opened on it and made the active
// desktop for as long as this lives; windows shown on the server must go
// before it does. One thread at a time.
class PrivateDesktop {
 public:
  // nullptr when the server or the desktop did not come up; the rows that
  // needed them are then added to `report` pending, with the reason.
  static std::unique_ptr<PrivateDesktop> Open(const test::XServer::Options& options, Report& report,
                                              std::initializer_list<Row> pending);
  ~PrivateDesktop();
  PrivateDesktop(const PrivateDesktop&) = delete;
  PrivateDesktop& operator=(const PrivateDesktop&) = delete;

  test::XServer& Server() const { return *server_; }

 private:
  PrivateDesktop() = default;

  std::unique_ptr<test::XServer> server_;
  std::unique_ptr<Desktop> desktop_;
};

}  // namespace vz::peers
