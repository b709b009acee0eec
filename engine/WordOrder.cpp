#include "engine/WordOrder.h"

#include <algorithm>
#include <atomic>
#include <ctime>

#include "platform/CRand.h"

namespace vz {

namespace {

int Len(std::string_view s) { return static_cast<int>(s.size()); }

// Stops where LengthPosition stops: the item sorts at or after lw.
bool LengthStop(std::string_view item, std::string_view lw, bool lAscend) {
  const int d = Len(item) - Len(lw);
  if (d < 0) return lAscend;
  if (d > 0) return !lAscend;
  return item.compare(lw) >= 0;
}

std::atomic<OrderClock> orderClock{nullptr};

void SeedFromClock() {
  const OrderClock clock = orderClock.load();
  const int64_t seconds = clock != nullptr ? clock() : static_cast<int64_t>(std::time(nullptr));
  CRandSeed(static_cast<uint32_t>(seconds));
}

}  // namespace

void SetOrderClock(OrderClock clock) { orderClock.store(clock); }

int AlphaPosition(const std::vector<std::string>& items, std::string_view lw, bool aAscend) {
  for (size_t i = 0; i < items.size(); ++i) {
    const int c = std::string_view(items[i]).compare(lw);
    if (aAscend ? c <= 0 : c >= 0) return static_cast<int>(i);
  }
  return -1;
}

int LengthPosition(const std::vector<std::string>& items, std::string_view lw, bool lAscend) {
  for (size_t i = 0; i < items.size(); ++i) {
    if (LengthStop(items[i], lw, lAscend)) return static_cast<int>(i);
  }
  return -1;
}

int RandomPosition(int count) {
  if (count <= 0) return -1;
  SeedFromClock();
  return CRandNext() % count;
}

void ShuffleItems(std::vector<std::string>& items) {
  SeedFromClock();
  const int n = static_cast<int>(items.size());
  for (int i = 0; i < n; ++i) {
    const int r = CRandNext() % n;
    std::string text = std::move(items[i]);
    items.erase(items.begin() + i);
    items.insert(items.begin() + r, std::move(text));
  }
}

void SortItems(std::vector<std::string>& items, bool alphabetical, bool byLength, bool aAscend, bool lAscend) {
  if (!alphabetical && !byLength) return;
  const size_t n = items.size();
  for (size_t i = 0; i + 1 < n; ++i) {
    for (size_t j = i + 1; j < n; ++j) {
      const std::string& a = items[i];
      const std::string& b = items[j];
      bool swap = false;
      if (alphabetical) {
        if (byLength && a.size() != b.size()) continue;
        const int e = a.compare(b);
        swap = aAscend ? e < 0 : e > 0;
      } else {
        const int e = Len(a) - Len(b);
        swap = lAscend ? e < 0 : e > 0;
      }
      if (swap) std::swap(items[i], items[j]);
    }
  }
}

void ListBuilder::Add(std::string_view word, std::string_view lw) {
  const int pos = Position(lw);
  if (word != lw) sorted_ = false;
  if (pos < 0) {
    items_.emplace_back(word);
  } else {
    items_.emplace(items_.begin() + pos, word);
  }
}

int ListBuilder::Position(std::string_view lw) const {
  if (order_.alphaList) {
    if (!sorted_) return AlphaPosition(items_, lw, order_.aAscend);
    // Sorted a to z (or z to a): the first item >= lw (<= lw) is a bound.
    auto it = order_.aAscend
                  ? std::lower_bound(
                        items_.begin(), items_.end(), lw,
                        [](const std::string& item, std::string_view key) { return std::string_view(item) > key; })
                  : std::lower_bound(
                        items_.begin(), items_.end(), lw,
                        [](const std::string& item, std::string_view key) { return std::string_view(item) < key; });
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
  }
  if (order_.lenList) {
    if (!sorted_) return LengthPosition(items_, lw, order_.lAscend);
    const bool lAscend = order_.lAscend;
    auto it = std::partition_point(items_.begin(), items_.end(),
                                   [&](const std::string& item) { return !LengthStop(item, lw, lAscend); });
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
  }
  if (order_.randList) return RandomPosition(static_cast<int>(items_.size()));
  // No order chosen (a hand-edited settings file): keep dictionary order.
  return -1;
}

std::vector<std::string> ListBuilder::Finish() {
  if (order_.randList) ShuffleItems(items_);
  return std::move(items_);
}

}  // namespace vz
