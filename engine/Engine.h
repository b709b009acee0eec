#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "engine/DictionaryStore.h"
#include "engine/WordList.h"
#include "engine/WordOrder.h"
#include "facts/ScreenState.h"
#include "platform/Settings.h"

namespace vz {

// The word engine: turns each screen reading into the next clicks. It keeps
// the word list filled with every dictionary word of 3 to 6 letters the six
// tiles spell, in the user's order, and plays the selected word one letter
// per step. Loading the dictionary and building the list run on a worker
// thread (a finder run); while one is active Decide answers with nothing.
//
// Ownership: the engine borrows the word list, the store and the settings;
// all three must outlive it. The store frees its own buffer.
//
// Threads: Decide, SortWordList and ShuffleWordList are for one thread (the
// UI thread). At most one finder thread runs at a time; it copies its
// request (letters, order, gold count) when it starts and touches only the
// store, the word list and the atomic flags. The flags and the gold marker
// count may be read and written from any thread. The destructor stops a
// running finder and waits for it.
//
// Failure: nothing throws. A reading that is too short yields an empty
// ActionList and LastError() says why; a finder thread that cannot start
// leaves finderBusy clear so the next step tries again.
class Engine {
 public:
  Engine(WordList& list, DictionaryStore& store, const Settings* settings = &ProgramSettings());
  virtual ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // One step: the actions for this reading (see the class comment).
  ActionList Decide(const ScreenState& reading);

  // Reorders the word list in place by the list-order buttons' exchange
  // sort, reading A_Ascend:/L_Ascend: from the settings, and selects again
  // the index that was selected before. Call while no finder run is active.
  void SortWordList(bool alphabetical, bool byLength);
  // Mixes the word list randomly; nothing is selected afterwards, so the
  // next playing step starts at the first word. Call while no finder run is
  // active.
  void ShuffleWordList();
  // The list-order buttons: reorders the list by the order the settings now
  // choose (alphabetical; by length, each length a to z; random). While a
  // finder run fills the list the reorder would mix with its inserts, so
  // the latest choice is kept and applied by the first Decide after the run.
  void ApplyListOrder();

  // True when every character of `word` can take its own character of
  // `pool` (byte comparison, each pool character used once). An empty word
  // is never spellable.
  static bool CanSpell(std::string_view pool, std::string_view word);

  // The gold word markers the screen reader counted on the board (0 unless
  // goldwordsonly is on). Written by the screen reader's caller.
  void SetGoldMarkerCount(int count) { goldMarkerCount_.store(count); }
  int GoldMarkerCount() const { return goldMarkerCount_.load(); }

  // Blocks until no finder run is active or `timeout` passes; true when
  // idle. For tools and tests: the bot cycle polls finderBusy instead.
  bool WaitForFinder(std::chrono::milliseconds timeout);

  // Why the last Decide refused its reading; empty when it did not.
  const std::string& LastError() const { return lastError_; }

  const std::string& screenState() const { return screenState_; }
  const std::string& letters() const { return letters_; }
  const std::string& listLetters() const { return listLetters_; }
  const std::string& currentWord() const { return currentWord_; }
  const std::string& previousWord() const { return previousWord_; }

  std::atomic<bool> finderBusy{false};
  // Set when a finder run starts with all six tiles known; while set,
  // changed letters do not rebuild. Cleared by a reading without flag 15.
  std::atomic<bool> roundListBuilt{false};
  // The step submitted a word, met a screen element or found the board
  // empty. The bot cycle clears it when auto-play stops.
  std::atomic<bool> stepDone{false};
  // The selection has wrapped to the first word since the list was built.
  std::atomic<bool> listWrapped{false};
  // Flag 17 has already advanced the selection; cleared only by a playing
  // step whose reading lacks flag 17.
  std::atomic<bool> advanceLatched{false};

 private:
  struct FinderRequest {
    std::string letters;
    ListOrder order;
    int goldMarkerCount = 0;
  };

  ActionList PlayingStep(const ScreenState& reading);
  void StartFinder();
  void RunFinder(const FinderRequest& request);
  void BuildWordList(const FinderRequest& request);
  void WriteBack(const std::vector<std::string>& before, const std::vector<std::string>& after);

  WordList& list_;
  DictionaryStore& store_;
  const Settings* settings_;

  std::string screenState_;
  std::string letters_;
  std::string listLetters_;
  std::string currentWord_;
  std::string previousWord_;
  bool playedBefore_ = false;
  bool reorderPending_ = false;
  std::string lastError_;

  std::atomic<int> goldMarkerCount_{0};
  std::atomic<bool> abort_{false};
  std::mutex idleMutex_;
  std::condition_variable idle_;
  std::thread finder_;
};

}  // namespace vz
