/*
 * Brings up a private X server with an optional window manager and gives tests a client connection
 * to it. Start runs in a fixed order: Xvfb reports its display number through a pipe, the
 * connection is made to that display, then openbox is started and probed until it really manages
 * windows. When a step fails, Start returns nullptr and the destructor of the half-built object
 * stops what was already running. Events that WaitForEvent reads but does not match go to
 * pending_, which later calls search first.
 */
#include "tests/support/XServer.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace vz::test {

using x11::XcbPtr;

namespace {

// Reads the display number Xvfb writes to the -displayfd pipe.
std::string ReadDisplayNumber(int fd, int timeoutMs) {
  // The number may arrive in pieces, so text is gathered up to the newline: "9" and then "9\n"
  // give "99". End of file, a read error and the deadline all give an empty string.
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (text.find('\n') == std::string::npos) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return "";
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return "";
    char buf[32];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return "";
    text.append(buf, static_cast<size_t>(n));
  }
  return text.substr(0, text.find('\n'));
}

}  // namespace

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!condition()) {
    // One last look after the deadline, so a condition that came true during the final sleep still
    // counts.
    if (std::chrono::steady_clock::now() >= deadline) return condition();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

std::unique_ptr<XServer> XServer::Start(const Options& options, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<XServer> {
    if (error != nullptr) *error = why;
    return nullptr;
  };
  std::unique_ptr<XServer> s(new XServer());

  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return fail("pipe failed");
  const std::string screen = std::to_string(options.width) + "x" + std::to_string(options.height) + "x24";
  s->xvfb_ = ChildProcess::Start(
      {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp", "-noreset"}, {},
      s->Folder() / "xvfb.log", fds[1]);
  // This end must be closed before the read below: while the parent holds it open, a server that
  // died would not show as end of file, and the read would wait out the full 15 seconds.
  close(fds[1]);
  const std::string number = s->xvfb_ ? ReadDisplayNumber(fds[0], 15000) : "";
  close(fds[0]);
  if (number.empty()) {
    return fail("Xvfb did not start (see " + (s->Folder() / "xvfb.log").string() + ")");
  }
  s->display_ = ":" + number;

  int screenNumber = 0;
  s->conn_.reset(xcb_connect(s->display_.c_str(), &screenNumber));
  // xcb_connect returns a connection object even when it fails, so the error has to be asked for.
  if (xcb_connection_has_error(s->conn_.get())) return fail("cannot connect to " + s->display_);
  s->root_ = xcb_setup_roots_iterator(xcb_get_setup(s->conn_.get())).data->root;

  if (options.windowManager) {
    s->wm_ = ChildProcess::Start(
        {"openbox", "--sm-disable"},
        {"DISPLAY=" + s->display_, "HOME=" + s->Folder().string(),
         "XDG_CONFIG_HOME=" + (s->Folder() / "config").string(), "XDG_CACHE_HOME=" + (s->Folder() / "cache").string()},
        s->Folder() / "openbox.log");
    if (!s->wm_) return fail("cannot start openbox");
    // openbox names its check window before it handles map requests, and
    // a window mapped in between is never managed: it is ready once a probe
    // window gets WM_STATE.
    xcb_connection_t* c = s->Connection();
    const xcb_atom_t wmState = s->Atom("WM_STATE");
    auto probeManaged = [&]() {
      // Each round maps a new window, because one that was mapped too early stays unmanaged
      // however long the wait.
      const xcb_window_t probe = xcb_generate_id(c);
      xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, s->root_, 0, 0, 16, 16, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                        XCB_COPY_FROM_PARENT, 0, nullptr);
      xcb_map_window(c, probe);
      const bool managed = WaitUntil(
          [&] {
            XcbPtr<xcb_get_property_reply_t> r(
                xcb_get_property_reply(c, xcb_get_property(c, 0, probe, wmState, wmState, 0, 1), nullptr));
            return r && xcb_get_property_value_length(r.get()) > 0;
          },
          300);
      xcb_destroy_window(c, probe);
      s->Sync();
      return managed;
    };
    // One probe can take 300 ms plus the 5 ms pause, so 15 seconds leave room for about 49 of
    // them.
    const bool ready = WaitUntil(probeManaged, 15000);
    if (!ready) return fail("openbox did not come up on " + s->display_);
  }
  return s;
}

XServer::~XServer() {
  for (auto& p : launched_) p->Stop();
  pending_.clear();
  // The connection is closed and the manager stopped while Xvfb still runs, so neither loses its
  // server under it.
  conn_.reset();
  if (wm_) wm_->Stop();
  if (xvfb_) xvfb_->Stop();
}

std::unique_ptr<ChildProcess> XServer::Launch(const std::vector<std::string>& argv, const std::string& logName) {
  return ChildProcess::Start(argv, {"DISPLAY=" + display_, "HOME=" + Folder().string()},
                             logName.empty() ? std::filesystem::path() : Folder() / logName);
}

xcb_atom_t XServer::Atom(const char* name) {
  xcb_connection_t* c = Connection();
  // The 0 means the atom is created when the name is new, so XCB_ATOM_NONE comes back only when
  // there is no reply.
  XcbPtr<xcb_intern_atom_reply_t> r(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
  return r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

void XServer::Sync() {
  // The focus itself is of no interest. The request is used because it has a reply, and the server
  // handles one client's requests in order.
  XcbPtr<xcb_get_input_focus_reply_t> r(
      xcb_get_input_focus_reply(Connection(), xcb_get_input_focus(Connection()), nullptr));
}

XcbPtr<xcb_generic_event_t> XServer::WaitForEvent(const std::function<bool(const xcb_generic_event_t&)>& match,
                                                  int timeoutMs) {
  for (auto it = pending_.begin(); it != pending_.end(); ++it) {
    if (match(**it)) {
      XcbPtr<xcb_generic_event_t> e = std::move(*it);
      pending_.erase(it);
      return e;
    }
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // Requests still in xcb's output buffer have to leave first, or the events they cause would
  // never come.
  xcb_flush(Connection());
  for (;;) {
    // The queue is emptied before poll, because xcb may already have read events into memory, and
    // the socket would then show nothing to read.
    while (xcb_generic_event_t* raw = xcb_poll_for_event(Connection())) {
      XcbPtr<xcb_generic_event_t> e(raw);
      if (match(*e)) return e;
      pending_.push_back(std::move(e));
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || xcb_connection_has_error(Connection())) return nullptr;
    pollfd p{xcb_get_file_descriptor(Connection()), POLLIN, 0};
    // The result is not needed: after a timeout or a signal the loop empties the queue once more
    // and checks the deadline itself.
    poll(&p, 1, static_cast<int>(left.count()));
  }
}

}  // namespace vz::test
