#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/ProgramTitle.h"
#include "tests/support/TempDir.h"
#include "tests/support/XServer.h"

namespace vz::test {
namespace {

// A snapshot taken during one Walk(). It does not follow the window afterwards, so tests look a
// window up again whenever they need its current state.
struct XWindow {
  xcb_window_t id = 0;
  std::string instance;
  std::string title;
  bool viewable = false;
  int x = 0, y = 0, width = 0, height = 0;  // root coordinates
};

// The real program under a private Xvfb with openbox, optionally with the
// trayer panel as the desktop's tray. The program runs from a copy in the
// server's folder so that its settings file is private to the test.
class TrayTest : public ::testing::Test {
 protected:
  void Start(bool tray, bool minimizeToTray) {
    std::string error;
    XServer::Options options;
    options.windowManager = true;
    server_ = XServer::Start(options, &error);
    ASSERT_TRUE(server_) << error;
    // The panel's window is waited for before the program is launched, so that a tray is already
    // there when the program starts.
    if (tray) {
      trayer_ = server_->Launch(
          {"trayer", "--edge", "top", "--align", "right", "--widthtype", "request", "--height", "24"}, "trayer.log");
      ASSERT_TRUE(trayer_);
      ASSERT_TRUE(WaitUntil([&] { return Find([](const XWindow& w) { return w.instance == "trayer"; }).has_value(); }));
    }
    folder_ = server_->Folder() / "program";
    const std::filesystem::path& folder = folder_;
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(std::filesystem::path(VZ_BIN_DIR) / "vexle-zindy", folder / "vexle-zindy");
    WriteFile(folder / "Karvo.ini",
              std::string("[GENERAL]\nMinimizeToTray:=") + (minimizeToTray ? "1" : "0") + "\nAlwaysOnTop:=0\n");
    log_ = server_->Folder() / "program.log";
    program_ = ChildProcess::Start(
        {(folder / "vexle-zindy").string()},
        {"DISPLAY=" + server_->Display(), "QT_QPA_PLATFORM=xcb", "HOME=" + server_->Folder().string()}, log_);
    ASSERT_TRUE(program_);
    ASSERT_TRUE(WaitUntil([&] { return MainWindow() && MainWindow()->viewable; }, 15000)) << ReadFile(log_);
  }

