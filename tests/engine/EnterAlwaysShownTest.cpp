#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "tests/engine/EngineTestSupport.h"

namespace vz::test {
namespace {

// A game that draws its word-finished element on the whole board, entered
// letters or not (as the practice game does): every word must still be
// played once, in list order, never the same word again.
TEST(EngineDecide, WordFinishedElementThatNeverHidesStillAdvancesEveryWord) {
  EngineHarness h("act\ncat\ntax\n");
  ASSERT_EQ(h.Build("tacxyz"), (std::vector<std::string>{"act", "cat", "tax"}));

  struct Step {
    const char* tiles;
    ActionList expected;
    int selected;
  } steps[] = {
      {"tacxyz", {1}, 0},   // a of act
      {"t.cxyz", {2}, 0},   // c
      {"t..xyz", {0}, 0},   // t
      {"...xyz", {17}, 1},  // act entered: on to cat
      {"...xyz", {17}, 1},  // the same finished word read twice: no skip
      {"tacxyz", {2}, 1},   // c of cat, with the element still showing
      {"ta.xyz", {1}, 1},   // a
      {"t..xyz", {0}, 1},   // t
      {"...xyz", {17}, 2},  // cat entered: on to tax
      {"tacxyz", {0}, 2},   // t of tax
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.tiles);
    EXPECT_EQ(h.Step(Reading(s.tiles, {17})), s.expected);
    EXPECT_EQ(h.list().Selected(), s.selected);
  }
}

}  // namespace
}  // namespace vz::test
