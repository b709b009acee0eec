#include "engine/DictionaryEditor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CConfig.h"
#include "tests/support/DictionaryFolder.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/TempDir.h"

namespace vz::test {
namespace {

using Words = std::vector<std::string>;

// Mixes capitals and lengths on purpose: "ca" has two letters and "candles" seven, so neither may
// turn up in a search for "ca", while "candle" with six does.
constexpr const char* kWords = "cat\r\nCab\r\ncar\r\ncandle\r\ncandles\r\nca\r\ndog\r\nScab\r\n";

// An editor over a dictionary and a settings file in a private folder.
class DictionaryEditorTest : public ::testing::Test, protected DictionaryFolder {
 protected:
  // Can be called again within a test: it rewrites the file, reloads the store and replaces the
  // editor, which ends the life of any reference an earlier call returned.
  DictionaryEditor& Open(const std::string& text = kWords) {
    WriteFile(DictPath(), text);
    EXPECT_TRUE(store_.LoadDictionary());
    // The lambda reads busy_ when it is called, so a test can flip the flag after the editor
    // exists.
    editor_ = std::make_unique<DictionaryEditor>(store_, settings_, CConfig(IniPath()), [this] { return busy_; });
    // Without this TextChanged leaves the results alone, as EmptyTextOrNoFocusKeepsTheResults
    // shows.
    editor_->SetSearchEnabled(true);
    return *editor_;
  }

