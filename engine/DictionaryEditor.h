#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DictionaryStore.h"
#include "platform/CConfig.h"
#include "platform/Settings.h"

namespace vz {

// What the "Edit dictionary" window does, without the window: looking words
// up as the user types, adding and removing a word, and switching to another
// dictionary file. Every change is written to the dictionary or settings
// file at once; the window only shows Results(), Selected(), Status() and
// ShownPath() after each call.
//
// Words are text in the store's encoding (Encoding()), as the store holds
// them; lengths count letters and lower-casing follows that encoding.
//
// Ownership: borrows the store and the settings, which must outlive it.
// Threads: UI thread only. The store is shared with the engine's finder
// thread, so every operation first asks `finderBusy`; while a finder run is
// active, search leaves the results alone and add, remove and choose-file
// change nothing and say so in the status text (waiting would block the UI
// thread the finder itself may be waiting for).
// Failure: as status texts, never exceptions.
class DictionaryEditor {
 public:
  // Status texts; "%s" stands for the word.
  static constexpr const char* kReady = "Ready";
  static constexpr const char* kWrongLength = "3 to 6 letter words only";
  static constexpr const char* kAlreadyStored = "%s - Already in dictionary";
  static constexpr const char* kAdded = "Added - %s";
  // The three save errors are followed by the file and the reason
  // (FileErrorText).
  static constexpr const char* kAddSaveError = "Word not added - ";
  static constexpr const char* kSelectToRemove = "Select a word to remove";
  static constexpr const char* kRemoved = "Removed - %s";
  static constexpr const char* kNotStored = "%s - not in dictionary";
  static constexpr const char* kRemoveSaveError = "Word not removed - ";
  static constexpr const char* kChooseSaveError = "Dictionary not changed - ";
  static constexpr const char* kMissing = "Dictionary missing";
  static constexpr const char* kBusy = "Dictionary busy - try again";

  // `config` is where the Dictionary: choice is written; `finderBusy` tells
  // whether the engine's finder is using the store (null: never).
  DictionaryEditor(DictionaryStore& store, Settings& settings, const CConfig& config, std::function<bool()> finderBusy);

  // The word box's focus: searching follows typing only while it has it.
  void SetSearchEnabled(bool enabled) { searchEnabled_ = enabled; }
  bool SearchEnabled() const { return searchEnabled_; }

  // The word box changed to `text`: searches when enabled.
  void TextChanged(std::string_view text);
  // Searches regardless of focus: every stored word of 3 to 6 letters whose
  // lower-case form begins with `text` (taken as typed), sorted ignoring
  // case; a single result is selected. Empty text keeps the old results.
  void Refresh(std::string_view text);

  // Adds `typed` exactly as typed. After a successful add the store is
  // unloaded, so nothing works until the engine has reloaded the file.
  void Add(std::string_view typed);
  // Removes the selected result (every stored copy of it) and saves, then
  // lists the store's words for `typed` (or the last search). When
  // the save fails the store is unloaded, so memory again matches the file
  // the engine reloads, and the status says the word was not removed.
  void Remove(std::string_view typed);
  // The user picked `chosen` (nullopt: cancelled). A different file than the
  // one shown unloads the store; the same one keeps it. Empties the results.
  // When the choice cannot be written to the settings file nothing changes
  // and the status says so. Returns true when the word box should be
  // emptied (the choice was taken).
  bool ChooseFile(const std::optional<std::string>& chosen);
  // Any mouse move: reports a dictionary file that could not be opened.
  void MouseMoved();

  const std::vector<std::string>& Results() const { return results_; }
  // Index into Results(), -1 for none.
  int Selected() const { return selected_; }
  void Select(int index);
  const std::string& Status() const { return status_; }
  // The dictionary in use as shown to the user: an absolute Dictionary:
  // value as it stands, otherwise the program's folder joined with it.
  const std::string& ShownPath() const { return shownPath_; }

  // How words (typed, listed, in the status) are spelled: the store's.
  DictionaryEncoding Encoding() const { return store_.Encoding(); }

  // Code page 1252 lower case, as the platform's ANSI lower-casing does it.
  static std::string AnsiLower(std::string_view text);

 private:
  bool Busy() const { return finderBusy_ && finderBusy_(); }
  void SetStatus(const char* format, std::string_view word = {});
  void InsertSorted(std::string word);
  std::string PathFor(const std::string& setting) const;

  DictionaryStore& store_;
  Settings& settings_;
  CConfig config_;
  std::function<bool()> finderBusy_;
  bool searchEnabled_ = false;
  std::vector<std::string> results_;
  std::string lastSearch_;  // the text of the last search that ran
  int selected_ = -1;
  std::string status_ = kReady;
  std::string shownPath_;
};

}  // namespace vz
