/*
 * Calls FindWords directly on a store loaded from a temporary file, with no engine around it. One
 * test works out the expected list by brute force over a random dictionary, the other sets the
 * abort flag. The store has to be loaded before the search.
 */
#include <cctype>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/DictionaryStore.h"
#include "engine/Engine.h"
#include "engine/WordFinder.h"
#include "tests/support/TempDir.h"

namespace vz::test {
namespace {

using Words = std::vector<std::string>;

// The tile-count shortcut must agree with the literal CanSpell rule for any
// pool the finder may get: repeated letters, capitals, "." tiles, long pools.
TEST(FindWords, AgreesWithTheLiteralRule) {
  // A fixed seed gives the same words on every run, so a failure can be repeated.
  std::mt19937 rng(11);
  const std::string alphabet = "aabcdeeoAEZ";
  std::string text;
  Words dictionary;
  for (int i = 0; i < 3000; ++i) {
    // Lengths 1 to 8 reach past both ends of the 3 to 6 range, so the length filter has words to
    // reject.
    std::string w(1 + rng() % 8, 'a');
    for (char& c : w) c = alphabet[rng() % alphabet.size()];
    dictionary.push_back(w);
    text += w + "\n";
  }
  TempDir dir;
  WriteFile(dir / "d.dat", text);
  Settings settings;
  settings.Dictionary = (dir / "d.dat").string();
  DictionaryStore store(&settings);
  ASSERT_TRUE(store.LoadDictionary());

  ListOrder keepOrder;
  keepOrder.alphaList = false;  // store order, so lists compare directly
  const char* pools[] = {"abcdea", "aeeodz", "AEbcde", "ab.de.", "......", "abcdeoz", "", "zzzzzz"};
  for (const char* pool : pools) {
    for (int gold : {0, 2, 6, 7}) {
      Words expected;
      for (const std::string& w : dictionary) {
        const size_t len = w.size();
        if (gold != 0 ? len != static_cast<size_t>(gold) : (len < 3 || len > 6)) continue;
        std::string lw = w;
        for (char& c : lw) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The lower-cased copy decides the match, but the word is expected in its stored spelling.
        if (Engine::CanSpell(pool, lw)) expected.push_back(w);
      }
      const auto found = FindWords(store, pool, keepOrder, gold);
      ASSERT_TRUE(found.has_value());
      EXPECT_EQ(*found, expected) << "pool '" << pool << "' gold " << gold;
    }
  }
}

TEST(FindWords, StopsWhenAborted) {
  TempDir dir;
  WriteFile(dir / "d.dat", "cat\nact\n");
  Settings settings;
  settings.Dictionary = (dir / "d.dat").string();
  DictionaryStore store(&settings);
  ASSERT_TRUE(store.LoadDictionary());
  std::atomic<bool> abort{true};
  // An aborted search returns no value at all, which callers can tell from an empty list of
  // matches.
  EXPECT_FALSE(FindWords(store, "catxyz", ListOrder(), 0, &abort).has_value());
  abort = false;
  EXPECT_EQ(FindWords(store, "catxyz", ListOrder(), 0, &abort), (Words{"act", "cat"}));
}

}  // namespace
}  // namespace vz::test
