// Saving the dictionary or the editor's file choice while the disk is full,
// a file-size limit bites or the folder has turned read-only: the old files
// stay byte for byte, the call fails, and the editor says so.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <tuple>

#include "engine/DictionaryEditor.h"
#include "engine/DictionaryStore.h"
#include "platform/CConfig.h"
#include "tests/support/FaultyFolder.h"
#include "tests/support/TempDir.h"

namespace vz::test {
namespace {

constexpr const char* kWords = "cat\r\ndog\r\nemu\r\nCab\r\nzebra\r\n";
constexpr const char* kIni = "[GENERAL]\r\nAlwaysHint:=1\r\nDictionary:=dictionary.dat\r\n";

// The dictionary and the settings file in the faulty folder, the store
// loaded and an editor open on it.
struct Scene {
  explicit Scene(const FaultyFolder& folder) : dict(folder / "words.dat"), ini(folder / "Karvo.ini") {
    WriteFile(dict, kWords);
    WriteFile(ini, kIni);
    settings.Dictionary = dict.string();
    loaded = store.LoadDictionary();
    editor = std::make_unique<DictionaryEditor>(store, settings, CConfig(ini), nullptr);
    editor->SetSearchEnabled(true);
  }

  // Whether the store still holds the dictionary, as a row reports it.
  std::string StoreFate() const { return store.dictionaryLoaded.load() ? ", store kept" : ", store dropped"; }

  std::filesystem::path dict;
  std::filesystem::path ini;
  Settings settings;
  DictionaryStore store{&settings};
  std::unique_ptr<DictionaryEditor> editor;
  bool loaded = false;
};

struct SaveRow {
  std::string name;
  // Runs the user's action; returns what the user is told, plus anything
  // about memory the row wants to pin down.
  std::function<std::string(Scene&)> act;
  std::string told;  // "{dict}" stands for the dictionary's path
};
void PrintTo(const SaveRow& row, std::ostream* os) { *os << row.name; }

const SaveRow kSaveRows[] = {
    {"StoreSaveAfterRemove",
     [](Scene& s) {
       s.store.RemoveWord("dog");
       return std::string(s.store.SaveDictionary("") ? "saved" : "not saved");
     },
     "not saved"},
    {"EditorAdd",
     [](Scene& s) {
       s.editor->TextChanged("newt");
       s.editor->Add("newt");
       return s.editor->Status() + s.StoreFate();
     },
     // The store still matches the file, so it stays loaded.
     "Word not added - words.dat: {reason}, store kept"},
    {"EditorRemove",
     [](Scene& s) {
       s.editor->TextChanged("dog");
       s.editor->Remove("dog");
       return s.editor->Status() + s.StoreFate();
     },
     // Memory lost the word but the file has it: reload from the file.
     "Word not removed - words.dat: {reason}, store dropped"},
    {"EditorChooseFile",
     [](Scene& s) {
       s.editor->ChooseFile("/elsewhere/other.dat");
       return s.editor->Status() + ", setting " + s.settings.Dictionary + ", shown " + s.editor->ShownPath() +
              s.StoreFate();
     },
     // A choice that is not saved would silently revert at the next start.
     "Dictionary not changed - Karvo.ini: {reason}, setting {dict}, shown {dict}, store kept"},
};

class DictionarySaveFaultTest : public ::testing::TestWithParam<std::tuple<FolderFault, SaveRow>> {};

TEST_P(DictionarySaveFaultTest, OldFilesSurviveWholeAndTheUserIsTold) {
  const auto& [fault, row] = GetParam();
  FaultyFolder folder(fault);
  if (!folder.SkipReason().empty()) GTEST_SKIP() << folder.SkipReason();
  Scene scene(folder);
  ASSERT_TRUE(scene.loaded);
  std::string expected = row.told;
  for (size_t at; (at = expected.find("{dict}")) != std::string::npos;) expected.replace(at, 6, scene.dict.string());

  const std::optional<std::string> told = folder.Run([&, &act = row.act] { return act(scene); });
  if (!told && !folder.SkipReason().empty()) GTEST_SKIP() << folder.SkipReason();
  ASSERT_TRUE(told) << "the operation crashed or the fault could not be staged";

  // The reason depends on the fault; it must be there and say something.
  if (const size_t at = expected.find("{reason}"); at != std::string::npos) {
    const std::string reason = told->substr(at, told->find(',', at) - at);
    EXPECT_FALSE(reason.empty() || reason == "cannot be written") << *told;
    expected.replace(at, 8, reason);
  }
  EXPECT_EQ(*told, expected);
  EXPECT_EQ(ReadFile(scene.dict), kWords);
  EXPECT_EQ(ReadFile(scene.ini), kIni);
  EXPECT_EQ(folder.Entries(), (std::set<std::string>{"Karvo.ini", "words.dat"})) << "no temporary file left behind";
}

INSTANTIATE_TEST_SUITE_P(Faults, DictionarySaveFaultTest,
                         ::testing::Combine(::testing::ValuesIn(test::kEveryFolderFault),
                                            ::testing::ValuesIn(kSaveRows)),
                         test::FaultCaseName());

}  // namespace
}  // namespace vz::test
