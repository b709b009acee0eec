/*
 * Checks how a word list gets its order, whether by insertion, by sorting later or by shuffling.
 * ListBuilder is compared with a plain model that inserts each word where the position functions
 * say, and those functions are then checked on small lists. A position is the index to insert
 * before, and -1 means the end.
 */
#include <cctype>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/WordOrder.h"

namespace vz {
namespace {

using Words = std::vector<std::string>;

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The insertion rules applied literally, one linear scan per word.
Words ScanBuild(const Words& dictionary, const ListOrder& order) {
  Words items;
  for (const std::string& w : dictionary) {
    const std::string lw = Lower(w);
    // The position is looked up with the lower-cased word while the stored spelling goes into the
    // list, so a list with capitals need not stay sorted.
    const int pos = order.alphaList ? AlphaPosition(items, lw, order.aAscend)
                                    : LengthPosition(items, lw, order.lAscend);
    items.insert(pos < 0 ? items.end() : items.begin() + pos, w);
  }
  return items;
}

TEST(ListBuilder, MatchesLinearInsertionScans) {
  std::mt19937 rng(7);
  const std::string alphabet = "abcdeABC";
  for (int round = 0; round < 40; ++round) {
    // Every other round lower case only, which the builder binary-searches.
    const bool mixed = round % 2;
    Words dictionary;
    for (int i = 0; i < 60; ++i) {
      std::string w(3 + rng() % 4, 'a');
      // The first five letters of the alphabet are the lower-case ones, so modulo 5 leaves
      // capitals out.
      for (char& c : w) c = alphabet[rng() % (mixed ? alphabet.size() : 5)];
      dictionary.push_back(w);
      if (rng() % 8 == 0) dictionary.push_back(w);  // twins
    }
    for (int o = 0; o < 4; ++o) {
      ListOrder order;
      // The four values of o stand for a to z, z to a, shortest first and longest first.
      order.alphaList = o < 2;
      order.lenList = o >= 2;
      order.aAscend = o == 1;
      order.lAscend = o == 3;
      ListBuilder builder(order);
      for (const std::string& w : dictionary) builder.Add(w, Lower(w));
      ASSERT_EQ(builder.Finish(), ScanBuild(dictionary, order)) << "round " << round << " order " << o;
    }
  }
}

TEST(InsertionScans, EqualWordGoesBeforeItsTwin) {
  const Words items = {"act", "cat", "tac"};
  EXPECT_EQ(AlphaPosition(items, "cat", false), 1);
  EXPECT_EQ(AlphaPosition(items, "zzz", false), -1);
  EXPECT_EQ(LengthPosition(items, "cat", false), 1);
  // No item is longer than four letters, so "cats" goes to the end; with the longest first it goes
  // to index 0.
  EXPECT_EQ(LengthPosition(items, "cats", false), -1);
  EXPECT_EQ(LengthPosition(items, "at", false), 0);
  EXPECT_EQ(LengthPosition(items, "cats", true), 0);
}

TEST(SortItems, ExchangeSortOrders) {
  // clang-format off
  struct Case {
    const char* name;
    Words items;
    // With both alphabetical and byLength set, words change places only with others of their
    // length: "teach" and "cheat" swap slots 0 and 2, "tea" and "ach" slots 1 and 3.
    bool alphabetical, byLength, aAscend, lAscend;
    Words expected;
  } cases[] = {
      {"a to z", {"tac", "act", "cat"}, true, false, false, false, {"act", "cat", "tac"}},
      {"z to a", {"act", "tac", "cat"}, true, false, true, false, {"tac", "cat", "act"}},
      {"capitals sort before lower case", {"cat", "Zoo"}, true, false, false, false, {"Zoo", "cat"}},
      {"alphabetical within each length only", {"teach", "tea", "cheat", "ach"}, true, true, false,
       false, {"cheat", "ach", "teach", "tea"}},
      {"by length, shortest first", {"teach", "tea", "chat"}, false, true, false, false,
       {"tea", "chat", "teach"}},
      {"by length, longest first", {"tea", "teach", "chat"}, false, true, false, true,
       {"teach", "chat", "tea"}},
      {"neither leaves the list", {"b", "a"}, false, false, false, false, {"b", "a"}},
  };
  // clang-format on
  for (Case& c : cases) {
    SortItems(c.items, c.alphabetical, c.byLength, c.aAscend, c.lAscend);
    EXPECT_EQ(c.items, c.expected) << c.name;
  }
}

TEST(ShuffleItems, KeepsEveryWord) {
  Words items = {"a", "b", "c", "d", "e", "f", "g"};
  ShuffleItems(items);
  std::sort(items.begin(), items.end());
  EXPECT_EQ(items, (Words{"a", "b", "c", "d", "e", "f", "g"}));
  Words none;
  ShuffleItems(none);
  EXPECT_TRUE(none.empty());
  // An empty list has no index to pick and a value modulo 0 is undefined, so the answer is -1.
  EXPECT_EQ(RandomPosition(0), -1);
}

}  // namespace
}  // namespace vz
