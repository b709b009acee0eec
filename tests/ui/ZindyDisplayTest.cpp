/*
 * Checks the display by composing frames from pictures of known colours and reading single pixels
 * back. SetUp() puts the numbered pictures in place, then builds the control on settings and
 * element pictures that the fixture owns and the tests change. A test feeds a 21-character state
 * through ShowState() or marker positions through ShowActions(), then calls Compose(). Each
 * Compose() counts as a paint and moves the marker's blinking on, so the number of calls matters
 * in the marker tests.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "app/ui/ZindyDisplay.h"
#include "tests/ui/UiTestApp.h"

namespace vz::test {
namespace {

// Every source of pixels has its own colour, so one pixel tells which picture was drawn there.
constexpr Colour kSkinColour = MakeColour(20, 30, 40);
constexpr Colour kSkinAtDisplay = MakeColour(200, 10, 10);
constexpr Colour kMarkerColour = MakeColour(250, 0, 0);

// Red runs from 10 for tile 0 to 230 for tile 55, so all 56 tiles differ and the cast loses
// nothing.
Colour TileColour(int i) { return MakeColour(static_cast<uint8_t>(10 + i * 4), 60, 90); }

// Known pictures: every glyph tile its own colour, a marker, a skin whose
// pixel at the display's corner differs from the rest.
class ZindyDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UiApp();
    // Eight columns by seven rows of 16-pixel tiles.
    Bitmap sheet(128, 112);
    for (int i = 0; i < 56; ++i) {
      // Tile 13, for instance, is in column 5 of row 1, at (80, 16).
      const int x = (i % 8) * 16, y = (i / 8) * 16;
      sheet.FillRect({x, y, x + 16, y + 16}, TileColour(i));
    }
    pictures_.Put(167, sheet);
    pictures_.Put(158, Solid(8, 8, kMarkerColour));
    Bitmap skin = Solid(260, 340, kSkinColour);
    // The skin pixel expected at (0, 0) of the composed frame; it shows whether the skin is
    // shifted by the control's position.
    skin.SetPixel(8, 11, kSkinAtDisplay);
    pictures_.Put(156, skin);
    display_ = std::make_unique<ZindyDisplay>(&settings_);
    display_->resize(220, 80);
    display_->SetElementPictures(&elements_);
  }

  // Whether any pixel of the frame has this colour.
  static bool Shows(const Bitmap& frame, Colour c) {
    for (int y = 0; y < frame.Height(); ++y)
      for (int x = 0; x < frame.Width(); ++x)
        if (frame.GetPixel(x, y) == c) return true;
    return false;
  }

  // The display is given the addresses of settings_ and elements_. They are declared before it and
  // so outlive it.
  PictureOverrides pictures_;
  Settings settings_;
  ZindyDisplay::ElementPictures elements_;
  std::unique_ptr<ZindyDisplay> display_;
};

// Positions 0 to 5 are the letters, 24 pixels apart: 30 + 5 * 24 = 150 for the last.
TEST_F(ZindyDisplayTest, PlaceTableFollowsElementPositions) {
  // clang-format off
  const struct {
    int position;
    Point place;
  } cases[] = {{0, {30, 24}}, {5, {150, 24}}, {6, {60, 30}},  {14, {50, 30}}, {15, {60, 30}},
               {17, {69, 48}}, {18, {75, 50}}, {19, {75, 50}}, {20, {60, 30}}};
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(ZindyDisplay::Place(c.position), c.place) << c.position;
}

TEST_F(ZindyDisplayTest, EmptyStateShowsOnlyTheSkinBeneathTheControl) {
  const Bitmap frame = display_->Compose();
  ASSERT_EQ(frame.Dimensions(), (Size{220, 80}));
  EXPECT_EQ(frame.GetPixel(0, 0), kSkinAtDisplay);
  EXPECT_EQ(frame.GetPixel(1, 1), kSkinColour);
}

TEST_F(ZindyDisplayTest, LettersAreDrawnAsTheirGlyphTilesAtTheirPlaces) {
  display_->ShowState("abcdef" + std::string(15, '.'));
  const Bitmap frame = display_->Compose();
  // The tiles for a to f; the sheet is not in alphabetical order.
  const int tiles[] = {9, 13, 6, 21, 1, 19};
  for (int i = 0; i < 6; ++i) {
    const int x = 30 + 24 * i;
    // Opposite corners of a 16-pixel tile: letter 2 starts at x = 78 and ends at 93. The pixel to
    // its left must still be skin, as 8 pixels separate neighbours.
    EXPECT_EQ(frame.GetPixel(x, 24), TileColour(tiles[i])) << "letter " << i;
    EXPECT_EQ(frame.GetPixel(x + 15, 39), TileColour(tiles[i])) << "letter " << i;
    EXPECT_EQ(frame.GetPixel(x - 1, 24), kSkinColour) << "left of letter " << i;
  }
}

TEST_F(ZindyDisplayTest, AnyOtherCharacterShowsTile55AndDotsShowNothing) {
  const struct {
    char c;
    int tile;
  } cases[] = {{'A', 55}, {'?', 55}, {'1', 55}, {'z', 25}, {'s', 0}};
  for (const auto& c : cases) {
    // One character under test and twenty dots make up the 21 positions. The dot at position 1
    // would be drawn at x = 54.
    display_->ShowState(std::string(1, c.c) + "." + std::string(19, '.'));
    const Bitmap frame = display_->Compose();
    EXPECT_EQ(frame.GetPixel(30, 24), TileColour(c.tile)) << c.c;
    EXPECT_EQ(frame.GetPixel(54, 24), kSkinColour) << "a dot draws nothing";
  }
}

TEST_F(ZindyDisplayTest, ResultsScreenShowsPicture14AndNoLetters) {
  constexpr Colour kPlayAgain = MakeColour(0, 180, 0);
  Bitmap picture = Solid(12, 12, kPlayAgain);
  picture.SetPixel(0, 0, 0x00FFFFFF);  // white is transparent
  elements_[14].Attach(std::move(picture));
  std::string state = "abcdef" + std::string(15, '.');
  // Any element from 6 to 14 replaces the letters, which stay in the state here to prove that they
  // are left out.
  state[14] = 'X';
  display_->ShowState(state);
  const Bitmap frame = display_->Compose();
  // Position 14 is placed at (50, 30), where the picture's white corner lets the skin through.
  // Twelve pixels from there end at (61, 41).
  EXPECT_EQ(frame.GetPixel(50, 30), kSkinColour);
  EXPECT_EQ(frame.GetPixel(51, 30), kPlayAgain);
  EXPECT_EQ(frame.GetPixel(61, 41), kPlayAgain);
  EXPECT_FALSE(Shows(frame, TileColour(9))) << "letters are not drawn";
}

TEST_F(ZindyDisplayTest, FirstElementFrom6To14WinsAndUncapturedPicturesDrawNothing) {
  elements_[9].Attach(Solid(4, 4, MakeColour(1, 2, 3)));
  elements_[14].Attach(Solid(4, 4, MakeColour(4, 5, 6)));
  std::string state(21, '.');
  state[9] = 'X';
  state[14] = 'X';
  display_->ShowState(state);
  Bitmap frame = display_->Compose();
  EXPECT_EQ(frame.GetPixel(60, 30), MakeColour(1, 2, 3));
  // Searches the whole frame, because picture 14 would be drawn at a place of its own.
  EXPECT_FALSE(Shows(frame, MakeColour(4, 5, 6)));

  state[9] = '.';
  state[14] = '.';
  state[7] = 'X';  // present, but never captured
  display_->ShowState(state);
  frame = display_->Compose();
  EXPECT_EQ(frame.GetPixel(60, 30), kSkinColour);
}

// A new marker appears at once; an unchanged one blinks while AlwaysHint
// is on and is shown for one paint only while it is off.
TEST_F(ZindyDisplayTest, MarkerBlinksOrShowsOnceByAlwaysHint) {
  const struct {
    bool alwaysHint;
    // Whether the marker is seen in each of four successive paints.
    std::array<bool, 4> drawn;
  } cases[] = {{true, {true, false, true, false}}, {false, {true, false, false, false}}};
  for (const auto& c : cases) {
    settings_.AlwaysHint = c.alwaysHint;
    display_->ShowState("abcdef" + std::string(15, '.'));
    display_->ShowActions({3});
    // The marker's point is the place of letter 3: 30 + 3 * 24 = 102. The picture is looked for 12
    // pixels above it.
    EXPECT_EQ(display_->MarkerPoints()[0], (Point{102, 24}));
    for (int paint = 0; paint < 4; ++paint) {
      const Bitmap frame = display_->Compose();
      EXPECT_EQ(frame.GetPixel(102, 12) == kMarkerColour, c.drawn[paint])
          << "AlwaysHint " << c.alwaysHint << ", paint " << paint;
    }
    // Holds in both cases, so the count starts afresh with the second marker.
    EXPECT_EQ(display_->PaintCounter(), 4);
    // Reset the blink phase for the next case with a marker elsewhere.
    display_->ShowActions({});
  }
}

TEST_F(ZindyDisplayTest, RepeatedActionKeepsTheBlinkPhaseAndAfterSixPaintsTheMarkerGoes) {
  settings_.AlwaysHint = true;
  display_->ShowState(std::string(21, '.'));
  display_->ShowActions({0});
  display_->Compose();  // drawn; the repeat flag is now set
  display_->ShowActions({0});
  EXPECT_TRUE(display_->MarkerRepeat()) << "same place: the marker keeps blinking";
  display_->ShowActions({1});
  EXPECT_FALSE(display_->MarkerRepeat()) << "a moved marker appears at once";
  // The move to letter 1 began a new count, so the earlier paint does not add to these seven. The
  // point (-1, -1) means no marker.
  for (int i = 0; i < 7; ++i) display_->Compose();
  EXPECT_EQ(display_->MarkerPoints()[0], (Point{-1, -1}));
}

}  // namespace
}  // namespace vz::test
