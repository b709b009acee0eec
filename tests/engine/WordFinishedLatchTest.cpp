#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "tests/engine/EngineTestSupport.h"

namespace vz::test {
namespace {

// One reading of the board and what the engine must answer.
struct Step {
  const char* tiles;
  bool wordFinished;  // flag 17 on screen
  ActionList expected;
  int selected;  // afterwards
};

struct Scenario {
  const char* name;
  std::vector<Step> steps;
};

// The word-finished element (17) advances the selection once; only a
// reading without it lets it advance again. Each scenario starts from the
// list act, cat, tax with nothing typed.
TEST(EngineDecide, WordFinishedAdvancesOncePerShowing) {
  const Scenario scenarios[] = {
      {"a game that shows 17 only while letters are entered: every word once, in order",
       {
           {"tacxyz", false, {1}, 0},  // a of act
           {"t.cxyz", true, {2}, 0},   // c
           {"t..xyz", true, {0}, 0},   // t
           {"...xyz", true, {17}, 1},  // act entered: on to cat
           {"...xyz", true, {17}, 1},  // the same finished word read twice: no skip
           {"tacxyz", false, {2}, 1},  // submitted, 17 gone: c of cat
           {"ta.xyz", true, {1}, 1},   // a
           {"t..xyz", true, {0}, 1},   // t
           {"...xyz", true, {17}, 2},  // cat entered: on to tax
           {"tacxyz", false, {0}, 2},  // t of tax
       }},
      {"a reading taken before the game redrew after a submit still shows 17 and used tiles",
       {
           {"tacxyz", false, {1}, 0},
           {"t.cxyz", true, {2}, 0},
           {"t..xyz", true, {0}, 0},
           {"...xyz", true, {17}, 1},  // act entered: on to cat
           {"ta.xyz", true, {17}, 1},  // half redrawn: nothing of cat can be typed
           {"t..xyz", true, {0}, 1},   // taken for c and a already typed
           {"...xyz", true, {17}, 1},  // 17 never went away: cat is not skipped
           {"tacxyz", false, {2}, 1},  // redrawn: cat again from its first letter
       }},
  };
  for (const Scenario& scenario : scenarios) {
    SCOPED_TRACE(scenario.name);
    EngineHarness h("act\ncat\ntax\n");
    ASSERT_EQ(h.Build("tacxyz"), (std::vector<std::string>{"act", "cat", "tax"}));
    for (const Step& s : scenario.steps) {
      SCOPED_TRACE(std::string(s.tiles) + (s.wordFinished ? " with 17" : ""));
      const ScreenState reading = s.wordFinished ? Reading(s.tiles, {17}) : Reading(s.tiles);
      EXPECT_EQ(h.Step(reading), s.expected);
      EXPECT_EQ(h.list().Selected(), s.selected);
    }
  }
}

}  // namespace
}  // namespace vz::test
