#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <xcb/xcb.h>

#include "platform/x11/XcbPointers.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace vz::test {

// A private X server (Xvfb on a display number it picks itself), optionally
// with the openbox window manager, plus the test's own client connection.
// Everything it started, and everything started with Launch(), is stopped
// when it goes away. Never touches $DISPLAY. One thread at a time.
class XServer {
 public:
  struct Options {
    int width = 1280;
    int height = 1024;
    bool windowManager = false;
  };

  // nullptr, with the reason in *error, when the server or the manager did
  // not come up within a few seconds.
  static std::unique_ptr<XServer> Start(const Options& options, std::string* error);
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // ":N", for OpenX11Desktop and for programs started on this display.
  const std::string& Display() const { return display_; }
  xcb_connection_t* Connection() const { return conn_.get(); }
  xcb_window_t Root() const { return root_; }
  const std::filesystem::path& Folder() const { return dir_.Path(); }

  // Starts a program on this display with HOME in the server's folder.
  std::unique_ptr<ChildProcess> Launch(const std::vector<std::string>& argv, const std::string& logName = "");

  xcb_atom_t Atom(const char* name);
  // A round trip: every request sent before has been handled.
  void Sync();
  // The first event on the test's connection for which `match` holds,
  // waiting up to `timeoutMs`; other events are kept for later calls.
  // nullptr on timeout.
  x11::XcbPtr<xcb_generic_event_t> WaitForEvent(const std::function<bool(const xcb_generic_event_t&)>& match,
                                                int timeoutMs = 3000);

 private:
  XServer() = default;

  TempDir dir_;
  std::string display_;
  std::unique_ptr<ChildProcess> xvfb_;
  std::unique_ptr<ChildProcess> wm_;
  std::vector<std::unique_ptr<ChildProcess>> launched_;
  x11::ConnectionPtr conn_;
  xcb_window_t root_ = XCB_WINDOW_NONE;
  std::deque<x11::XcbPtr<xcb_generic_event_t>> pending_;
};

// Polls `condition` every few milliseconds until it holds or `timeoutMs`
// passes; returns its last value.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

}  // namespace vz::test
