#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/WordList.h"

namespace vz {

// A WordList held in memory, for tools and tests. Every operation takes an
// internal lock, so the finder thread and the caller's thread may use it
// together; a sequence of calls is not atomic as a whole.
class InMemoryWordList final : public WordList {
 public:
  InMemoryWordList() = default;

  void Clear() override;
  int Insert(int index, std::string_view text) override;
  bool Delete(int index) override;
  int Count() const override;
  std::string Text(int index) const override;
  int Selected() const override;
  bool Select(int index) override;

  // A copy of every item, in order.
  std::vector<std::string> Items() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> items_;
  int selected_ = -1;
};

}  // namespace vz
