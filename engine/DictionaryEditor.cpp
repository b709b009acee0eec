#include "engine/DictionaryEditor.h"

#include <algorithm>
#include <cerrno>

#include "platform/FileErrorText.h"
#include "platform/ProgramFolder.h"

namespace vz {
namespace {

constexpr const char* kDefaultDictionary = "dictionary.dat";

struct LessIgnoringCase {
  DictionaryEncoding encoding;
  bool operator()(const std::string& a, const std::string& b) const {
    const std::string la = LowerWord(a, encoding);
    const std::string lb = LowerWord(b, encoding);
    // Equal words in other cases keep one fixed order.
    return la != lb ? la < lb : a < b;
  }
};

bool WordLengthOk(std::string_view word, DictionaryEncoding encoding) {
  const size_t letters = LetterCount(word, encoding);
  return letters >= 3 && letters <= 6;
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
  return LowerWord(text, DictionaryEncoding::kCodePage1252);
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
  const auto at = std::upper_bound(results_.begin(), results_.end(), word, LessIgnoringCase{Encoding()});
  const int index = static_cast<int>(at - results_.begin());
  if (selected_ >= index) ++selected_;
  results_.insert(at, std::move(word));
}

void DictionaryEditor::TextChanged(std::string_view text) {
  if (searchEnabled_) Refresh(text);
}

void DictionaryEditor::Refresh(std::string_view text) {
  if (text.empty() || Busy() || !store_.dictionaryLoaded.load()) return;
  lastSearch_ = text;
  results_.clear();
  selected_ = -1;
  const DictionaryEncoding encoding = Encoding();
  store_.ForEachWord([&](std::string_view word) {
    if (!WordLengthOk(word, encoding)) return;
    // Only the stored word is lower-cased: a capital in the typed text
    // matches nothing.
    if (LowerWord(word, encoding).starts_with(text)) results_.emplace_back(word);
  });
  std::stable_sort(results_.begin(), results_.end(), LessIgnoringCase{encoding});
  if (results_.size() == 1) selected_ = 0;
}

void DictionaryEditor::Add(std::string_view typed) {
  if (Busy()) {
    SetStatus(kBusy);
    return;
  }
  if (!store_.dictionaryLoaded.load()) return;
  const DictionaryEncoding encoding = Encoding();
  if (!WordLengthOk(typed, encoding)) {
    SetStatus(kWrongLength);
    return;
  }
  const std::string lowered = LowerWord(typed, encoding);
  for (const std::string& result : results_) {
    if (LowerWord(result, encoding) == lowered) {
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
  // Every stored copy is gone, so every listed copy goes too; then the
  // results are those of the store for the search (an empty word box
  // searches nothing, so the last search is taken).
  std::erase(results_, word);
  selected_ = -1;
  const std::string search = typed.empty() ? lastSearch_ : std::string(typed);
  Refresh(search);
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
  lastSearch_.clear();
  selected_ = -1;
  SetStatus(kReady);
  return true;
}

void DictionaryEditor::MouseMoved() {
  if (store_.dictionaryMissing.load()) SetStatus(kMissing);
}

}  // namespace vz