  std::unique_ptr<DictionaryEditor> editor_;
};

TEST_F(DictionaryEditorTest, SearchListsStoredSpellingsByLowerCasePrefix) {
  struct Case {
    const char* typed;
    Words results;
    // A single result is selected at once, index 0; with none or several nothing is, which reads
    // as -1.
    int selected;
  };
  const Case cases[] = {
      {"ca", {"Cab", "candle", "car", "cat"}, -1},
      {"cat", {"cat"}, 0},
      {"sc", {"Scab"}, 0},
      {"Ca", {}, -1},  // the typed text is not lower-cased
      {"x", {}, -1},
  };
  // One editor serves all rows, so the row "Ca" also proves that a search without a match clears
  // "Scab" from the row before.
  DictionaryEditor& editor = Open();
  for (const Case& c : cases) {
    editor.TextChanged(c.typed);
    EXPECT_EQ(editor.Results(), c.results) << c.typed;
    EXPECT_EQ(editor.Selected(), c.selected) << c.typed;
  }
}

TEST_F(DictionaryEditorTest, EmptyTextOrNoFocusKeepsTheResults) {
  DictionaryEditor& editor = Open();
  editor.TextChanged("ca");
  editor.TextChanged("");
  EXPECT_EQ(editor.Results().size(), 4u);
  editor.SetSearchEnabled(false);
  editor.TextChanged("dog");
  EXPECT_EQ(editor.Results().size(), 4u);
  // Refresh searches even while typing is ignored because the search is switched off.
  editor.Refresh("dog");
  EXPECT_EQ(editor.Results(), Words{"dog"});
}

TEST_F(DictionaryEditorTest, AddRefusesBadLengthsAndWordsAmongTheResults) {
  struct Case {
    const char* searched;
    const char* typed;
    const char* status;
  };
  const Case cases[] = {
      {"a", "ab", "3 to 6 letter words only"},
      {"a", "abcdefg", "3 to 6 letter words only"},
      {"cat", "cat", "cat - Already in dictionary"},
      {"cab", "cab", "cab - Already in dictionary"},  // case ignored: "Cab" is there
  };
  DictionaryEditor& editor = Open();
  for (const Case& c : cases) {
    // The search comes first because Add looks for a twin among the results. Searching "cab" lists
    // "Cab", which is enough to refuse "cab".
    editor.TextChanged(c.searched);
    editor.Add(c.typed);
    EXPECT_EQ(editor.Status(), c.status) << c.typed;
  }
  EXPECT_EQ(ReadFile(DictPath()), kWords);
  EXPECT_TRUE(store_.dictionaryLoaded.load());
}

TEST_F(DictionaryEditorTest, AddedWordIsSavedThenNothingWorksUntilReloaded) {
  DictionaryEditor& editor = Open("cat\r\ndog\r\n");
  // Typed text keeps its case while stored words are lower-cased for matching, so "Cat" finds
  // nothing. The result list is then empty and Add accepts "Cat" although "cat" is stored.
  editor.TextChanged("Cat");
  ASSERT_TRUE(editor.Results().empty());
  editor.Add("Cat");
  EXPECT_EQ(editor.Status(), "Added - Cat");
  EXPECT_EQ(ReadFile(DictPath()), "cat\r\ndog\r\nCat\r\n");
  EXPECT_EQ(editor.Results(), Words{"Cat"});
  // The new word is in the file but not in memory, so the store counts as unloaded until it is
  // read again.
  EXPECT_FALSE(store_.dictionaryLoaded.load());

  // While the store is unloaded, searching, adding and removing leave both the list and the status
  // as they were.
  editor.TextChanged("do");
  EXPECT_EQ(editor.Results(), Words{"Cat"});
  editor.Add("emu");
  editor.Remove("do");
  EXPECT_EQ(editor.Status(), "Added - Cat");

  ASSERT_TRUE(store_.LoadDictionary());  // what the engine's next step does
  editor.TextChanged("ca");
  // Words that differ just in case are both listed, the capital first here, although the file
  // holds "cat" before "Cat".
  EXPECT_EQ(editor.Results(), (Words{"Cat", "cat"}));
}

TEST_F(DictionaryEditorTest, RemoveTakesEveryCopyOfTheSelectedWord) {
  DictionaryEditor& editor = Open("cat\r\ndog\r\ncat\r\ncar\r\n");
  editor.TextChanged("ca");
  // The search lists "car", "cat", "cat". With several results nothing is selected, so Remove has
  // no word to take.
  editor.Remove("ca");
  EXPECT_EQ(editor.Status(), "Select a word to remove");

  editor.Select(1);  // "cat"
  editor.Remove("ca");
  EXPECT_EQ(editor.Status(), "Removed - cat");
  EXPECT_EQ(ReadFile(DictPath()), "dog\r\ncar\r\n");
  EXPECT_EQ(editor.Results(), Words{"car"});
  // Unlike Add, a removal changes memory as well as the file, so no reload is needed.
  EXPECT_TRUE(store_.dictionaryLoaded.load());
}

TEST_F(DictionaryEditorTest, RemoveWithAnEmptyWordBoxStillDropsTheResult) {
  DictionaryEditor& editor = Open("cat\r\ncar\r\n");
  editor.TextChanged("ca");
  editor.Select(0);
  // An empty search text keeps the old list, so searching again would leave "car" on show; the
  // removed word has to leave the list itself.
  editor.Remove("");
  EXPECT_EQ(editor.Results(), Words{"cat"});
}

TEST_F(DictionaryEditorTest, RemovedTwinLeavesNoCopyListedWhateverTheWordBoxHolds) {
  // An empty word box and a real prefix must end in the same list, though only the prefix can be
  // searched for afresh.
  for (const char* typed : {"", "ca"}) {
    SCOPED_TRACE(std::string("word box '") + typed + "'");
    DictionaryEditor& editor = Open("cat\r\ncar\r\ncat\r\n");
    editor.TextChanged("ca");
    ASSERT_EQ(editor.Results(), (Words{"car", "cat", "cat"}));
    editor.Select(1);
    editor.Remove(typed);
    EXPECT_EQ(ReadFile(DictPath()), "car\r\n");
    EXPECT_EQ(editor.Results(), Words{"car"}) << "both stored copies are gone";
    EXPECT_EQ(editor.Selected(), 0) << "the one result left is selected, as after any search";
  }
}

TEST_F(DictionaryEditorTest, RemoveOfAWordNoLongerStoredSaysSo) {
  DictionaryEditor& editor = Open("cat\r\ndog\r\n");
  editor.TextChanged("dog");
  // "dog" was the single result and so is still selected in the editor, while the store has
  // already lost it.
  ASSERT_TRUE(store_.RemoveWord("dog"));  // gone behind the results' back
  editor.Remove("dog");
  EXPECT_EQ(editor.Status(), "dog - not in dictionary");
}

TEST_F(DictionaryEditorTest, SaveErrorsLeaveTheFileAndSayWhat) {
  DictionaryEditor& editor = Open("cat\r\ndog\r\n");
  // Locked after Open, which has to write the dictionary first.
  test::ReadOnlyFolder locked(dir_.Path());
  // Permission bits do not stop root, for example, and then the save errors cannot be produced.
  if (!locked.Active()) GTEST_SKIP() << "cannot make the folder read-only here";

  editor.TextChanged("emu");
  editor.Add("emu");
  const std::string file = DictPath().filename().string();
  // Each message names the file and gives a reason.
  EXPECT_TRUE(editor.Status().starts_with("Word not added - " + file + ": ")) << editor.Status();
  // "cannot be written" on its own does not count as a reason; the message has to say more.
  EXPECT_FALSE(editor.Status().ends_with("cannot be written")) << editor.Status();
  // Memory did not take the word when the save failed, so it still agrees with the file.
  EXPECT_TRUE(store_.dictionaryLoaded.load());

  editor.TextChanged("dog");
  editor.Remove("dog");
  EXPECT_TRUE(editor.Status().starts_with("Word not removed - " + file + ": ")) << editor.Status();
  EXPECT_FALSE(editor.Status().ends_with("cannot be written")) << editor.Status();
  // Memory no longer matches the file, so the store is dropped for a reload.
  EXPECT_FALSE(store_.dictionaryLoaded.load());
  EXPECT_EQ(ReadFile(DictPath()), "cat\r\ndog\r\n");
}

TEST_F(DictionaryEditorTest, NothingChangesWhileTheFinderUsesTheStore) {
  DictionaryEditor& editor = Open("cat\r\ncar\r\n");
  editor.TextChanged("ca");
  editor.Select(0);
  // Set after the list is filled, so that there are results and a selection which the calls below
  // could disturb.
  busy_ = true;

  editor.TextChanged("cat");
  // A search for "cat" would have cut the list to one word; two show that it did not run.
  EXPECT_EQ(editor.Results().size(), 2u);
  editor.Add("emu");
  EXPECT_EQ(editor.Status(), "Dictionary busy - try again");
  editor.Remove("ca");
  EXPECT_FALSE(editor.ChooseFile((dir_ / "other.dat").string()));
  EXPECT_EQ(ReadFile(DictPath()), "cat\r\ncar\r\n");
  EXPECT_EQ(settings_.Dictionary, DictPath().string());
  EXPECT_TRUE(store_.dictionaryLoaded.load());
  EXPECT_FALSE(std::filesystem::exists(IniPath()));
}

TEST_F(DictionaryEditorTest, ChoosingAFileWritesItAndUnloadsOnlyForAnotherFile) {
  struct Case {
    const char* name;
    bool sameFile;
    bool stillLoaded;
  };
  const Case cases[] = {{"same file", true, true}, {"other file", false, false}};
  for (const Case& c : cases) {
    DictionaryEditor& editor = Open();
    editor.TextChanged("ca");
    const std::string chosen = c.sameFile ? DictPath().string() : (dir_ / "other.dat").string();
    EXPECT_TRUE(editor.ChooseFile(chosen)) << c.name;
    EXPECT_EQ(store_.dictionaryLoaded.load(), c.stillLoaded) << c.name;
    EXPECT_EQ(editor.ShownPath(), chosen) << c.name;
    EXPECT_EQ(settings_.Dictionary, chosen) << c.name;
    // Read back through a fresh CConfig, so the value comes from the file and not from the
    // editor's own copy.
    EXPECT_EQ(CConfig(IniPath()).GetString("GENERAL", "Dictionary:", ""), chosen) << c.name;
    EXPECT_TRUE(editor.Results().empty()) << c.name;
    EXPECT_EQ(editor.Status(), "Ready") << c.name;
    // Open writes words.dat but loads whatever path the settings name, so the path is put back for
    // the next row.
    settings_.Dictionary = DictPath().string();
  }
}

TEST_F(DictionaryEditorTest, CancelledChoiceChangesNothing) {
  DictionaryEditor& editor = Open();
  editor.TextChanged("ca");
  // An empty optional stands for a dialog closed without a choice.
  EXPECT_FALSE(editor.ChooseFile(std::nullopt));
  EXPECT_EQ(editor.Results().size(), 4u);
  EXPECT_TRUE(store_.dictionaryLoaded.load());
  EXPECT_FALSE(std::filesystem::exists(IniPath()));
}

TEST_F(DictionaryEditorTest, RelativeSettingIsShownInTheProgramFolder) {
  settings_.Dictionary = "dictionary.dat";
  // The busy callback may be null; this editor is built without one.
  DictionaryEditor editor(store_, settings_, CConfig(IniPath()), nullptr);
  EXPECT_EQ(std::filesystem::path(editor.ShownPath()).filename(), "dictionary.dat");
  EXPECT_TRUE(std::filesystem::path(editor.ShownPath()).is_absolute());
}

TEST_F(DictionaryEditorTest, MouseMoveReportsAMissingDictionary) {
  settings_.Dictionary = (dir_ / "absent.dat").string();
  DictionaryEditor editor(store_, settings_, CConfig(IniPath()), nullptr);
  editor.MouseMoved();
  // No load has been tried yet, so the store has not noticed the missing file. MouseMoved reports
  // what the store knows and does not look for the file itself.
  EXPECT_EQ(editor.Status(), "Ready");
  EXPECT_FALSE(store_.LoadDictionary());
  editor.MouseMoved();
  EXPECT_EQ(editor.Status(), "Dictionary missing");
}

// A UTF-8 dictionary: lengths count letters, not bytes, and capitals
// outside ASCII lower-case too.
TEST_F(DictionaryEditorTest, Utf8DictionaryCountsLettersNotBytesAndLowerCasesAccents) {
  // The literals are split because a hex escape takes in every hex digit that follows: the "c" of
  // "clair" would become part of the byte before it.
  DictionaryEditor& editor = Open(
      "\xC3\xA9"
      "clair\r\n\xC3\x89"
      "cole\r\ncat\r\n\xC3\xA9t\xC3\xA9s\r\n");
  editor.Refresh("\xC3\xA9");
  EXPECT_EQ(editor.Results(), (Words{"\xC3\xA9"
                                     "clair",
                                     "\xC3\x89"
                                     "cole",
                                     "\xC3\xA9t\xC3\xA9s"}))
      << "six letters in seven bytes is a word of six letters; É lower-cases to é";
  editor.Select(0);
  editor.Remove("\xC3\xA9");
  EXPECT_EQ(editor.Status(),
            "Removed - \xC3\xA9"
            "clair");
  EXPECT_EQ(ReadFile(DictPath()),
            "\xC3\x89"
            "cole\r\ncat\r\n\xC3\xA9t\xC3\xA9s\r\n");

  editor.Add("\xC3\xA9t");
  EXPECT_EQ(editor.Status(), DictionaryEditor::kWrongLength) << "two letters in three bytes";
  // Passes the duplicate check because the list for "é" holds just the two words left, and the
  // length check because letters are counted.
  editor.Add("\xC3\xA9l\xC3\xA8ve");
  EXPECT_EQ(editor.Status(), "Added - \xC3\xA9l\xC3\xA8ve") << "five letters in seven bytes";
  EXPECT_EQ(ReadFile(DictPath()),
            "\xC3\x89"
            "cole\r\ncat\r\n\xC3\xA9t\xC3\xA9s\r\n\xC3\xA9l\xC3\xA8ve\r\n");
}

TEST(AnsiLowerTest, LowersCodePageLettersOnly) {
  // Most capitals here move by 0x20, such as C6 to E6, but 8A becomes 9A and 9F becomes FF, so
  // adding 0x20 to every letter would be wrong. D7 is the multiplication sign and stays.
  EXPECT_EQ(DictionaryEditor::AnsiLower("AbZ\xC6\xDE\xD7\x8A\x9F"
                                        "1-"),
            "abz\xE6\xFE\xD7\x9A\xFF"
            "1-");
}

}  // namespace
}  // namespace vz::test
