/*
 * Keeps the items and one selected index behind a single mutex. Inserts and deletions shift the
 * index so that it stays with its item, and -1 stands for no selection.
 */
#include "engine/InMemoryWordList.h"

namespace vz {

void InMemoryWordList::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  items_.clear();
  selected_ = -1;
}

int InMemoryWordList::Insert(int index, std::string_view text) {
  std::lock_guard<std::mutex> lock(mutex_);
  index = InsertionIndex(index, static_cast<int>(items_.size()));
  if (index < 0) return -1;
  items_.insert(items_.begin() + index, std::string(text));
  // With 2 selected, an insert at 2 pushes that item to 3; -1 is below any valid index and stays.
  if (selected_ >= index) ++selected_;
  return index;
}

bool InMemoryWordList::Delete(int index) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (index < 0 || index >= static_cast<int>(items_.size())) return false;
  items_.erase(items_.begin() + index);
  if (selected_ == index) {
    // The selection does not pass to the item that moves up, so the caller must select again.
    selected_ = -1;
  } else if (selected_ > index) {
    --selected_;
  }
  return true;
}

int InMemoryWordList::Count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(items_.size());
}

std::string InMemoryWordList::Text(int index) const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (index < 0 || index >= static_cast<int>(items_.size())) return {};
  return items_[index];
}

int InMemoryWordList::Selected() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return selected_;
}

bool InMemoryWordList::Select(int index) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (index < 0 || index >= static_cast<int>(items_.size())) {
    selected_ = -1;
    // Asking for -1 succeeds; another index out of range also clears the selection but returns
    // false.
    return index == -1;
  }
  selected_ = index;
  return true;
}

std::vector<std::string> InMemoryWordList::Items() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return items_;
}

}  // namespace vz