  // Appends all windows below parent, each one ahead of its own children. X reports a position
  // relative to the parent, so the parent's root position is passed down: a child at (8, 30) in a
  // window at (100, 50) is recorded at (108, 80).
  void Walk(xcb_window_t parent, int px, int py, std::vector<XWindow>& out) {
    xcb_connection_t* c = server_->Connection();
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, parent), nullptr);
    if (!tree) return;
    const xcb_window_t* kids = xcb_query_tree_children(tree);
    const int n = xcb_query_tree_children_length(tree);
    for (int i = 0; i < n; ++i) {
      XWindow w;
      w.id = kids[i];
      auto* geo = xcb_get_geometry_reply(c, xcb_get_geometry(c, w.id), nullptr);
      auto* attr = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w.id), nullptr);
      // A window can be destroyed between the tree query and these two, which leaves a reply null.
      // Such a window is skipped; free() accepts the null one.
      if (!geo || !attr) {
        std::free(geo);
        std::free(attr);
        continue;
      }
      w.x = px + geo->x;
      w.y = py + geo->y;
      w.width = geo->width;
      w.height = geo->height;
      w.viewable = attr->map_state == XCB_MAP_STATE_VIEWABLE;
      std::free(geo);
      std::free(attr);
      w.instance = Property(w.id, XCB_ATOM_WM_CLASS);
      // WM_CLASS holds two strings, instance and class, each ended by a zero byte. Cutting at the
      // first zero keeps the instance alone, without which the comparisons by name would fail.
      w.instance = w.instance.substr(0, std::strlen(w.instance.c_str()));
      w.title = Property(w.id, XCB_ATOM_WM_NAME);
      out.push_back(w);
      Walk(w.id, w.x, w.y, out);
    }
    // kids points into this reply, so it can be freed only after the loop.
    std::free(tree);
  }

  // Returns the raw bytes, zero bytes included, or an empty string when the window or the property
  // is gone. The length of 256 counts 32-bit units, so at most 1024 bytes are read.
  std::string Property(xcb_window_t w, xcb_atom_t atom) {
    xcb_connection_t* c = server_->Connection();
    auto* r = xcb_get_property_reply(c, xcb_get_property(c, 0, w, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
    if (!r) return {};
    std::string s(static_cast<const char*>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
    std::free(r);
    return s;
  }

  // Walks the whole tree anew on each call and returns the first match, a parent before its
  // descendants.
  template <class Pred>
  std::optional<XWindow> Find(Pred pred) {
    std::vector<XWindow> all;
    Walk(server_->Root(), 0, 0, all);
    for (const XWindow& w : all)
      if (pred(w)) return w;
    return std::nullopt;
  }

  std::optional<XWindow> MainWindow() {
    return Find([](const XWindow& w) { return w.instance == "vexle-zindy" && w.title == MainWindowTitle(); });
  }
  std::optional<XWindow> TrayIcon() {
    return Find(
        [](const XWindow& w) { return w.instance == "vexle-zindy" && w.title.empty() && w.viewable && w.width <= 32; });
  }

  // The ICCCM state of a client window: 1 normal, 3 iconic, 0 withdrawn.
  int WmState(xcb_window_t w) {
    const std::string s = Property(w, server_->Atom("WM_STATE"));
    // A window without the property counts as withdrawn.
    if (s.size() < 4) return 0;
    uint32_t state = 0;
    std::memcpy(&state, s.data(), 4);
    return static_cast<int>(state);
  }

  // Asks the window manager to iconify the window, as ICCCM lays down: the message goes to the
  // root window with the substructure masks, which is how the manager gets to see it. The change
  // comes later, so callers wait for its effect.
  void Minimise(xcb_window_t w) {
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = w;
    e.type = server_->Atom("WM_CHANGE_STATE");
    e.data.data32[0] = 3;  // IconicState
    xcb_send_event(server_->Connection(), 0, server_->Root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&e));
    server_->Sync();
  }

  // Runs one xdotool process and waits up to five seconds for it to end. Steps that must follow
  // each other closely, such as those of a drag, belong in one call.
  void Xdotool(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    auto p = server_->Launch(args);
    ASSERT_TRUE(p);
    ASSERT_TRUE(WaitUntil([&] { return !p->Running(); }, 5000));
  }

  // Members are destroyed in reverse order, so the program and the panel go before the server they
  // are connected to.
  std::unique_ptr<XServer> server_;
  std::unique_ptr<ChildProcess> trayer_;
  std::unique_ptr<ChildProcess> program_;
  std::filesystem::path log_;
  std::filesystem::path folder_;
};

TEST_F(TrayTest, MinimisingGoesToTheTrayOnlyWithTheSettingAndATray) {
  // Each case lacks one of the two conditions for going to the tray.
  const struct {
    bool tray;
    bool minimizeToTray;
  } cases[] = {{true, false}, {false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("tray ") + (c.tray ? "yes" : "no") + ", setting " + (c.minimizeToTray ? "on" : "off"));
    Start(c.tray, c.minimizeToTray);
    const xcb_window_t main = MainWindow()->id;
    Minimise(main);
    ASSERT_TRUE(WaitUntil([&] { return WmState(main) == 3; }));
    // Well past the 100 ms after which the window would go to the tray.
    WaitUntil([] { return false; }, 600);
    EXPECT_EQ(WmState(main), 3) << "still an ordinary minimised window";
    EXPECT_FALSE(TrayIcon().has_value());
    EXPECT_TRUE(program_->Running());
    // Clients first, then the server. The second case launches no panel, so without these resets
    // trayer_ would still hold the one from the first case.
    program_.reset();
    trayer_.reset();
    server_.reset();
  }
}

TEST_F(TrayTest, MinimiseHidesToTheTrayAndDoubleClickBringsItBackWhereTheUserPutIt) {
  Start(true, true);
  const xcb_window_t main = MainWindow()->id;
  // Dragged by its title bar somewhere other than where it opened.
  const XWindow opened = *MainWindow();
  const int grabX = opened.x + opened.width / 2;
  const int grabY = opened.y - 8;
  // On a loaded machine the window manager may miss a drag's first moves;
  // the user would simply drag again.
  bool moved = false;
  for (int attempt = 0; attempt < 3 && !moved; ++attempt) {
    Xdotool({"mousemove",
             std::to_string(grabX),
             std::to_string(grabY),
             "sleep",
             "0.2",
             "mousedown",
             "1",
             "sleep",
             "0.2",
             "mousemove",
             std::to_string(grabX - 300),
             std::to_string(grabY + 150),
             "sleep",
             "0.2",
             "mousemove",
             std::to_string(grabX - 310),
             std::to_string(grabY + 160),
             "sleep",
             "0.2",
             "mouseup",
             "1"});
    moved = WaitUntil([&] { return MainWindow()->x != opened.x || MainWindow()->y != opened.y; }, 3000);
  }
  ASSERT_TRUE(moved);
  // Written once the window has come to rest.
  ASSERT_TRUE(WaitUntil([&] { return ReadFile(folder_ / "Karvo.ini").find("[PLACEMENT]") != std::string::npos; }))
      << ReadFile(folder_ / "Karvo.ini");
  const XWindow placed = *MainWindow();
  Minimise(main);
  ASSERT_TRUE(WaitUntil([&] { return TrayIcon().has_value(); })) << ReadFile(log_);
  EXPECT_FALSE(MainWindow()->viewable);
  EXPECT_NE(WmState(main), 3) << "hidden, not merely minimised";

  const XWindow icon = *TrayIcon();
  Xdotool({"mousemove", std::to_string(icon.x + icon.width / 2), std::to_string(icon.y + icon.height / 2), "click",
           "--repeat", "2", "--delay", "80", "1"});
  ASSERT_TRUE(WaitUntil([&] { return MainWindow() && MainWindow()->viewable; }));
  EXPECT_EQ(WmState(main), 1);
  EXPECT_TRUE(WaitUntil([&] { return !TrayIcon().has_value(); }));
  EXPECT_TRUE(WaitUntil([&] { return MainWindow()->x == placed.x && MainWindow()->y == placed.y; }))
      << "restored at " << MainWindow()->x << "," << MainWindow()->y << ", put at " << placed.x << "," << placed.y;
}

TEST_F(TrayTest, ExitFromTheTrayMenuEndsTheProgram) {
  Start(true, true);
  Minimise(MainWindow()->id);
  ASSERT_TRUE(WaitUntil([&] { return TrayIcon().has_value(); })) << ReadFile(log_);
  const XWindow icon = *TrayIcon();
  Xdotool(
      {"mousemove", std::to_string(icon.x + icon.width / 2), std::to_string(icon.y + icon.height / 2), "click", "3"});
  // The menu is open when a popup of the program shows; Up picks its last
  // item, Exit.
  ASSERT_TRUE(WaitUntil([&] {
    // The tray icon is untitled and viewable too, but sits in a panel 24 pixels high; the height
    // limit keeps it from passing for the menu.
    return Find([](const XWindow& w) {
             return w.instance == "vexle-zindy" && w.viewable && w.height > 40 && w.title.empty();
           })
        .has_value();
  }));
  Xdotool({"key", "Up", "Return"});
  ASSERT_TRUE(WaitUntil([&] { return !program_->Running(); }, 10000));
  // A leak or other sanitizer report at exit shows as another exit code.
  EXPECT_EQ(program_->ExitCode(), 0) << ReadFile(log_);
  // No game was played in this run, so the totals logged are all zero.
  EXPECT_NE(ReadFile(log_).find("Games: 0, HiScore: 0, Tokens: 0"), std::string::npos);
}

}  // namespace
}  // namespace vz::test
