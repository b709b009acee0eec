#pragma once

#include <string>
#include <string_view>

namespace vz {

// The word list the engine plays: an ordered list of words with at most one
// selected item. The engine uses only these operations.
//
// Threads: the engine calls every operation from the thread that calls
// Engine::Decide (the UI thread), except during a finder run, when the
// finder thread calls Clear, Insert and Count. An implementation backed by
// a UI control must run those calls on its own thread and block the caller
// until they are done (the engine relies on each call having taken effect
// when it returns). Such an implementation must not wait on the UI thread
// while that thread destroys the engine, which joins the finder.
//
// Failure: out-of-range indexes are refused with the results documented
// below; nothing throws.
class WordList {
 public:
  virtual ~WordList() = default;

  // Removes every item; no item is selected afterwards.
  virtual void Clear() = 0;
  // Inserts `text` before the item at `index`; -1 (or the count) appends.
  // Returns the index of the new item, or -1 when `index` is out of range.
  // A selected item keeps its selection and moves with the insertion.
  virtual int Insert(int index, std::string_view text) = 0;
  // Deletes the item at `index`; false when there is none. Deleting the
  // selected item leaves nothing selected.
  virtual bool Delete(int index) = 0;
  virtual int Count() const = 0;
  // The text of the item at `index`, empty when there is none.
  virtual std::string Text(int index) const = 0;
  // Index of the selected item, -1 when none is selected.
  virtual int Selected() const = 0;
  // Selects the item at `index`; -1 or an index out of range leaves nothing
  // selected (and returns false for an index out of range).
  virtual bool Select(int index) = 0;
};

// Where Insert(index, ...) puts the new item of a list holding `count`
// items, or -1 when `index` is out of range.
constexpr int InsertionIndex(int index, int count) {
  if (index == -1) return count;
  return index < 0 || index > count ? -1 : index;
}

}  // namespace vz
