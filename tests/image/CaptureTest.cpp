#include "image/Capture.h"

#include <gtest/gtest.h>

#include "image/Toolkit.h"
#include "platform/FakeDesktop.h"
#include "tests/support/FakeDesktopFixture.h"

namespace vz {
namespace {

// Every pixel tells where it came from: red = x, green = y.
Bitmap Gradient(int w, int h) {
  // Coordinates are cut to eight bits, so sizes up to 256 stay unambiguous. The constant blue of 7
  // tells pixel (0, 0) from the black of an unread area.
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, MakeColour(static_cast<uint8_t>(x), static_cast<uint8_t>(y), 7));
  return b;
}

class CaptureTest : public ::testing::Test {
 protected:
  CaptureTest() : desktop_(Size{250, 200}) {
    FakeWindow backdrop;
    backdrop.rect = {0, 0, 250, 200};
    backdrop.content = Gradient(250, 200);
    desktop_.AddWindow(std::move(backdrop));
    FakeWindow game;
    game.rect = {100, 50, 140, 80};  // 40 x 30
    game.fill = MakeColour(1, 2, 3);
    game_ = desktop_.AddWindow(std::move(game));
    desktop_.Find(game_)->content = Gradient(40, 30);
  }

  test::ActiveFakeDesktop desktop_;
  WindowId game_ = kNoWindow;
};

TEST_F(CaptureTest, DesktopCaptureCountsRightAndBottomIn) {
  Bitmap out;
  ASSERT_TRUE(CaptureRegion(desktop_.DesktopWindow(), {10, 20, 19, 29}, out));
  EXPECT_EQ(out.Dimensions(), (Size{10, 10}));
  EXPECT_EQ(out.GetPixel(0, 0), MakeColour(10, 20, 7));
  EXPECT_EQ(out.GetPixel(9, 9), MakeColour(19, 29, 7));
}

TEST_F(CaptureTest, DesktopCaptureOfNoAreaFails) {
  Bitmap out(3, 3);
  // Right is left - 1, so the width is 9 - 10 + 1 = 0. The 3 x 3 start value shows that failure
  // empties the output.
  EXPECT_FALSE(CaptureRegion(desktop_.DesktopWindow(), {10, 20, 9, 29}, out));
  EXPECT_TRUE(out.IsEmpty());
}

TEST_F(CaptureTest, SnapshotIsOneLargerAndServesLaterRegionReads) {
  ASSERT_TRUE(SnapshotWindow(game_, WindowSnapshot()));
  EXPECT_EQ(WindowSnapshot().Dimensions(), (Size{41, 31}));
  // The extra column lies on the window behind.
  EXPECT_EQ(WindowSnapshot().GetPixel(40, 0), MakeColour(140, 50, 7));

  // Later changes on screen do not reach reads of the snapshot.
  desktop_.SetContent(game_, Bitmap());
  Bitmap out;
  ASSERT_TRUE(CaptureRegion(game_, {0, 0, 0, 0}, out));
  EXPECT_EQ(out.Dimensions(), (Size{1, 1}));
  EXPECT_EQ(out.GetPixel(0, 0), MakeColour(0, 0, 7));

  // Columns 5 to 8 and rows 6 to 7 give 4 x 2, whose last pixel (3, 1) is window pixel (8, 7).
  ASSERT_TRUE(CaptureRegion(game_, {5, 6, 8, 7}, out));
  EXPECT_EQ(out.Dimensions(), (Size{4, 2}));
  EXPECT_EQ(out.GetPixel(3, 1), MakeColour(8, 7, 7));
}

TEST_F(CaptureTest, SnapshotOfVanishedWindowEmptiesTheSlot) {
  ASSERT_TRUE(SnapshotWindow(game_, WindowSnapshot()));
  desktop_.CloseWindow(game_);
  // The slot still holds the earlier picture here; a failed snapshot must drop it, or later reads
  // would show a closed window.
  EXPECT_FALSE(SnapshotWindow(game_, WindowSnapshot()));
  EXPECT_TRUE(WindowSnapshot().IsEmpty());
}

TEST_F(CaptureTest, RegionReadBeforeAnySnapshotIsBlack) {
  Bitmap out;
  EXPECT_TRUE(CaptureRegion(game_, {0, 0, 2, 2}, out));
  EXPECT_EQ(out, Bitmap(3, 3));
}

TEST(CutFromBitmapTest, CutsInclusiveRectanglesAndReadsBlackOutsideTheSource) {
  const Bitmap source = Gradient(6, 4);
  struct Case {
    const char* name;
    Rect rect;
    Size size;
  } cases[] = {
      {"inside", {1, 1, 3, 2}, {3, 2}},
      {"over right and bottom edge", {4, 2, 8, 6}, {5, 5}},
      {"over left and top edge", {-2, -3, 1, 0}, {4, 4}},
      {"wholly outside", {50, 50, 52, 51}, {3, 2}},
      {"around the whole source", {-100, -100, 100, 100}, {201, 201}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap out;
    ASSERT_TRUE(CutFromBitmap(source, c.rect, out));
    ASSERT_EQ(out.Dimensions(), c.size);
    for (int y = 0; y < c.size.height; ++y)
      for (int x = 0; x < c.size.width; ++x)
        ASSERT_EQ(out.GetPixel(x, y), source.GetPixel(c.rect.left + x, c.rect.top + y)) << x << "," << y;
  }
}

TEST(CutFromBitmapTest, DegenerateInputsGiveEmptyOrBlackPictures) {
  Bitmap out(2, 2);
  EXPECT_TRUE(CutFromBitmap(Gradient(4, 4), {3, 0, 2, 1}, out));
  EXPECT_TRUE(out.IsEmpty());
  // The width would be 2^32, too large for a 32-bit size. Unlike CaptureRegion, the cut reports
  // success with an empty picture.
  EXPECT_TRUE(CutFromBitmap(Gradient(4, 4), {INT32_MIN, 0, INT32_MAX, 0}, out));
  EXPECT_TRUE(out.IsEmpty());
  EXPECT_TRUE(CutFromBitmap(Bitmap(), {0, 0, 1, 1}, out));
  EXPECT_EQ(out, Bitmap(2, 2));
}

}  // namespace
}  // namespace vz
