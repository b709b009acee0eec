#include "image/SearchMemo.h"

#include <functional>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "image/ImageSearch.h"
#include "image/Toolkit.h"
#include "platform/FakeDesktop.h"
#include "tests/image/ResourceOverride.h"

namespace vz {
namespace {

constexpr Colour kDark = MakeColour(10, 10, 10);
constexpr Colour kRed = MakeColour(200, 0, 0);
constexpr Colour kBlue = MakeColour(0, 0, 200);
constexpr int kNeedleId = 9202;

// A 3 x 2 two-colour picture, red on top, or blue on top when `flipped`.
Bitmap Needle(bool flipped = false) {
  Bitmap b(3, 2);
  for (int x = 0; x < 3; ++x) {
    b.SetPixel(x, 0, flipped ? kBlue : kRed);
    b.SetPixel(x, 1, flipped ? kRed : kBlue);
  }
  return b;
}

void Draw(Bitmap& content, const Bitmap& picture, Point at) {
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) content.SetPixel(at.x + x, at.y + y, picture.GetPixel(x, y));
}

// What a search depends on, changed step by step; the memo's answer must be
// a fresh search's after every change.
struct Search {
  Bitmap content;
  Rect rect{0, 0, 59, 39};
  int percentage = 0;
  int tolerance = 0;
  std::optional<test::ResourceOverride> resources;
};

class SearchMemoTest : public ::testing::Test {
 protected:
  SearchMemoTest() : desktop_(Size{300, 200}) {
    FakeWindow game;
    game.rect = {0, 0, 100, 80};
    game_ = desktop_.AddWindow(std::move(game));
    SetActiveDesktop(&desktop_);
  }
  ~SearchMemoTest() override {
    SetWindowSnapshot(Bitmap());
    SetActiveDesktop(nullptr);
    SetMatchTolerance(kRestingMatchTolerance);
  }
  FakeDesktop desktop_;
  WindowId game_ = kNoWindow;
};

TEST_F(SearchMemoTest, AnswersAsAFreshSearchAfterEachChangeOfWhatTheSearchDependsOn) {
  Search s;
  s.content = Bitmap(100, 80);
  s.content.Fill(kDark);
  Draw(s.content, Needle(), {20, 10});
  s.resources.emplace();
  s.resources->Add(kNeedleId, Needle());

  struct Step {
    const char* name;
    std::function<void(Search&)> change;
    bool found;
    Point at;
  } steps[] = {
      {"first search", [](Search&) {}, true, {21, 11}},
      {"nothing changed", [](Search&) {}, true, {21, 11}},
      {"the picture moved within the region",
       [](Search& s) {
         s.content.FillRect({20, 10, 23, 12}, kDark);
         Draw(s.content, Needle(), {30, 20});
       },
       true,
       {31, 21}},
      {"one pixel of it changed", [](Search& s) { s.content.SetPixel(31, 20, MakeColour(200, 5, 0)); }, false, {}},
      {"a tolerance that takes the changed pixel in", [](Search& s) { s.tolerance = 5; }, true, {31, 21}},
      {"the tolerance back", [](Search& s) { s.tolerance = 0; }, false, {}},
      {"a share that allows one pixel in six", [](Search& s) { s.percentage = 17; }, true, {31, 21}},
      {"a region beside it",
       [](Search& s) {
         s.rect = {40, 0, 99, 79};
       },
       false,
       {}},
      {"the region back",
       [](Search& s) {
         s.rect = {0, 0, 59, 39};
       },
       true,
       {31, 21}},
      {"the resource picture replaced",
       [](Search& s) {
         s.resources.reset();
         s.resources.emplace();
         s.resources->Add(kNeedleId, Needle(true));
       },
       false,
       {}},
      {"the screen showing the new picture",
       [](Search& s) {
         Draw(s.content, Needle(true), {5, 30});
       },
       true,
       {6, 31}},
      {"a change outside the region", [](Search& s) { s.content.SetPixel(90, 70, kRed); }, true, {6, 31}},
  };

  SearchMemo memo;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change(s);
    SetWindowSnapshot(s.content.Clone());
    SetMatchTolerance(s.tolerance);
    const Point untouched{-5, -5};
    Point fresh = untouched;
    const bool freshFound = s.percentage > 0 ? FindImageInRegionFuzzy(game_, kNeedleId, fresh, s.rect, s.percentage)
                                             : FindImageInRegion(game_, kNeedleId, fresh, s.rect);
    Point remembered = untouched;
    EXPECT_EQ(memo.Find(game_, kNeedleId, s.rect, s.percentage, remembered), freshFound);
    EXPECT_EQ(remembered, fresh);
    EXPECT_EQ(freshFound, step.found);
    EXPECT_EQ(fresh, step.found ? step.at : untouched);
  }
}

TEST_F(SearchMemoTest, SearchesBeyondWhatIsRememberedAndLargeRegionsAnswerAfresh) {
  test::ResourceOverride resources;
  resources.Add(kNeedleId, Needle());
  Bitmap content(300, 200);
  content.Fill(kDark);
  Draw(content, Needle(), {170, 100});
  SetWindowSnapshot(content.Clone());
  // More small regions than are remembered, and the whole window, each
  // asked in two rounds with the picture moved between them.
  std::vector<Rect> rects;
  for (int i = 0; i < static_cast<int>(SearchMemo::kMaxEntries) + 3; ++i) rects.push_back({160 - i, 95, 190, 115});
  rects.push_back({0, 0, 299, 199});
  SearchMemo memo;
  for (const Point at : {Point{171, 101}, Point{181, 111}}) {
    for (const Rect& rect : rects) {
      Point found;
      ASSERT_TRUE(memo.Find(game_, kNeedleId, rect, 0, found)) << rect.left << "," << rect.top;
      EXPECT_EQ(found, at) << rect.left << "," << rect.top;
    }
    content.FillRect({170, 100, 173, 102}, kDark);
    Draw(content, Needle(), {180, 110});
    SetWindowSnapshot(content.Clone());
  }
}

}  // namespace
}  // namespace vz
