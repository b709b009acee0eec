#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/DpiScaling.h"
#include "image/PictureFile.h"
#include "image/ResourceBitmap.h"
#include "platform/Desktop.h"
#include "platform/x11/X11Desktop.h"
#include "tests/sanitizers/Instrumented.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ProgramTitle.h"
#include "tests/support/TempDir.h"
#include "tests/support/XServer.h"

namespace vz::test {
namespace {

// A capture of the real program's window (menu bar and skin, no frame)
// under a private X server whose Xft.dpi is set as a desktop sets it: in
// the root window's resource database, before the program starts.
struct Shot {
  Bitmap picture;
  std::filesystem::path saved;
};

Shot CaptureAtDpi(int dpi, const std::string& qtScale = "") {
  std::string error;
  XServer::Options options;
  options.windowManager = true;
  auto server = XServer::Start(options, &error);
  EXPECT_TRUE(server) << error;
  if (!server) return {};
  const std::string resources = "Xft.dpi:\t" + std::to_string(dpi) + "\n";
  xcb_change_property(server->Connection(), XCB_PROP_MODE_REPLACE, server->Root(), server->Atom("RESOURCE_MANAGER"),
                      XCB_ATOM_STRING, 8, static_cast<uint32_t>(resources.size()), resources.data());
  server->Sync();

  const auto folder = server->Folder() / "program";
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(std::filesystem::path(VZ_BIN_DIR) / "vexle-zindy", folder / "vexle-zindy");
  WriteFile(folder / "Karvo.ini", "[GENERAL]\nAlwaysOnTop:=0\n");
  const auto log = server->Folder() / "program.log";
  std::vector<std::string> env = {"DISPLAY=" + server->Display(), "QT_QPA_PLATFORM=xcb",
                                  "HOME=" + server->Folder().string()};
  if (!qtScale.empty()) env.push_back("QT_SCALE_FACTOR=" + qtScale);
  auto program = ChildProcess::Start({(folder / "vexle-zindy").string()}, env, log);
  EXPECT_TRUE(program);
  StatusOr<std::unique_ptr<Desktop>> opened = OpenX11Desktop(server->Display().c_str());
  EXPECT_TRUE(opened.Ok()) << opened.Message();
  std::unique_ptr<Desktop> desktop = std::move(opened).Value();
  if (!program || !desktop) return {};
  WindowId window = kNoWindow;
  EXPECT_TRUE(WaitUntil(
      [&] {
        for (WindowId w : desktop->TopLevelWindows()) {
          if (desktop->Title(w) == MainWindowTitle() && desktop->IsVisible(w)) window = w;
        }
        return window != kNoWindow;
      },
      ScaledWait(15000)))
      << ReadFile(log);
  if (window == kNoWindow) return {};
  // The status line's first text ("Dictionary missing" here) shows that the
  // window has painted.
  Shot shot;
  const Bitmap skin = LoadResourceBitmap(156);
  WaitUntil(
      [&] {
        const std::optional<Rect> r = desktop->ClientRect(window);
        if (!r) return false;
        shot.picture = desktop->CaptureScreen(*r);
        return shot.picture.Width() > 0;
      },
      ScaledWait(5000));
  // Let the first paints settle, then take the picture the user sees.
  WaitUntil([] { return false; }, ScaledWait(1500));
  if (const std::optional<Rect> r = desktop->ClientRect(window)) shot.picture = desktop->CaptureScreen(*r);
  shot.saved = std::filesystem::path(VZ_BIN_DIR) /
               ("main-window-" + std::to_string(dpi) + "dpi" + (qtScale.empty() ? "" : "-qt" + qtScale) + ".png");
  // Kept for a person to look at; the test does not depend on it.
  (void)WritePictureFile(shot.saved, shot.picture);
  return shot;
}

int ChannelDiff(Colour a, Colour b) {
  int d = 0;
  for (int shift : {0, 8, 16})
    d += std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff));
  return d / 3;
}

