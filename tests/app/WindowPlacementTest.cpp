#include "app/WindowPlacement.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vz {
namespace {

// A 1600 x 900 screen with a 30-pixel panel at the top.
constexpr Rect kWorkArea{0, 30, 1600, 900};
constexpr Size kWindow{236, 380};

TEST(FirstPlacementTest, BesideTheGameElseAtTheWorkAreasRightEdge) {
  const struct {
    std::string name;
    std::optional<Rect> game;
    Point want;
  } cases[] = {
      {"no game: right edge, below the panel", std::nullopt, {1364, 30}},
      {"room on the right: right beside it", Rect{100, 60, 1100, 860}, {1100, 60}},
      {"game at the right edge: on its left", Rect{700, 60, 1600, 860}, {464, 60}},
      // Too tall to sit beside it at its top: pulled up inside the area.
      {"game low on the screen", Rect{100, 700, 1100, 900}, {1100, 520}},
      {"game wider than the screen leaves room: right edge", Rect{0, 30, 1600, 900}, {1364, 30}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FirstPlacement(kWindow, c.game, kWorkArea), c.want) << c.name;
  }
}

TEST(PlaceBesideTest, TakesTheNearestSideWithRoom) {
  const Rect avoid{400, 300, 900, 600};
  const struct {
    std::string name;
    Rect window;
    std::optional<Point> want;
  } cases[] = {
      {"overlapping the right part: right", {800, 350, 1036, 730}, Point{900, 350}},
      {"overlapping the left part: left", {450, 350, 686, 730}, Point{164, 350}},
      {"kept inside the area on the other axis", {800, 700, 1036, 1080}, Point{900, 520}},
  };
  for (const auto& c : cases) EXPECT_EQ(PlaceBeside(c.window, avoid, kWorkArea), c.want) << c.name;

  // A band across the whole area leaves only above and below.
  const Rect band{0, 420, 1600, 500};
  EXPECT_EQ(PlaceBeside({500, 300, 736, 680}, band, kWorkArea), (Point{500, 500}));
  EXPECT_EQ(PlaceBeside({500, 100, 736, 480}, band, kWorkArea), (Point{500, 40}));

  // A work area no wider than the avoided rectangle and too short above
  // and below leaves no room.
  EXPECT_EQ(PlaceBeside({450, 350, 686, 730}, avoid, Rect{300, 200, 1000, 700}), std::nullopt);
}

TEST(KeepInsideTest, PullsARememberedPlaceBackOntoTheScreen) {
  EXPECT_EQ(KeepInside({1500, -50}, kWindow, kWorkArea), (Point{1364, 30}));
  EXPECT_EQ(KeepInside({-300, 600}, kWindow, kWorkArea), (Point{0, 520}));
  EXPECT_EQ(KeepInside({200, 100}, kWindow, kWorkArea), (Point{200, 100}));
}

}  // namespace
}  // namespace vz
