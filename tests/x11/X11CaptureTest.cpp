#include <functional>
#include <iterator>
#include <vector>

#include "tests/x11/X11TestFixture.h"

namespace vz::test {
namespace {

// Runs every case with shared-memory capture and with plain GetImage.
class X11CaptureTest : public X11DesktopTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    Start(/*windowManager=*/false, /*sharedMemory=*/GetParam());
    ASSERT_EQ(desktop_->UsesSharedMemory(), GetParam());
  }

  // Every pixel of `r` (bitmap coordinates) is `c`; reports the first miss.
  static ::testing::AssertionResult AllPixels(const Bitmap& b, const Rect& r, Colour c) {
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) {
        if (b.GetPixel(x, y) != c) {
          return ::testing::AssertionFailure()
                 << "pixel (" << x << ", " << y << ") is " << std::hex << b.GetPixel(x, y) << ", want " << c;
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  static bool TopBytesZero(const Bitmap& b) {
    for (int y = 0; y < b.Height(); ++y) {
      for (int x = 0; x < b.Width(); ++x) {
        if (b.Row(y)[x * 4 + 3] != 0) return false;
      }
    }
    return true;
  }
};

TEST_P(X11CaptureTest, CapturedPixelsEqualTheWindowsColours) {
  const Colour left = MakeColour(0x12, 0x34, 0x56);
  const Colour right = MakeColour(0xFE, 0x01, 0x80);
  auto a = Show("Left", {100, 100, 300, 250}, left);
  auto b = Show("Right", {300, 100, 450, 250}, right);

  const Bitmap shot = desktop_->CaptureScreen({150, 120, 400, 200});
  ASSERT_EQ(shot.Dimensions(), (Size{250, 80}));
  EXPECT_TRUE(AllPixels(shot, {0, 0, 150, 80}, left));
  EXPECT_TRUE(AllPixels(shot, {150, 0, 250, 80}, right));
  EXPECT_TRUE(TopBytesZero(shot));

  const Bitmap one = desktop_->CaptureScreen({299, 100, 301, 101});
  EXPECT_EQ(one.GetPixel(0, 0), left);
  EXPECT_EQ(one.GetPixel(1, 0), right);
}

// Browsers draw through a visual with alpha, and the server then leaves
// that alpha in the screen's unused byte; a picture handed out in the
// server's segment keeps it.
TEST_P(X11CaptureTest, WindowDrawnWithAlphaReadsAsItsColours) {
  const Colour colour = MakeColour(0x12, 0x34, 0x56);
  TestWindowSpec spec;
  spec.title = "Alpha";
  spec.rect = {100, 100, 700, 600};  // large enough to be lent, not copied
  spec.colour = colour;
  spec.alphaChannel = true;
  TestWindow w(*server_, spec);
  ASSERT_TRUE(w.Shown());

  const Bitmap shot = desktop_->CaptureScreen(spec.rect);
  ASSERT_EQ(shot.Dimensions(), (Size{600, 500}));
  if (GetParam()) {
    EXPECT_FALSE(TopBytesZero(shot)) << "no set unused byte reached the picture, so this case checks nothing";
  }
  EXPECT_TRUE(AllPixels(shot, {0, 0, 600, 500}, colour));
  Bitmap plain(600, 500);
  plain.Fill(colour);
  EXPECT_TRUE(shot == plain);
}

TEST_P(X11CaptureTest, PartsOffTheScreenReadBlack) {
  const Colour topLeft = MakeColour(0x40, 0x80, 0xC0);
  const Colour bottomRight = MakeColour(0x11, 0x22, 0x33);
  auto a = Show("TopLeft", {0, 0, 50, 40}, topLeft);
  auto b = Show("BottomRight", {1230, 984, 1280, 1024}, bottomRight);

  struct Case {
    const char* name;
    Rect screen;
    Rect coloured;  // in bitmap coordinates; the rest must be black
    Colour colour;
  } cases[] = {
      {"over the top-left corner", {-10, -20, 30, 20}, {10, 20, 40, 40}, topLeft},
      {"over the bottom-right corner", {1260, 1000, 1300, 1050}, {0, 0, 20, 24}, bottomRight},
      {"wholly off the screen", {2000, 2000, 2010, 2005}, {0, 0, 0, 0}, 0},
      {"wholly above the screen", {0, -100, 10, -90}, {0, 0, 0, 0}, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const Bitmap shot = desktop_->CaptureScreen(k.screen);
    ASSERT_EQ(shot.Dimensions(), (Size{k.screen.Width(), k.screen.Height()}));
    for (int y = 0; y < shot.Height(); ++y) {
      for (int x = 0; x < shot.Width(); ++x) {
        const Colour want = k.coloured.Contains({x, y}) ? k.colour : 0;
        ASSERT_EQ(shot.GetPixel(x, y), want) << x << ", " << y;
      }
    }
  }
}

TEST_P(X11CaptureTest, EmptyRectanglesGiveEmptyBitmapsAndLargeOnesWork) {
  EXPECT_TRUE(desktop_->CaptureScreen({10, 10, 10, 50}).IsEmpty());
  EXPECT_TRUE(desktop_->CaptureScreen({10, 10, 5, 50}).IsEmpty());

  auto a = Show("Whole", {0, 0, 1280, 1024}, MakeColour(9, 8, 7));
  const Bitmap whole = desktop_->CaptureScreen({0, 0, 1280, 1024});
  ASSERT_EQ(whole.Dimensions(), (Size{1280, 1024}));
  EXPECT_TRUE(AllPixels(whole, {0, 0, 1280, 1024}, MakeColour(9, 8, 7)));
  // A smaller capture after a larger one reuses what the larger one set up.
  EXPECT_EQ(desktop_->CaptureScreen({5, 5, 6, 6}).GetPixel(0, 0), MakeColour(9, 8, 7));
}

TEST_P(X11CaptureTest, WindowViewFollowsTheWindowFromOneViewToTheNext) {
  const Colour blue = MakeColour(0x20, 0x40, 0x80);
  const Colour green = MakeColour(0x10, 0xA0, 0x30);
  const Colour grey = MakeColour(0x70, 0x70, 0x70);
  auto a = Show("Viewed", {100, 100, 300, 250}, blue);
  xcb_connection_t* c = server_->Connection();
  std::unique_ptr<TestWindow> cover;

  // Each step changes the window between two views; the second view must
  // answer as the single queries do and show the window as it is now, not
  // where (or as) the previous view found it.
  struct Step {
    const char* name;
    std::function<void()> change;
    Colour colour;  // the window's whole client area
  };
  const Step steps[] = {
      {"first view", [] {}, blue},
      {"unchanged", [] {}, blue},
      {"moved",
       [&] {
         const uint32_t at[] = {400, 300};
         xcb_configure_window(c, a->Id(), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, at);
       },
       blue},
      {"repainted in place",
       [&] {
         const uint32_t pixel = 0x10A030;  // green as the server's 24-bit pixel
         xcb_change_window_attributes(c, a->Id(), XCB_CW_BACK_PIXEL, &pixel);
         xcb_clear_area(c, 0, a->Id(), 0, 0, 0, 0);
       },
       green},
      {"resized",
       [&] {
         const uint32_t size[] = {120, 90};
         xcb_configure_window(c, a->Id(), XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
       },
       green},
  };
  for (const Step& k : steps) {
    SCOPED_TRACE(k.name);
    k.change();
    server_->Sync();
    const WindowView v = desktop_->ViewWindow(a->Id(), {.picture = true});
    EXPECT_TRUE(v.exists);
    EXPECT_TRUE(v.visible);
    EXPECT_FALSE(v.minimised);
    ASSERT_TRUE(v.outer);
    EXPECT_EQ(v.outer, desktop_->WindowRect(a->Id()));
    ASSERT_EQ(v.picture.Dimensions(), (Size{v.outer->Width() + 1, v.outer->Height() + 1}));
    EXPECT_TRUE(AllPixels(v.picture, {0, 0, v.outer->Width(), v.outer->Height()}, k.colour));
    EXPECT_TRUE(TopBytesZero(v.picture));
  }

  // Covered in part: the picture is what the screen shows there.
  const Rect at = *desktop_->WindowRect(a->Id());
  cover = Show("Cover", {at.left + 60, at.top, at.left + 200, at.top + 50}, grey);
  WindowView v = desktop_->ViewWindow(a->Id(), {.picture = true});
  EXPECT_TRUE(AllPixels(v.picture, {0, 0, 60, 50}, green));
  EXPECT_TRUE(AllPixels(v.picture, {60, 0, at.Width(), 50}, grey));

  // Without a picture asked for, none is taken; a closed window has none.
  v = desktop_->ViewWindow(a->Id(), {});
  EXPECT_TRUE(v.outer);
  EXPECT_TRUE(v.picture.IsEmpty());

  // Asked with the primary button: while it is held nothing else is told.
  desktop_->SendMouseButton(MouseButton::kLeft, false);
  v = desktop_->ViewWindow(a->Id(), {.picture = true, .primaryButton = true});
  EXPECT_TRUE(v.primaryHeld);
  EXPECT_FALSE(v.exists);
  EXPECT_EQ(v.outer, std::nullopt);
  EXPECT_TRUE(v.picture.IsEmpty());
  desktop_->SendMouseButton(MouseButton::kLeft, true);
  v = desktop_->ViewWindow(a->Id(), {.picture = true, .primaryButton = true});
  EXPECT_FALSE(v.primaryHeld);
  EXPECT_TRUE(v.exists);
  EXPECT_FALSE(v.picture.IsEmpty());

  a->Destroy();
  v = desktop_->ViewWindow(a->Id(), {.picture = true});
  EXPECT_FALSE(v.exists);
  EXPECT_FALSE(v.visible);
  EXPECT_EQ(v.outer, std::nullopt);
  EXPECT_TRUE(v.picture.IsEmpty());
}

// Large pictures may share memory with the capture: one kept while the next
// are taken must not change, more of them than the capture keeps segments
// for included, and they must outlive the desktop that took them.
TEST_P(X11CaptureTest, PicturesKeptByTheCallerStayAsTaken) {
  const Rect at{100, 100, 420, 340};  // over 256 KiB of pixels
  auto a = Show("Kept", at, MakeColour(0, 0, 0));
  xcb_connection_t* c = server_->Connection();
  // Window pixels as the server takes them; the first two set the byte
  // beyond the depth, which a picture may carry but no reading of it sees.
  const uint32_t pixels[] = {0xFF204080, 0x80A03010, 0x00707070, 0x00123456, 0x00FE0180};
  std::vector<Bitmap> kept;
  for (size_t i = 0; i < std::size(pixels); ++i) {
    xcb_change_window_attributes(c, a->Id(), XCB_CW_BACK_PIXEL, &pixels[i]);
    xcb_clear_area(c, 0, a->Id(), 0, 0, 0, 0);
    server_->Sync();
    // Both ways in: the window's view and a screen rectangle.
    kept.push_back(i % 2 == 0 ? desktop_->ViewWindow(a->Id(), {.picture = true}).picture
                              : desktop_->CaptureScreen({at.left, at.top, at.right + 1, at.bottom + 1}));
    ASSERT_EQ(kept.back().Dimensions(), (Size{at.Width() + 1, at.Height() + 1})) << i;
  }
  auto check = [&] {
    for (size_t i = 0; i < kept.size(); ++i) {
      SCOPED_TRACE(i);
      const uint32_t p = pixels[i];
      EXPECT_TRUE(
          AllPixels(kept[i], {0, 0, at.Width(), at.Height()}, MakeColour((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF)));
    }
  };
  check();
  desktop_.reset();
  check();
}

INSTANTIATE_TEST_SUITE_P(Transport, X11CaptureTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "SharedMemory" : "GetImage"; });

}  // namespace
}  // namespace vz::test
