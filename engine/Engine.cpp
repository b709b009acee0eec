/*
 * Answers a screen reading with the tile or element positions to click next. Decide handles the
 * screen elements first, then either starts a finder thread or lets PlayingStep play the selected
 * word. One finder run does one job: it loads the dictionary if none is loaded, otherwise it fills
 * the list, so the first list needs two runs. finderBusy hands the list and store over: it is set
 * before the thread starts and cleared when its work is done, and Decide leaves the list alone
 * until then.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "engine/WordFinder.h"

namespace vz {

namespace {

bool HasFlag(const std::string& state, int position) {
  return static_cast<size_t>(position) < state.size() && state[position] == 'X';
}

int CountDots(std::string_view s) { return static_cast<int>(std::count(s.begin(), s.end(), '.')); }

bool AllKnown(std::string_view letters) { return letters.find('.') == std::string_view::npos; }

std::vector<std::string> Snapshot(const WordList& list) {
  std::vector<std::string> items;
  const int n = list.Count();
  items.reserve(n);
  for (int i = 0; i < n; ++i) items.push_back(list.Text(i));
  return items;
}

}  // namespace

Engine::Engine(WordList& list, DictionaryStore& store, const Settings* settings)
    : list_(list), store_(store), settings_(settings) {}

Engine::~Engine() {
  // Only the word search and the list filling look at abort_; a dictionary load runs to its end
  // before the join returns.
  abort_.store(true);
  if (finder_.joinable()) finder_.join();
}

// Each match is overwritten with "." so it cannot serve twice. Pool "letter" spells "tree" (places
// 2, 5, 1, 4); for "eele" the third e finds nothing, so the count is 3 of 4 and the answer false.
bool Engine::CanSpell(std::string_view pool, std::string_view word) {
  std::string left(pool);
  size_t count = 0;
  for (char c : word) {
    const size_t at = left.find(c);
    if (at != std::string::npos) {
      left[at] = '.';
      ++count;
    }
  }
  return count == word.size() && count != 0;
}

ActionList Engine::Decide(const ScreenState& reading) {
  ActionList result;
  if (reading.size() < static_cast<size_t>(kMinScreenStateLength)) {
    lastError_ = "screen reading has " + std::to_string(reading.size()) + " characters; at least " +
                 std::to_string(kMinScreenStateLength) + " are needed";
    return result;
  }
  lastError_.clear();

  // The acquire pairs with the release in RunFinder, so a list filled by the worker is fully
  // visible here.
  const bool busy = finderBusy.load(std::memory_order_acquire);
  if (!busy && reorderPending_) ApplyListOrder();
  if (!busy) {
    stepDone.store(false);
    screenState_ = reading;
    letters_ = reading.substr(0, kTileCount);
  }

  // The game's own tile shuffle gives the same letters in a new order: not new.
  bool newLetters = false;
  if (AllKnown(letters_) && letters_ != listLetters_ && !roundListBuilt.load()) {
    // An empty listLetters_ is not spellable and therefore counts as new, which is how clearing it
    // below leads to a rebuild.
    newLetters = !CanSpell(letters_, listLetters_);
  }

  // Cleared after the test above, so changed letters start a rebuild at the next reading at the
  // earliest.
  if (!HasFlag(reading, kNewGamePosition)) roundListBuilt.store(false);

  // Every gold word found: ask for a new game.
  if (settings_->goldwordsonly && goldMarkerCount_.load() == 0 && HasFlag(reading, kNewGamePosition) &&
      AllKnown(letters_)) {
    return {kNewGamePosition};
  }

  if (store_.dictionaryLoaded.load()) {
    // Positions below 6 are the tiles. The lowest set position wins, and this is answered even
    // while a finder runs.
    for (int i = 6; i <= kPlayAgainPosition; ++i) {
      if (HasFlag(reading, i)) {
        stepDone.store(true);
        listLetters_.clear();
        return {i};
      }
    }
    if (HasFlag(reading, kPosition19)) {
      stepDone.store(true);
      listLetters_.clear();
      return {kPosition19};
    }
  }

  if (busy) return result;

  const bool loaded = store_.dictionaryLoaded.load();
  if (newLetters || !loaded) {
    if (AllKnown(letters_)) roundListBuilt.store(true);
    // A run that only loads the dictionary builds no list, so the letters are not recorded as
    // listed.
    if (loaded) listLetters_ = letters_;
    StartFinder();
    return result;
  }
  return PlayingStep(reading);
}

ActionList Engine::PlayingStep(const ScreenState& reading) {
  const int n = list_.Count();
  // Only a reading without the word-finished element ends the last word's
  // advance: a reading taken before the game has redrawn after a submit
  // may still show it, with used tiles, and must not advance again.
  if (!HasFlag(screenState_, kWordFinishedPosition)) advanceLatched.store(false);
  if (CountDots(letters_) == kTileCount) stepDone.store(true);

  if (n > 0) {
    int s = list_.Selected();
    if (s < 0) {
      s = 0;
      list_.Select(0);
    }
    currentWord_ = list_.Text(s);
    if (!playedBefore_) {
      // At the first step this normally differs from the selected word, so tiles already used are
      // not taken for its letters.
      previousWord_ = letters_;
      playedBefore_ = true;
    }
    // The tiles already used are taken to be this word's letters entered so far.
    size_t typed = CountDots(letters_);
    // After a change of word the used tiles still belong to the word before.
    if (currentWord_ != previousWord_) typed = 0;
    previousWord_ = currentWord_;
    if (typed < currentWord_.size()) {
      const std::string_view rest = std::string_view(currentWord_).substr(typed);
      // With tiles "le.te." and "tree" still selected, typed is 2, the rest "ee" fits and the
      // click is place 1. If the rest does not fit, the step goes on to the word-finished element.
      if (CanSpell(letters_, rest)) {
        return {static_cast<int32_t>(letters_.find(currentWord_[typed]))};
      }
    }
  }

  if (HasFlag(screenState_, kWordFinishedPosition)) {
    const bool remPlayed = settings_->RemPlayed;
    // A repeated reading still returns the click below but leaves the selection where it is.
    if (!advanceLatched.load()) {
      advanceLatched.store(true);
      const int s = list_.Selected();
      if (s < 0) {
        list_.Select(0);
      } else {
        if (remPlayed) list_.Delete(s);
        // n is the count before any deletion. Of 5 words, place 3 moves on (to 3 after a deletion,
        // else to 4), while place 4 was the last and wraps to 0.
        if (s < n - 1) {
          // After a deletion the next word has moved up into place s.
          list_.Select(remPlayed ? s : s + 1);
        } else {
          list_.Select(0);
          listWrapped.store(true);
        }
      }
    }
    stepDone.store(true);
    ActionList result{kWordFinishedPosition};
    const int s = list_.Selected();
    // The wrap itself lands on 0 and asks for no new game; with 5 words and none removed, places 1
    // to 3 do.
    if (settings_->newgamevsrelist && listWrapped.load() && s >= 1 && s < n - 1 && HasFlag(reading, kNewGamePosition)) {
      result.push_back(kNewGamePosition);
    }
    return result;
  }

  if (HasFlag(screenState_, kPosition18)) {
    stepDone.store(true);
    return {kPosition18};
  }
  return {};
}

void Engine::StartFinder() {
  // finderBusy is clear, so a previous run has finished its work.
  if (finder_.joinable()) finder_.join();
  FinderRequest request;
  request.letters = letters_;
  request.order = ListOrder{settings_->AlphaList, settings_->LenList, settings_->RandList, settings_->A_Ascend,
                            settings_->L_Ascend};
  request.goldMarkerCount = goldMarkerCount_.load();
  // Set before the thread exists, or a quick run could clear the flag first and leave it stuck at
  // true.
  finderBusy.store(true);
  try {
    finder_ = std::thread(&Engine::RunFinder, this, std::move(request));
  } catch (const std::system_error&) {
    finderBusy.store(false);
  }
}

void Engine::RunFinder(const FinderRequest& request) {
  if (store_.dictionaryLoaded.load()) {
    BuildWordList(request);
  } else {
    store_.dictionaryLoaded.store(store_.LoadDictionary());
  }
  {
    // Clearing the flag under the lock keeps WaitForFinder from missing the wake-up between its
    // check and its sleep.
    std::lock_guard<std::mutex> lock(idleMutex_);
    finderBusy.store(false, std::memory_order_release);
  }
  idle_.notify_all();
}

void Engine::BuildWordList(const FinderRequest& request) {
  listWrapped.store(false);
  const std::optional<std::vector<std::string>> items =
      FindWords(store_, request.letters, request.order, request.goldMarkerCount, &abort_);
  // An aborted search leaves the old list untouched, since clearing waits for a complete result.
  if (!items) return;
  list_.Clear();
  for (const std::string& item : *items) {
    if (abort_.load(std::memory_order_relaxed)) return;
    list_.Insert(-1, item);
  }
}

bool Engine::WaitForFinder(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(idleMutex_);
  return idle_.wait_for(lock, timeout, [this] { return !finderBusy.load(); });
}

// Rewrites only the places that differ: a, b, c to a, c, b touches places 1 and 2. Deleting can
// disturb the selection, so callers set it again afterwards.
void Engine::WriteBack(const std::vector<std::string>& before, const std::vector<std::string>& after) {
  for (size_t i = 0; i < after.size() && i < before.size(); ++i) {
    if (before[i] == after[i]) continue;
    const int at = static_cast<int>(i);
    list_.Delete(at);
    list_.Insert(at, after[i]);
  }
}

void Engine::SortWordList(bool alphabetical, bool byLength) {
  const int selected = list_.Selected();
  const std::vector<std::string> before = Snapshot(list_);
  std::vector<std::string> after = before;
  SortItems(after, alphabetical, byLength, settings_->A_Ascend, settings_->L_Ascend);
  WriteBack(before, after);
  list_.Select(selected);
}

void Engine::ShuffleWordList() {
  const std::vector<std::string> before = Snapshot(list_);
  std::vector<std::string> after = before;
  ShuffleItems(after);
  WriteBack(before, after);
  list_.Select(-1);
}

void Engine::ApplyListOrder() {
  // One assignment both records a choice made during a run and drops it once the order is applied.
  reorderPending_ = finderBusy.load(std::memory_order_acquire);
  if (reorderPending_) return;
  if (settings_->AlphaList) {
    SortWordList(true, false);
  } else if (settings_->LenList) {
    // Equal lengths end up a to z whatever the alphabetical direction.
    const int selected = list_.Selected();
    // Both passes sort the same copy, so the list is written once, in its final order.
    const std::vector<std::string> before = Snapshot(list_);
    std::vector<std::string> after = before;
    SortItems(after, false, true, settings_->A_Ascend, settings_->L_Ascend);
    SortItems(after, true, true, false, settings_->L_Ascend);
    WriteBack(before, after);
    list_.Select(selected);
  } else if (settings_->RandList) {
    ShuffleWordList();
  }
}

}  // namespace vz
