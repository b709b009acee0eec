#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "image/PictureFile.h"
#include "platform/Settings.h"
#include "screen/PictureReading.h"

namespace vz {
namespace {

Bitmap Capture(const std::string& name) {
  PictureResult p = ReadPictureFile(std::filesystem::path(VZ_TEST_DATA_DIR) / "screens" / (name + ".png"));
  EXPECT_TRUE(p.Ok()) << name << ": " << p.Message();
  return std::move(p).Value();
}

// The site's page is found only through the page area of a Chromium
// window; the same picture in an unknown window reads as nothing.
TEST(PictureReadingTest, ReadsKeptCapturesAsTheirWindowWouldRead) {
  PictureReadOptions chromium;
  chromium.windowClass = "chromium";
  chromium.pageSize = Size{848, 600};
  const struct {
    const char* name;
    PictureReadOptions options;
    bool located;
    int mode;
    const char* state;
    std::optional<int> score, tokens;
  } cases[] = {
      {"board", {}, true, ModeBoard, "stream.........X.XX..", std::nullopt, std::nullopt},
      {"results", {}, true, ModeResults, "..............X......", 1234, 56},
      {"site-continue", {}, false, ModeNone, ".....................", std::nullopt, std::nullopt},
      {"site-continue", chromium, true, ModePageHome, ".....................", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    const PictureReading r = ReadGamePicture(Capture(c.name), GlyphTable::BuiltIn(), c.options);
    EXPECT_EQ(r.located, c.located) << c.name;
    EXPECT_EQ(r.mode, c.mode) << c.name;
    EXPECT_EQ(r.state, c.state) << c.name;
    EXPECT_EQ(r.score, c.score) << c.name;
    EXPECT_EQ(r.tokens, c.tokens) << c.name;
  }
}

// A window picture taken at a device scale reads as the same window at the
// game's own size does, with the scale it was found at and the origin in
// the picture's pixels (the page starts at (1, 20) in Chromium's windows,
// (1, 189) in Firefox's). The states are those the same run's scale-1
// pictures read (the word-finished element, 17, shows flat there).
TEST(PictureReadingTest, ReadsWindowPicturesTakenAtADeviceScale) {
  const struct {
    const char* name;
    double scale;
    int mode;
    const char* state;
    Point origin;
  } cases[] = {
      {"scaled/chromium-1.25-board", 1.25, ModeBoard, "stream.........X..X..", {1 + 925, 20 + 481}},
      {"scaled/chromium-2-board", 2.0, ModeBoard, "stream.........X..X..", {1 + 1481, 20 + 771}},
      // The next-round button, whose caption Chromium draws a pixel apart at a scale.
      {"scaled/chromium-2-next", 2.0, ModeBoard, "stream.........X..XX.", {1 + 1481, 20 + 771}},
      {"scaled/firefox-2-board", 2.0, ModeBoard, "stream.........X..X..", {1 + 1481, 189 + 771}},
  };
  for (const auto& c : cases) {
    const PictureReading r = ReadGamePicture(Capture(c.name));
    EXPECT_TRUE(r.located) << c.name;
    EXPECT_EQ(r.scale, c.scale) << c.name;
    EXPECT_EQ(r.mode, c.mode) << c.name;
    EXPECT_EQ(r.state, c.state) << c.name;
    EXPECT_EQ(r.origin, c.origin) << c.name;
    EXPECT_EQ(r.goldMarkers, 30) << c.name;
  }
  EXPECT_EQ(ReadGamePicture(Capture("board")).scale, 1.0);
}

TEST(PictureReadingTest, CountsGoldMarkersAndLeavesTheSettingsAsTheyWere) {
  const Settings saved = ProgramSettings();
  ProgramSettings().goldwordsonly = false;
  EXPECT_EQ(ReadGamePicture(Capture("board")).goldMarkers, 30);
  EXPECT_FALSE(ProgramSettings().goldwordsonly);
  ProgramSettings() = saved;
}

TEST(PictureReadingTest, PictureSmallerThanAnyGameWindowReadsAsNothing) {
  Bitmap small(kMinWindowPictureWidth - 1, kMinWindowPictureHeight);
  const PictureReading r = ReadGamePicture(std::move(small));
  EXPECT_FALSE(r.located);
  EXPECT_EQ(r.state, BlankScreenState());
}

}  // namespace
}  // namespace vz