// At 120, 144 and 192 DPI the window is the 96-DPI one drawn 1.25, 1.5 and
// 2 times larger: shrunk back, its skin area matches the 96-DPI capture
// everywhere (the skin, the list with its scroll bar, the order strip, the
// display, the panes and their text, the buttons), and nothing plain lies
// right of or below the skin.
TEST(HighDpiWindowTest, WindowAtHighDpiIsThe96DpiWindowOnlyLarger) {
  const Bitmap skin = LoadResourceBitmap(156);
  ASSERT_FALSE(skin.IsEmpty());
  const Shot plain = CaptureAtDpi(96);
  ASSERT_FALSE(plain.picture.IsEmpty());
  const int menu96 = plain.picture.Height() - skin.Height();
  ASSERT_EQ(plain.picture.Width(), skin.Width()) << "saved " << plain.saved;
  ASSERT_GT(menu96, 0);

  const struct {
    int dpi;
    double scale;
  } cases[] = {{120, 1.25}, {144, 1.5}, {192, 2.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dpi);
    const Shot shot = CaptureAtDpi(c.dpi);
    ASSERT_FALSE(shot.picture.IsEmpty());
    const int skinW = static_cast<int>(std::lround(skin.Width() * c.scale));
    const int skinH = static_cast<int>(std::lround(skin.Height() * c.scale));
    // The skin fills the window: no band beside or below it.
    EXPECT_EQ(shot.picture.Width(), skinW) << "saved " << shot.saved;
    const int menu = shot.picture.Height() - skinH;
    ASSERT_GT(menu, 0) << "saved " << shot.saved;

    // Row by row, how many pixels differ clearly from the 96-DPI window at
    // the same place of the skin.
    std::vector<int> rowDiff(skin.Height(), 0);
    for (int y = 0; y < skin.Height(); ++y) {
      for (int x = 0; x < skin.Width(); ++x) {
        const int sx = std::min(skinW - 1, static_cast<int>((x + 0.5) * c.scale));
        const int sy = menu + std::min(skinH - 1, static_cast<int>((y + 0.5) * c.scale));
        if (ChannelDiff(plain.picture.GetPixel(x, menu96 + y), shot.picture.GetPixel(sx, sy)) > 48) ++rowDiff[y];
      }
    }
    // Text and thin edges differ a little after scaling; a moved control, a
    // covered list or text outside its pane differs over a band of rows.
    constexpr int kBand = 8;
    long total = 0;
    double worstShare = 0;
    int worstBand = 0;
    for (int y = 0; y < skin.Height(); ++y) {
      total += rowDiff[y];
      if (y + kBand > skin.Height()) continue;
      int band = 0;
      for (int i = 0; i < kBand; ++i) band += rowDiff[y + i];
      const double share = double(band) / (kBand * skin.Width());
      if (share > worstShare) {
        worstShare = share;
        worstBand = y;
      }
    }
    EXPECT_LT(double(total) / (skin.Width() * skin.Height()), 0.06) << "saved " << shot.saved << " and " << plain.saved;
    EXPECT_LT(worstShare, 0.4) << "rows from " << worstBand << "; saved " << shot.saved << " and " << plain.saved;
  }
}

// With QT_SCALE_FACTOR set by the user, also on a high-DPI desktop, Qt
// alone scales the window: the menu bar grows by that one factor, as the
// skin does, and not again by the desktop's DPI.
TEST(HighDpiWindowTest, MenuBarGrowsByTheWindowsOneScale) {
  const Bitmap skin = LoadResourceBitmap(156);
  ASSERT_FALSE(skin.IsEmpty());
  const Shot plain = CaptureAtDpi(96);
  ASSERT_FALSE(plain.picture.IsEmpty());
  const int menu96 = plain.picture.Height() - skin.Height();
  ASSERT_GT(menu96, 0);
  const struct {
    int dpi;
    std::string qtScale;
    double scale;
  } cases[] = {{96, "2", 2.0}, {192, "2", 2.0}, {144, "1.5", 1.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.dpi) + " DPI, QT_SCALE_FACTOR " + c.qtScale);
    const Shot shot = CaptureAtDpi(c.dpi, c.qtScale);
    ASSERT_FALSE(shot.picture.IsEmpty());
    const int skinH = static_cast<int>(std::lround(skin.Height() * c.scale));
    // Qt rounds a fractional scale's half pixels either way.
    EXPECT_NEAR(shot.picture.Width(), skin.Width() * c.scale, 1) << "saved " << shot.saved;
    // Whole pixels of text and margins round on their own: a pixel or two.
    EXPECT_NEAR(shot.picture.Height() - skinH, menu96 * c.scale, 2) << "saved " << shot.saved;
  }
}

// The DPI sum's steps choose the size: 96 x 96 is drawn as it is, the
// first step starts just above it.
TEST(HighDpiWindowTest, DpiSumStepsChooseTheScale) {
  // clang-format off
  const struct {
    int sum;
    double scale;
  } cases[] = {{0, 1.0},    {192, 1.0},  {193, 1.0},  {194, 1.25}, {240, 1.25}, {241, 1.25},
               {242, 1.5},  {288, 1.5},  {289, 1.5},  {290, 2.0},  {384, 2.0},  {576, 2.0}};
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(DpiScaleFactor(c.sum), c.scale) << c.sum;
}

}  // namespace
}  // namespace vz::test
