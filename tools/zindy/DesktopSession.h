#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "platform/Desktop.h"
#include "platform/x11/X11Desktop.h"

namespace vz::cli {

// The X display opened and installed as ActiveDesktop() for one command;
// uninstalled and closed when the object goes. Ok() is false, with the
// reason already printed on stderr, when the display could not be opened.
class DesktopSession {
 public:
  explicit DesktopSession(const char* command) : desktop_(OpenOrReport(command)) {
    if (desktop_) SetActiveDesktop(desktop_.get());
  }
  ~DesktopSession() {
    if (desktop_) SetActiveDesktop(nullptr);
  }
  DesktopSession(const DesktopSession&) = delete;
  DesktopSession& operator=(const DesktopSession&) = delete;

  bool Ok() const { return desktop_ != nullptr; }
  Desktop& desktop() { return *desktop_; }

 private:
  static std::unique_ptr<Desktop> OpenOrReport(const char* command) {
    StatusOr<std::unique_ptr<Desktop>> opened = OpenX11Desktop(nullptr);
    if (!opened.Ok()) {
      std::fprintf(stderr, "zindy %s: cannot open the X display: %s\n", command,
                   opened.Message().empty() ? "unknown error" : opened.Message().c_str());
    }
    return std::move(opened).Value();
  }

  std::unique_ptr<Desktop> desktop_;
};

}  // namespace vz::cli
