#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vz {

// The list orders, on a plain vector of words. Texts compare byte by byte
// as unsigned bytes; lengths are byte counts. All functions are pure except
// RandomPosition and ShuffleItems, which reseed the calling thread's CRand.
// Nothing here fails.

// The user's list order, copied from the settings.
struct ListOrder {
  bool alphaList = true;
  bool lenList = false;
  bool randList = false;
  bool aAscend = false;  // true lists z to a
  bool lAscend = false;  // true lists the longest words first
};

// The clock the random order is seeded from, in whole seconds since the
// epoch. Replaceable, so that a test can pin the exact permutation; null
// (the start) is the system clock. Any thread.
using OrderClock = int64_t (*)();
void SetOrderClock(OrderClock clock);

// Insertion index for `lw` by alphabet: the first item that compares >= lw
// (<= lw when `aAscend`), or -1 to append.
int AlphaPosition(const std::vector<std::string>& items, std::string_view lw, bool aAscend);
// Insertion index for `lw` by length: the first item that is longer (shorter
// when `lAscend`), or of equal length and >= lw; -1 to append.
int LengthPosition(const std::vector<std::string>& items, std::string_view lw, bool lAscend);
// Reseeds the generator with the current time in seconds and returns its
// first value modulo `count`; -1 when `count` is 0.
int RandomPosition(int count);

// Moves every item i in turn to a random place (reseeded from the clock).
void ShuffleItems(std::vector<std::string>& items);
// The exchange sort behind the list-order buttons. Alphabetical compares
// texts (only pairs of equal length when `byLength` is also set); byLength
// alone compares lengths. Equal pairs never swap.
void SortItems(std::vector<std::string>& items, bool alphabetical, bool byLength, bool aAscend, bool lAscend);

// Builds a list by inserting words one at a time at the position the order
// gives, exactly as the insertion scans above would, but with a binary
// search while the list is known to be sorted (every word so far inserted in
// lower case). Not thread-safe; one builder per build.
class ListBuilder {
 public:
  explicit ListBuilder(const ListOrder& order) : order_(order) {}

  // `word` is the stored spelling, `lw` its lower-case copy.
  void Add(std::string_view word, std::string_view lw);
  // The finished list, shuffled when the order is random.
  std::vector<std::string> Finish();

 private:
  int Position(std::string_view lw) const;

  ListOrder order_;
  std::vector<std::string> items_;
  bool sorted_ = true;
};

}  // namespace vz
