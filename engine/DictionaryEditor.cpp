#include "engine/DictionaryEditor.h"

#include <algorithm>
#include <cerrno>

#include "platform/FileErrorText.h"
#include "platform/ProgramFolder.h"

namespace vz {
namespace {

constexpr const char* kDefaultDictionary = "dictionary.dat";

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  const std::string la = DictionaryEditor::AnsiLower(a);
  const std::string lb = DictionaryEditor::AnsiLower(b);
  // Equal words in other cases keep one fixed order.
  return la != lb ? la < lb : a < b;
}

}  // namespace

DictionaryEditor::DictionaryEditor(DictionaryStore& store, Settings& settings, const CConfig& config,
                                   std::function<bool()> finderBusy)
    : store_(store),
      settings_(settings),
      config_(config),
      finderBusy_(std::move(finderBusy)),
      shownPath_(PathFor(settings.Dictionary)) {}

std::string DictionaryEditor::AnsiLower(std::string_view text) {
  std::string out(text);
  for (char& ch : out) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
      ch = static_cast<char>(c + 0x20);
    } else if (c == 0x8A || c == 0x8C || c == 0x8E) {
      ch = static_cast<char>(c + 0x10);
    } else if (c == 0x9F) {
      ch = static_cast<char>(0xFF);
    }
  }
  return out;
}

std::string DictionaryEditor::PathFor(const std::string& setting) const {
  // The default name shows the file the store actually reads.
  if (setting == kDefaultDictionary) {
    Settings only;
    only.Dictionary = setting;
    return DictionaryStore(&only).ResolvePath().string();
  }
  const std::filesystem::path given(setting);
  if (given.is_absolute()) return setting;
  return (ProgramFolder() / given).string();
}

void DictionaryEditor::SetStatus(const char* format, std::string_view word) {
  std::string text(format);
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, word);
  status_ = std::move(text);
}

void DictionaryEditor::Select(int index) {
  selected_ = (index >= 0 && index < static_cast<int>(results_.size())) ? index : -1;
}

void DictionaryEditor::InsertSorted(std::string word) {
  const auto at = std::upper_bound(results_.begin(), results_.end(), word, LessIgnoringCase);
  const int index = static_cast<int>(at - results_.begin());
  if (selected_ >= index) ++selected_;
  results_.insert(at, std::move(word));
}

void DictionaryEditor::TextChanged(std::string_view text) {
  if (searchEnabled_) Refresh(text);
}

void DictionaryEditor::Refresh(std::string_view text) {
  if (text.empty() || Busy() || !store_.dictionaryLoaded.load()) return;
  results_.clear();
  selected_ = -1;
  store_.ForEachWord([&](std::string_view word) {
    if (word.size() < 3 || word.size() > 6) return;
    // Only the stored word is lower-cased: a capital in the typed text
    // matches nothing.
    if (AnsiLower(word).starts_with(text)) results_.emplace_back(word);
  });
  std::stable_sort(results_.begin(), results_.end(), LessIgnoringCase);
  if (results_.size() == 1) selected_ = 0;
}

void DictionaryEditor::Add(std::string_view typed) {
  if (Busy()) {
    SetStatus(kBusy);
    return;
  }
  if (!store_.dictionaryLoaded.load()) return;
  if (typed.size() < 3 || typed.size() > 6) {
    SetStatus(kWrongLength);
    return;
  }
  const std::string lowered = AnsiLower(typed);
  for (const std::string& result : results_) {
    if (AnsiLower(result) == lowered) {
      SetStatus(kAlreadyStored, typed);
      return;
    }
  }
  if (!store_.SaveDictionary(typed)) {
    SetStatus((kAddSaveError + FileErrorText(store_.ResolveSavePath(), errno)).c_str());
    return;
  }
  SetStatus(kAdded, typed);
  // The engine reloads the file, new word included, at its next step.
  store_.UnloadDictionary();
  InsertSorted(std::string(typed));
}

void DictionaryEditor::Remove(std::string_view typed) {
  if (Busy()) {
    SetStatus(kBusy);
    return;
  }
  if (!store_.dictionaryLoaded.load()) return;
  if (selected_ < 0) {
    SetStatus(kSelectToRemove);
    return;
  }
  const std::string word = results_[static_cast<size_t>(selected_)];
  if (!store_.RemoveWord(word)) {
    SetStatus(kNotStored, word);
    return;
  }
  if (!store_.SaveDictionary({})) {
    const std::string reason = FileErrorText(store_.ResolveSavePath(), errno);
    // The file still holds the word; reloading it keeps memory honest.
    store_.UnloadDictionary();
    SetStatus((kRemoveSaveError + reason).c_str());
    return;
  }
  SetStatus(kRemoved, word);
  // Refresh does nothing for an empty word box; the word must go anyway.
  results_.erase(results_.begin() + selected_);
  selected_ = -1;
  Refresh(typed);
}

bool DictionaryEditor::ChooseFile(const std::optional<std::string>& chosen) {
  if (!chosen) return false;
  // The finder reads the Dictionary: setting when it loads.
  if (Busy()) {
    SetStatus(kBusy);
    return false;
  }
  // A choice the settings file does not keep would quietly revert at the
  // next start, so an unsaved choice changes nothing.
  if (!config_.WriteString("GENERAL", "Dictionary:", *chosen)) {
    SetStatus((kChooseSaveError + config_.WriteFailure()).c_str());
    return false;
  }
  const std::string remembered = shownPath_;
  settings_.Dictionary = *chosen;
  shownPath_ = PathFor(*chosen);
  if (shownPath_ != remembered) store_.UnloadDictionary();
  results_.clear();
  selected_ = -1;
  SetStatus(kReady);
  return true;
}

void DictionaryEditor::MouseMoved() {
  if (store_.dictionaryMissing.load()) SetStatus(kMissing);
}

}  // namespace vz
