/*
 * Drives an Engine with whole screen readings and checks what it answers, what its word list holds
 * and which state flags it leaves. A reading is a string whose first six characters are the tiles
 * and where an X at index n means flag n is showing; an action below 6 is the index of a tile to
 * type, a higher one repeats a flag. All tests after the first run on an EngineHarness, whose Step
 * calls Decide and then waits for the finder, so the list can be read right afterwards. Build must
 * come first where a list is needed, because the first accepted reading only loads the dictionary.
 */
#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "tests/engine/EngineTestSupport.h"

namespace vz::test {
namespace {

using Words = std::vector<std::string>;

// Matching is by exact character and the pool need not be sorted. From "aelpps" the word "apple"
// uses both p tiles, "appple" fails for want of a third, and the dots in "a.b..." are passed over.
// Lower-casing is left to the caller, as "ABC" against "abc" shows.
TEST(CanSpell, UsesEachTileOnceAndNeverSpellsNothing) {
  struct Case {
    const char* pool;
    const char* word;
    bool expected;
  } cases[] = {
      {"aelpps", "apple", true},   {"aelpps", "apples", true}, {"aelpps", "papers", false},
      {"aelpps", "appple", false}, {"aelpps", "", false},      {"", "a", false},
      {"abc", "ABC", false},       {"cab", "abc", true},       {"a.b...", "ab", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Engine::CanSpell(c.pool, c.word), c.expected) << c.pool << " / " << c.word;
  }
}

struct BuildCase {
  const char* name;
  const char* dictionary;
  // Six characters, since Reading drops whatever comes after the sixth and the test expects
  // listLetters to return this exact string.
  const char* tiles;
  Settings settings;
  // 0 admits words of 3 to 6 letters; any other count admits words of exactly that length.
  int goldMarkers;
  Words expected;
};

// RandList is switched off here so that the expected order is fixed. A true aAscend lists z to a
// and a true lAscend lists the longest words first; with alpha and length both false the words
// stay in dictionary order.
Settings Order(bool alpha, bool length, bool aAscend = false, bool lAscend = false) {
  Settings s;
  s.AlphaList = alpha;
  s.LenList = length;
  s.RandList = false;
  s.A_Ascend = aAscend;
  s.L_Ascend = lAscend;
  return s;
}

// Kept out of order so that no sorted result can come straight from the file. The tiles "cheatz"
// spell all of these but "chats", which needs an s, so eight words are listed.
const char* const kTeach = "tea\neat\ncheat\ncat\nchat\nteach\nach\ntach\nchats\n";

TEST(EngineBuild, ListsSpellableWordsInTheChosenOrder) {
  // clang-format off
  const BuildCase cases[] = {
      {"double tiles used once each", "papers\napple\napples\nsap\nale\nappple\n", "aelpps",
       Order(true, false), 0, {"ale", "apple", "apples", "sap"}},
      {"capitals matched lower-cased, listed as stored", "Zoo\nzap\n", "zooxyw", Order(true, false),
       0, {"Zoo"}},
      {"A_Ascend 1 lists z to a", "cat\nact\ntac\n", "catxyz", Order(true, false, true), 0,
       {"tac", "cat", "act"}},
      {"length, shortest first, each length a to z", kTeach, "cheatz", Order(false, true), 0,
       {"ach", "cat", "eat", "tea", "chat", "tach", "cheat", "teach"}},
      {"length, longest first, each length still a to z", kTeach, "cheatz",
       Order(false, true, false, true), 0,
       {"cheat", "teach", "chat", "tach", "ach", "cat", "eat", "tea"}},
      {"twins side by side alphabetically", "cat\nact\ncat\n", "catxyz", Order(true, false), 0,
       {"act", "cat", "cat"}},
      {"twins side by side by length", "cat\ncats\nact\ncat\n", "catsxy", Order(false, true), 0,
       {"act", "cat", "cat", "cats"}},
      {"only 3 to 6 letters without gold markers", "at\ncat\n", "catxyz", Order(true, false), 0,
       {"cat"}},
      {"gold markers pick one length", "at\ncat\n", "catxyz", Order(true, false), 2, {"at"}},
      {"six gold markers list six-letter words only", "cat\nscathe\nchaste\nache\n", "scathe",
       Order(true, false), 6, {"chaste", "scathe"}},
      {"no order set keeps dictionary order", "cat\nact\ntac\n", "catxyz", Order(false, false), 0,
       {"cat", "act", "tac"}},
  };
  // clang-format on
  for (const BuildCase& c : cases) {
    SCOPED_TRACE(c.name);
    EngineHarness h(c.dictionary, c.settings);
    // Has to precede Build: the count decides which word lengths that finder run accepts.
    h.engine().SetGoldMarkerCount(c.goldMarkers);
    EXPECT_EQ(h.Build(c.tiles), c.expected);
    // The letters are kept in tile order, not sorted: "scathe" comes back as "scathe".
    EXPECT_EQ(h.engine().listLetters(), c.tiles);
  }
}

TEST(EngineBuild, RandomOrderListsTheSameWords) {
  Settings random;
  random.AlphaList = false;
  random.RandList = true;
  EngineHarness h(kTeach, random);
  Words words = h.Build("cheatz");
  // The order changes with the clock, so only the set of words, twins included, can be compared.
  std::sort(words.begin(), words.end());
  EXPECT_EQ(words, (Words{"ach", "cat", "chat", "cheat", "eat", "tach", "tea", "teach"}));
}

// The random order is the generator's, seeded with the clock in whole
// seconds: each word goes in at the first value modulo the list length
// (the same value for every insertion within a second), then the list is
// shuffled by moving each item i in turn to the next value modulo n.
TEST(EngineBuild, RandomOrderIsTheClocksPermutation) {
  // The clock is set through a free function and outlives any one engine, so the destructor takes
  // it back however the test ends. Being declared before the harness, it is destroyed after it,
  // when no finder can still ask for the time.
  struct FixedClock {
    FixedClock() {
      SetOrderClock([] { return int64_t{1700000000}; });
    }
    ~FixedClock() { SetOrderClock(nullptr); }
  } clock;
  Settings random;
  random.AlphaList = false;
  random.RandList = true;
  EngineHarness h(kTeach, random);
  EXPECT_EQ(h.Build("cheatz"), (Words{"cheat", "chat", "teach", "cat", "eat", "tach", "ach", "tea"}));

  // Filling the list by hand leaves the random insert positions out, so the second expectation
  // pins the shuffle alone.
  InMemoryWordList& list = h.list();
  list.Clear();
  for (const char* w : {"a", "b", "c", "d", "e", "f", "g"}) list.Insert(-1, w);
  h.engine().ShuffleWordList();
  EXPECT_EQ(list.Items(), (Words{"b", "a", "f", "c", "e", "d", "g"}));
}

TEST(EngineBuild, ShippedDictionaryAgreesWithPlainScan) {
  EngineHarness h(ReadFile(std::filesystem::path(VZ_SOURCE_DIR) / "data/dictionary.dat"));
  const Words built = h.Build("aelpst");
  Words expected;
  h.store().ForEachWord([&](std::string_view w) {
    // The same 3 to 6 letter range the finder uses without gold markers. The word is not
    // lower-cased here although the finder does so, hence the two agree only while the file has no
    // capitalised word that these tiles could spell.
    if (w.size() >= 3 && w.size() <= 6 && Engine::CanSpell("aelpst", w)) expected.emplace_back(w);
  });
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(built, expected);
  // Two empty lists would also be equal; this makes sure the comparison had something to compare.
  EXPECT_GT(built.size(), 20u);
}

TEST(EngineBuild, MissingDictionaryIsRetriedEachStepUntilItAppears) {
  EngineHarness h("cat\n");
  const auto path = std::filesystem::path(h.settings().Dictionary);
  // The harness has written the file but nothing is read before the first step, so moving it away
  // now is early enough to make the first load fail.
  std::filesystem::rename(path, path.string() + ".away");
  h.Step(BlankScreenState());
  EXPECT_TRUE(h.store().dictionaryMissing.load());
  EXPECT_FALSE(h.store().dictionaryLoaded.load());
  h.Step(BlankScreenState());
  EXPECT_TRUE(h.store().dictionaryMissing.load());

  // The same engine must recover by itself: one more step loads the file and also takes
  // dictionaryMissing back.
  std::filesystem::rename(path.string() + ".away", path);
  h.Step(BlankScreenState());
  EXPECT_FALSE(h.store().dictionaryMissing.load());
  EXPECT_TRUE(h.store().dictionaryLoaded.load());
}

TEST(EngineBuild, TilesKnownAtLoadWaitForARoundWithoutFlag15) {
  EngineHarness h("cat\nact\n");
  h.Step(Reading("catxyz", {15}));  // loads only
  // Loading with tiles already on the board leaves roundListBuilt set while the list is still
  // empty, which is why the next reading with flag 15 starts no finder.
  EXPECT_TRUE(h.engine().roundListBuilt.load());
  EXPECT_EQ(h.Step(Reading("catxyz", {15})), ActionList{});
  EXPECT_FALSE(h.engine().finderBusy.load());
  EXPECT_EQ(h.list().Count(), 0);
  // Two readings are needed: the first without flag 15 only lifts the freeze, the second starts
  // the finder.
  h.Step(Reading("catxyz"));  // flag 15 gone: the freeze ends
  h.Step(Reading("catxyz"));
  EXPECT_EQ(h.list().Items(), (Words{"act", "cat"}));
}

TEST(EngineDecide, ShortReadingIsRejectedWithoutChangingState) {
  // Lengths 0, 6 and 19, the last being one short of the limit. Each gets a fresh engine, so that
  // state left by one rejected reading cannot hide behind another.
  for (const std::string& reading : {std::string(), std::string("catxyz"), std::string(19, '.')}) {
    EngineHarness h("cat\n");
    EXPECT_EQ(h.engine().Decide(reading), ActionList{});
    EXPECT_NE(h.engine().LastError().find("at least 20"), std::string::npos) << reading;
    EXPECT_FALSE(h.engine().finderBusy.load());
    EXPECT_TRUE(h.engine().screenState().empty());
    EXPECT_FALSE(h.store().dictionaryLoaded.load());
  }
  // Exactly 20 characters is enough: the reading is accepted and the dictionary gets loaded.
  EngineHarness h("cat\n");
  h.Step(std::string(20, '.'));
  EXPECT_TRUE(h.engine().LastError().empty());
  EXPECT_TRUE(h.store().dictionaryLoaded.load());
}

TEST(EngineDecide, InterruptScreensWinOverPlayingOnceLoaded) {
  struct Case {
    std::vector<int> flags;
    // The single flag answered when several show. In each pair here it is the lower one, so 6 is
    // answered and the word-finished flag 17 is not.
    int32_t expected;
  } cases[] = {{{8, 12}, 8}, {{19}, 19}, {{14, 19}, 14}, {{6, 17}, 6}};
  for (const Case& c : cases) {
    EngineHarness h("cat\nact\n");
    h.Build("catxyz");
    ScreenState r = Reading("catxyz");
    for (int f : c.flags) r[f] = 'X';
    EXPECT_EQ(h.Step(r), ActionList{c.expected});
    EXPECT_TRUE(h.engine().stepDone.load());
    // The forgotten letters make the next reading count as a new board, even if the tiles have not
    // changed.
    EXPECT_EQ(h.engine().listLetters(), "");
  }
}

TEST(EngineDecide, InterruptScreensIgnoredBeforeTheDictionaryLoads) {
  EngineHarness h("cat\n");
  // Decide is called directly to look at its answer before the load is waited for; WaitForFinder
  // then covers the dictionary load as well as list builds.
  EXPECT_EQ(h.engine().Decide(Reading("", {8})), ActionList{});
  EXPECT_TRUE(h.engine().WaitForFinder(std::chrono::seconds(10)));
  EXPECT_TRUE(h.store().dictionaryLoaded.load());
}

TEST(EngineDecide, InterruptScreenForcesARebuildOfTheSameLetters) {
  EngineHarness h("cat\nact\n");
  h.Build("catxyz");
  // Removes "act", so that its return below can only come from a rebuild.
  h.list().Delete(0);
  h.Step(Reading("catxyz", {9}));
  // No extra reading is spent on ending the freeze, as a plain change of letters would need: the
  // interrupt screen has already cleared the way.
  EXPECT_EQ(h.Step(Reading("catxyz")), ActionList{});  // a finder run
  EXPECT_EQ(h.list().Items(), (Words{"act", "cat"}));
}

TEST(EngineDecide, EmptyBoardSetsStepDone) {
  EngineHarness h("cat\n");
  h.Build("catxyz");
  EXPECT_EQ(h.Step(Reading("......")), ActionList{});
  EXPECT_TRUE(h.engine().stepDone.load());
  // Any tile back on the board is enough to take stepDone away, even when there is nothing to
  // type.
  EXPECT_EQ(h.Step(Reading("ca....")), ActionList{});
  EXPECT_FALSE(h.engine().stepDone.load());
}

// "Zoo" is listed because matching lower-cases it, but the stored capital Z equals no lower-case
// tile, so no letter is typed. Flags 18 and 17 must still be answered, or the engine would hang on
// such a word.
TEST(EngineDecide, CapitalisedWordIsNeverTypedButStillFinishes) {
  EngineHarness h("Zoo\n");
  EXPECT_EQ(h.Build("zooxyw"), Words{"Zoo"});
  EXPECT_EQ(h.Step(Reading("zooxyw")), ActionList{});
  EXPECT_EQ(h.Step(Reading("zooxyw", {18})), ActionList{18});
  EXPECT_EQ(h.Step(Reading("zooxyw", {17})), ActionList{17});
}

TEST(EngineDecide, TileShuffleKeepsListAndSelection) {
  EngineHarness h(kTeach);
  const Words built = h.Build("cheatz");
  h.Step(Reading("cheatz"));  // ends the build's freeze
  h.list().Select(4);         // "eat"
  // The letters are the same in another order, so no rebuild starts. The e of "eat" now lies at
  // index 5, which shows that tile positions come from the current reading and not from the build.
  EXPECT_EQ(h.Step(Reading("zchate")), ActionList{5});
  EXPECT_FALSE(h.engine().finderBusy.load());
  EXPECT_EQ(h.list().Items(), built);
  EXPECT_EQ(h.list().Selected(), 4);
}

TEST(EngineDecide, NewLettersRebuildOnceTheRoundFreezeEnds) {
  EngineHarness h("cat\ndog\n");
  EXPECT_EQ(h.Build("catxyz"), Words{"cat"});
  h.Step(Reading("dogxyz", {15}));
  h.Step(Reading("dogxyz", {15}));
  h.Step(Reading("dogxyz"));  // clears the freeze
  // The old list must survive until here: two readings with flag 15 and the one that clears the
  // freeze leave it alone, and only the next one rebuilds.
  EXPECT_EQ(h.list().Items(), Words{"cat"});
  EXPECT_EQ(h.Step(Reading("dogxyz")), ActionList{});
  EXPECT_EQ(h.list().Items(), Words{"dog"});
  EXPECT_EQ(h.engine().listLetters(), "dogxyz");
}

TEST(EngineDecide, GoldWordsDoneAsksForANewGame) {
  Settings gold;
  gold.goldwordsonly = true;
  EngineHarness h("cat\n", gold);
  h.Build("catxyz");
  // With no markers left and all six tiles known, flag 15 is answered instead of typing on.
  EXPECT_EQ(h.Step(Reading("catxyz", {15})), ActionList{15});
  // A tile still unknown, or markers left: play on.
  EXPECT_EQ(h.Step(Reading("ca.xyz", {15})), ActionList{});
  h.engine().SetGoldMarkerCount(3);
  // The same reading as the first, but with three markers left the engine types the c of "cat" at
  // index 0.
  EXPECT_EQ(h.Step(Reading("catxyz", {15})), ActionList{0});
}

// One round: type every letter of each word as its tile empties, submit,
// advance, and wrap.
TEST(EngineDecide, PlaysARoundEndToEnd) {
  EngineHarness h("cat\nact\n");
  EXPECT_EQ(h.Build("tacxyz"), (Words{"act", "cat"}));

  // clang-format off
  struct Step {
    const char* tiles;
    std::vector<int> flags;
    ActionList expected;
    int selected;
    bool stepDone;
  } steps[] = {
      {"tacxyz", {}, {1}, 0, false},       // a
      {"t.cxyz", {}, {2}, 0, false},       // c
      {"t..xyz", {}, {0}, 0, false},       // t
      {"...xyz", {}, {}, 0, false},        // waiting for the game
      {"...xyz", {17}, {17}, 1, true},     // submitted: next word
      {"...xyz", {17}, {17}, 1, true},     // same signal: no second advance
      {"tacxyz", {}, {2}, 1, false},       // c of cat
      {"ta.xyz", {}, {1}, 1, false},       // a
      {"t..xyz", {}, {0}, 1, false},       // t
      {"...xyz", {17}, {17}, 0, true},     // last word: wrap to the first
  };
  // clang-format on
  for (const Step& s : steps) {
    ScreenState r = Reading(s.tiles);
    for (int f : s.flags) r[f] = 'X';
    SCOPED_TRACE(r);
    EXPECT_EQ(h.Step(r), s.expected);
    EXPECT_EQ(h.list().Selected(), s.selected);
    EXPECT_EQ(h.engine().stepDone.load(), s.stepDone);
  }
  EXPECT_TRUE(h.engine().listWrapped.load());
  // Wrapping does not shorten the list: with the default settings played words stay in it.
  EXPECT_EQ(h.list().Count(), 2);
}

TEST(EngineDecide, FinishedWordAdvancesOrIsRemoved) {
  struct Case {
    const char* name;
    bool remPlayed;
    int selected;
    Words items;
    // A removed word pulls the next one into its index, so the selection stays put: taking "cat"
    // from index 1 leaves "tac" there. Only when the last item goes does it return to 0.
    int selectedAfter;
    bool wrapped;
  } cases[] = {
      {"kept, middle", false, 1, {"act", "cat", "tac"}, 2, false},
      {"kept, last wraps", false, 2, {"act", "cat", "tac"}, 0, true},
      {"removed, first", true, 0, {"cat", "tac"}, 0, false},
      {"removed, middle", true, 1, {"act", "tac"}, 1, false},
      {"removed, last wraps", true, 2, {"act", "cat"}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings s;
    s.RemPlayed = c.remPlayed;
    EngineHarness h("tac\ncat\nact\n", s);
    h.Build("catxyz");
    h.list().Select(c.selected);
    EXPECT_EQ(h.Step(Reading("......", {17})), ActionList{17});
    EXPECT_EQ(h.list().Items(), c.items);
    EXPECT_EQ(h.list().Selected(), c.selectedAfter);
    EXPECT_EQ(h.engine().listWrapped.load(), c.wrapped);
  }
}

TEST(EngineDecide, NewGameInsteadOfReplayingAfterTheListWraps) {
  for (bool newGame : {false, true}) {
    Settings s;
    s.newgamevsrelist = newGame;
    EngineHarness h("tac\ncat\nact\n", s);
    h.Build("catxyz");
    h.list().Select(2);
    // The list wraps during this very reading, so flag 15 is not yet answered even with
    // newgamevsrelist set.
    EXPECT_EQ(h.Step(Reading("......", {17, 15})), ActionList{17});  // wraps to 0
    // Flag 17 has to vanish for one reading, otherwise the next one would count as the same
    // finished word and advance nothing.
    h.Step(Reading("......", {15}));
    const ActionList expected = newGame ? ActionList{17, 15} : ActionList{17};
    EXPECT_EQ(h.Step(Reading("......", {17, 15})), expected);
    EXPECT_EQ(h.list().Selected(), 1);
  }
}

TEST(EngineLists, AlphaTwiceRestoresAndKeepsSelectedIndex) {
  EngineHarness h(kTeach);
  const Words built = h.Build("cheatz");
  h.list().Select(3);
  // The engine holds a pointer to these settings, so the change takes effect at the next sort
  // without a rebuild.
  h.settings().A_Ascend = true;
  h.engine().SortWordList(true, false);
  Words reversed = built;
  std::reverse(reversed.begin(), reversed.end());
  EXPECT_EQ(h.list().Items(), reversed);
  // The index is kept, not the word: 3 was "cheat" before the reversal and is "eat" after it.
  EXPECT_EQ(h.list().Selected(), 3);
  h.settings().A_Ascend = false;
  h.engine().SortWordList(true, false);
  EXPECT_EQ(h.list().Items(), built);
  EXPECT_EQ(h.list().Selected(), 3);
}

TEST(EngineLists, LengthButtonSequenceGivesLengthsWithEachAToZ) {
  EngineHarness h(kTeach);
  h.Build("cheatz");
  for (bool longestFirst : {true, false}) {
    h.settings().L_Ascend = longestFirst;
    h.engine().SortWordList(false, true);
    // This second sort only exchanges words of equal length, so it relies on the sort by length
    // just before it.
    h.engine().SortWordList(true, true);
    const Words expected = longestFirst ? Words{"cheat", "teach", "chat", "tach", "ach", "cat", "eat", "tea"}
                                        : Words{"ach", "cat", "eat", "tea", "chat", "tach", "cheat", "teach"};
    EXPECT_EQ(h.list().Items(), expected);
    EXPECT_EQ(h.list().Selected(), -1);
  }
}

TEST(EngineLists, ShuffleKeepsTheWordsAndClearsTheSelection) {
  EngineHarness h(kTeach);
  const Words built = h.Build("cheatz");
  h.list().Select(1);
  h.engine().ShuffleWordList();
  Words shuffled = h.list().Items();
  std::sort(shuffled.begin(), shuffled.end());
  // The built list is already a to z, so sorting the shuffled copy must give it back exactly.
  EXPECT_EQ(shuffled, built);
  EXPECT_EQ(h.list().Selected(), -1);
}

// The finder must stop when the engine goes away, even in the middle of a
// build that would run for hours (mixed case defeats the sorted fast path).
TEST(EngineLifetime, DestroyingTheEngineStopsARunningFinder) {
  std::string dict;
  std::string letters = "abcdef";
  std::vector<std::string> perms;
  std::sort(letters.begin(), letters.end());
  do {
    // 720 orders of six letters with four prefixes each give 2,880 entries, and 40 repetitions
    // make 115,200 words, all of which the tiles "abcdef" can spell.
    for (size_t len = 3; len <= 6; ++len) perms.push_back(letters.substr(0, len));
  } while (std::next_permutation(letters.begin(), letters.end()));
  for (int rep = 0; rep < 40; ++rep) {
    // Taken by value, so that capitalising a word in the odd rounds does not change perms for the
    // later ones.
    for (std::string w : perms) {
      if (rep % 2) w[0] = static_cast<char>(w[0] - 'a' + 'A');
      dict += w;
      dict += '\n';
    }
  }
  auto h = std::make_unique<EngineHarness>(dict);
  // Loads the dictionary in a step of its own, so that the next Decide goes straight to the build.
  h->Step(BlankScreenState());
  ASSERT_TRUE(h->store().dictionaryLoaded.load());
  // Not Step, which would wait for the finder and fail after ten seconds.
  EXPECT_EQ(h->engine().Decide(Reading("abcdef")), ActionList{});
  EXPECT_TRUE(h->engine().finderBusy.load());
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // If the build were already over, the reset below would prove nothing about stopping it.
  ASSERT_TRUE(h->engine().finderBusy.load());  // mid-build
  // The harness declares its engine last, so it is destroyed first, while the store the finder
  // reads still exists.
  h.reset();                                   // must return, not wait for the build
}

}  // namespace
}  // namespace vz::test
