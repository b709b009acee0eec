#include "bench/peers/PrivateDesktop.h"

#include <string>
#include <utility>

#include "platform/x11/X11Desktop.h"

namespace vz::peers {

std::unique_ptr<PrivateDesktop> PrivateDesktop::Open(const test::XServer::Options& options, Report& report,
                                                     std::initializer_list<Row> pending) {
  std::unique_ptr<PrivateDesktop> self(new PrivateDesktop());
  std::string error;
  self->server_ = test::XServer::Start(options, &error);
  if (self->server_) {
    auto opened = OpenX11Desktop(self->server_->Display().c_str());
    error = opened.Message();
    self->desktop_ = std::move(opened).Value();
  }
  if (!self->desktop_) {
    for (Row row : pending) {
      row.note = "no private X server: " + error;
      report.Add(std::move(row));
    }
    return nullptr;
  }
  SetActiveDesktop(self->desktop_.get());
  return self;
}

PrivateDesktop::~PrivateDesktop() {
  if (desktop_) SetActiveDesktop(nullptr);
}

}  // namespace vz::peers
