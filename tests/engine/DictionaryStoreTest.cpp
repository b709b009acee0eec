#include "engine/DictionaryStore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/AnsiLetters.h"
#include "engine/DictionaryText.h"
#include "engine/WordFinder.h"
#include "platform/ProgramFolder.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/TempDir.h"

namespace vz::test {
namespace {

using Words = std::vector<std::string>;

// Copies each word out of the view it is handed, so the result stays valid after the store is
// reloaded or unloaded.
Words WordsOf(const DictionaryStore& store) {
  Words words;
  store.ForEachWord([&words](std::string_view w) { words.emplace_back(w); });
  return words;
}

// A store over a dictionary file in a private folder.
class DictionaryStoreTest : public ::testing::Test {
 protected:
  // Sets the path but creates no file, so a test that skips LoadText starts with a missing
  // dictionary.
  DictionaryStoreTest() { settings_.Dictionary = Path().string(); }
  std::filesystem::path Path() const { return dir_ / "words.dat"; }
  // Each call replaces the previous words, which lets a table of cases run over one store.
  DictionaryStore& LoadText(const std::string& text) {
    WriteFile(Path(), text);
    EXPECT_TRUE(store_.LoadDictionary());
    return store_;
  }

  TempDir dir_;
  Settings settings_;
  // Holds a pointer to settings_, so a path changed there counts from the next load or save on.
  DictionaryStore store_{&settings_};
};

TEST_F(DictionaryStoreTest, LoadSplitsWordsAtEveryNonLetter) {
  struct Case {
    const char* name;
    // A std::string and not a C string, because one case contains a zero byte and passes its
    // length of 11 explicitly.
    std::string text;
    Words words;
  };
  // clang-format off
  const Case cases[] = {
      {"empty file", "", {}},
      {"CR LF lines", "cat\r\ndog\r\n", {"cat", "dog"}},
      {"last word without line end", "cat\ndog", {"cat", "dog"}},
      {"one-letter last word", "cat\nI", {"cat", "I"}},
      {"comma", "cat,dog", {"cat", "dog"}},
      {"apostrophe", "Don't", {"Don", "t"}},
      {"case and order kept", "zebra\nApple\napple", {"zebra", "Apple", "apple"}},
      {"twins kept", "cat\ncat\n", {"cat", "cat"}},
      {"digits, spaces, zeros", std::string("ab1cd ef\0gh", 11), {"ab", "cd", "ef", "gh"}},
      {"long words kept", "abcdefghij\n", {"abcdefghij"}},
      {"code page letters", "\xC6r\xF8\n\x8A\x9Cu\n\xDF\xFF", {"\xC6r\xF8", "\x8A\x9Cu", "\xDF\xFF"}},
      {"multiplication and division signs separate", "a\xD7" "b\xF7" "c", {"a", "b", "c"}},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Loading sets no length limits: "I" and "abcdefghij" stay in the store. The range of three to
    // six letters matters later, in RemoveWord.
    EXPECT_EQ(WordsOf(LoadText(c.text)), c.words) << c.name;
    EXPECT_TRUE(store_.dictionaryLoaded) << c.name;
    // An empty file still counts as loaded and present; missing is about the file, not about how
    // many words it holds.
    EXPECT_FALSE(store_.dictionaryMissing) << c.name;
  }
}

// Dictionaries in UTF-8, the usual encoding of word lists on Linux, next to
// the code page 1252 files the program has always read: each file is read
// by its own rule, saved back byte for byte, and only words of the letters
// a to z are ever listed for the tiles.
TEST_F(DictionaryStoreTest, EachFileIsReadByItsOwnEncoding) {
  // The encoding is a verdict on the whole file. Pure ASCII counts as code page 1252, valid UTF-8
  // with accents as UTF-8.
  constexpr auto kUtf8 = DictionaryEncoding::kUtf8;
  constexpr auto k1252 = DictionaryEncoding::kCodePage1252;
  struct Case {
    const char* name;
    std::string text;
    DictionaryEncoding encoding;
    Words words;
  };
  // clang-format off
  const Case cases[] = {
      {"UTF-8 accents stay inside their words", "\xC3\xA9" "clair\r\ncaf\xC3\xA9\r\nna\xC3\xAF" "ve\r\ncat\r\n", kUtf8,
       {"\xC3\xA9" "clair", "caf\xC3\xA9", "na\xC3\xAF" "ve", "cat"}},
      {"the same words in code page 1252", "\xE9" "clair\r\ncaf\xE9\r\nna\xEF" "ve\r\ncat\r\n", k1252,
       {"\xE9" "clair", "caf\xE9", "na\xEF" "ve", "cat"}},
      {"plain ASCII keeps the code page rules", "cat\r\ndog\r\n", k1252, {"cat", "dog"}},
      {"other scripts are letters", "\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82 \xD0\xB6\xD1\x83\xD0\xBA", kUtf8,
       {"\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82", "\xD0\xB6\xD1\x83\xD0\xBA"}},
      {"a combining accent belongs to its word", "cafe\xCC\x81\n", kUtf8, {"cafe\xCC\x81"}},
      {"UTF-8 punctuation separates", "don\xE2\x80\x99t\n\xE2\x80\x9C" "cat\xE2\x80\x9D\n", kUtf8,
       {"don", "t", "cat"}},
      {"a byte order mark is no letter", "\xEF\xBB\xBF" "caf\xC3\xA9\n", kUtf8, {"caf\xC3\xA9"}},
      {"one malformed sequence makes it code page 1252", "caf\xC3\xA9\nna\xEF" "ve\n", k1252,
       {"caf\xC3", "na\xEF" "ve"}},
  };
  // clang-format on
  for (const Case& c : cases) {
    // In the malformed row, EF is followed by "v", which is no continuation byte, so the whole
    // file falls back to code page 1252. There C3 is a letter and A9 is not, and the correctly
    // encoded "café" is cut to "caf\xC3".
    EXPECT_EQ(WordsOf(LoadText(c.text)), c.words) << c.name;
    // Read after the load in the line above, since the encoding belongs to the file loaded last.
    EXPECT_EQ(store_.Encoding(), c.encoding) << c.name;
  }
}

// The inputs already have one word per line with CR LF, the form in which the store saves; other
// separators would not come back byte for byte.
TEST_F(DictionaryStoreTest, SaveRoundTripsByteForByteButTheRemovedWord) {
  // clang-format off
  const struct {
    const char* name;
    std::string before;
    std::string removed;
    std::string after;
  } cases[] = {
      {"UTF-8", "\xC3\xA9" "clair\r\ncat\r\nna\xC3\xAF" "ve\r\n\xC3\x89" "cole\r\n", "cat",
       "\xC3\xA9" "clair\r\nna\xC3\xAF" "ve\r\n\xC3\x89" "cole\r\n"},
      {"UTF-8, a word with an accent removed", "\xC3\xA9" "clair\r\ncat\r\n", "\xC3\xA9" "clair", "cat\r\n"},
      {"code page 1252", "\xE9" "clair\r\ncat\r\nna\xEF" "ve\r\n", "cat", "\xE9" "clair\r\nna\xEF" "ve\r\n"},
  };
  // clang-format on
  for (const auto& c : cases) {
    LoadText(c.before);
    // "éclair" takes seven bytes in UTF-8 but has six letters, so it is within the range
    // RemoveWord accepts.
    EXPECT_TRUE(store_.RemoveWord(c.removed)) << c.name;
    // An empty argument means no extra word is appended.
    ASSERT_TRUE(store_.SaveDictionary("")) << c.name;
    EXPECT_EQ(ReadFile(Path()), c.after) << c.name;
  }
}

TEST_F(DictionaryStoreTest, OnlyWordsOfTheLettersAToZAreListed) {
  // "éclair" read as code page text would give the fragment "clair".
  LoadText(
      "\xC3\xA9"
      "clair\r\nclair\r\nlair\r\n\xC3\x89"
      "CLAIR\r\nLiar\r\nna\xC3\xAF"
      "ve\r\n");
  // With 0 as the last argument words of different lengths come back. "Liar" fits although its
  // capital is not among the given letters, while "éclair" and "ÉCLAIR" give neither themselves
  // nor a fragment.
  const auto words = FindWords(store_, "claire", ListOrder{}, 0);
  ASSERT_TRUE(words);
  EXPECT_EQ(*words, (Words{"clair", "lair", "Liar"}));
  // Asking for six letters finds nothing: "éclair" has six, but one of them is outside a to z.
  EXPECT_EQ(*FindWords(store_, "claire", ListOrder{}, 6), Words{}) << "\xC3\xA9"
                                                                      "clair is no six-letter word";
  // The letters of "naive" are all on offer, so a word would appear here if the accented letter
  // were folded to a plain "i".
  EXPECT_EQ(*FindWords(store_, "naivex", ListOrder{}, 0), Words{});
}

TEST(AnsiLetters, MatchCodePage1252) {
  std::string letters;
  // An int counter can reach 256 and end the loop; an unsigned char would wrap to 0 and run for
  // ever.
  for (int c = 0; c < 256; ++c) {
    if (IsAnsiLetter(static_cast<unsigned char>(c)) && c >= 0x80) letters.push_back(static_cast<char>(c));
  }
  // The letters between 80 and BF are scattered, so they are listed one by one in rising order,
  // the order in which the loop above collects them.
  std::string expected = "\x83\x8A\x8C\x8E\x9A\x9C\x9E\x9F\xAA\xB5\xBA";
  for (int c = 0xC0; c <= 0xFF; ++c) {
    // D7 and F7 are the multiplication and division signs, the two non-letters from C0 upwards.
    if (c != 0xD7 && c != 0xF7) expected.push_back(static_cast<char>(c));
  }
  EXPECT_EQ(letters, expected);
  for (int c = 0; c < 0x80; ++c) {
    const bool ascii = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    EXPECT_EQ(IsAnsiLetter(static_cast<unsigned char>(c)), ascii) << c;
  }
}

TEST_F(DictionaryStoreTest, RemoveTakesEveryExactCopyOfThreeToSixLetters) {
  struct Case {
    const char* word;
    bool removed;
    Words left;
  };
  // Three refusals have different grounds: "ab" is stored but too short, "abcdefghij" is stored
  // but too long, and "abcdef" has a fitting length but is just the beginning of a stored word.
  const Case cases[] = {
      {"cat", true, {"Cat", "dog", "ab", "abcdefghij", "x"}},
      {"Cat", true, {"cat", "dog", "cat", "ab", "abcdefghij", "x"}},
      {"ca", false, {"cat", "Cat", "dog", "cat", "ab", "abcdefghij", "x"}},
      {"ab", false, {"cat", "Cat", "dog", "cat", "ab", "abcdefghij", "x"}},
      {"abcdefghij", false, {"cat", "Cat", "dog", "cat", "ab", "abcdefghij", "x"}},
      {"abcdef", false, {"cat", "Cat", "dog", "cat", "ab", "abcdefghij", "x"}},
      {"", false, {"cat", "Cat", "dog", "cat", "ab", "abcdefghij", "x"}},
  };
  for (const Case& c : cases) {
    // Loaded afresh for every row, so that one row's removal does not show in the next.
    LoadText("cat\nCat\ndog\ncat\nab\nabcdefghij\nx");
    EXPECT_EQ(store_.RemoveWord(c.word), c.removed) << c.word;
    EXPECT_EQ(WordsOf(store_), c.left) << c.word;
  }
}

TEST_F(DictionaryStoreTest, SaveWritesOneWordPerLineInStoreOrder) {
  // The comma and the apostrophe separate words and are not kept: "cat,dog" comes back as two
  // lines and "Don't" as "Don" and "t".
  LoadText("cat,dog\nCat\nabcdefghij\ncat\nDon't\nI");
  // Takes both copies of "cat" and leaves "Cat", since the comparison is exact.
  ASSERT_TRUE(store_.RemoveWord("cat"));
  ASSERT_TRUE(store_.SaveDictionary(""));
  EXPECT_EQ(ReadFile(Path()), "dog\r\nCat\r\nabcdefghij\r\nDon\r\nt\r\nI\r\n");

  // The extra word goes into the file and not into memory, so a caller that wants to see it has to
  // load again.
  ASSERT_TRUE(store_.SaveDictionary("Extra"));
  EXPECT_EQ(ReadFile(Path()), "dog\r\nCat\r\nabcdefghij\r\nDon\r\nt\r\nI\r\nExtra\r\n");
  EXPECT_EQ(WordsOf(store_), (Words{"dog", "Cat", "abcdefghij", "Don", "t", "I"})) << "memory copy unchanged";

  store_.UnloadDictionary();
  EXPECT_FALSE(store_.dictionaryLoaded);
  EXPECT_TRUE(WordsOf(store_).empty());
  // Unloading twice must do no harm, and the store must still load afterwards.
  store_.UnloadDictionary();
  ASSERT_TRUE(store_.LoadDictionary());
  EXPECT_EQ(WordsOf(store_).back(), "Extra");
}

TEST_F(DictionaryStoreTest, SaveOfAnEmptyStoreWritesOnlyTheExtraWord) {
  // Loaded with no words is not the same as not loaded: this store may be saved, while
  // SaveRefusesWhenNothingSensibleCanBeWritten shows an unloaded one refused.
  LoadText("");
  ASSERT_TRUE(store_.SaveDictionary(""));
  EXPECT_EQ(ReadFile(Path()), "");
  ASSERT_TRUE(store_.SaveDictionary("new"));
  EXPECT_EQ(ReadFile(Path()), "new\r\n");
}

TEST_F(DictionaryStoreTest, FailedSaveLeavesTheOldFileAsItWas) {
  const std::string before = "cat\ndog\n";
  LoadText(before);
  // Memory now differs from the file, so a save that got through even in part would show in the
  // comparison below.
  ASSERT_TRUE(store_.RemoveWord("cat"));
  {
    // The guard lives in a scope of its own and is gone before the file and the folder are
    // examined.
    test::ReadOnlyFolder readOnly(dir_.Path());
    if (!readOnly.Active()) GTEST_SKIP() << "cannot make a read-only folder here";
    EXPECT_FALSE(store_.SaveDictionary("new"));
  }
  EXPECT_EQ(ReadFile(Path()), before);
  // The dictionary is the one entry expected; a second would be a leftover of the failed save.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path()), {}), 1) << "no temporary file left";
}

TEST_F(DictionaryStoreTest, SaveRefusesWhenNothingSensibleCanBeWritten) {
  // Not loaded: saving would replace the user's dictionary by the extra word.
  WriteFile(Path(), "cat\n");
  // The store is empty because nothing was loaded. Going ahead would leave a file with "new" in it
  // and lose "cat".
  EXPECT_FALSE(store_.SaveDictionary("new"));
  EXPECT_EQ(ReadFile(Path()), "cat\n");

  // The dictionary path names a folder.
  LoadText("cat\n");
  settings_.Dictionary = dir_.Path().string();
  // The store is loaded this time, so it is the target that makes the save fail.
  EXPECT_FALSE(store_.SaveDictionary(""));
  EXPECT_TRUE(std::filesystem::is_directory(dir_.Path()));
}

TEST_F(DictionaryStoreTest, MissingFileIsReportedUntilItAppears) {
  EXPECT_FALSE(store_.LoadDictionary());
  EXPECT_TRUE(store_.dictionaryMissing);
  EXPECT_FALSE(store_.dictionaryLoaded);

  WriteFile(Path(), "cat\n");
  EXPECT_TRUE(store_.LoadDictionary());
  // A load that works clears the flag the failed one set.
  EXPECT_FALSE(store_.dictionaryMissing);
  EXPECT_TRUE(store_.dictionaryLoaded);

  std::filesystem::create_directory(dir_ / "folder");
  settings_.Dictionary = (dir_ / "folder").string();
  EXPECT_FALSE(store_.LoadDictionary()) << "a folder is not a dictionary";
  EXPECT_TRUE(store_.dictionaryMissing);
  // The words of the last good load survive, so a wrong path does not empty a store in use.
  EXPECT_EQ(WordsOf(store_), Words{"cat"}) << "a failed load keeps the old store";
}

TEST_F(DictionaryStoreTest, FileBeyondThirtyTwoBitsIsRefusedWithoutMissing) {
  WriteFile(Path(), "");
  std::error_code ec;
  // The size is 2 to the power of 32 plus 10. Cut to 32 bits it would be 10, and a huge file would
  // pass for a tiny one. The file is grown without writing data, so it need not take up 4 GiB on
  // disk.
  std::filesystem::resize_file(Path(), (std::uintmax_t{1} << 32) + 10, ec);
  if (ec) GTEST_SKIP() << "file system refuses a sparse 4 GiB file";
  EXPECT_FALSE(store_.LoadDictionary());
  // The file exists, so the refusal must not be reported as a missing dictionary.
  EXPECT_FALSE(store_.dictionaryMissing);
  EXPECT_FALSE(store_.dictionaryLoaded);
}

TEST_F(DictionaryStoreTest, AnyBytesLoadToADefinedStore) {
  std::string random;
  // A fixed start value gives the same bytes in every run, so a failure can be repeated. Unsigned
  // arithmetic wraps by definition.
  uint32_t x = 777;
  for (int i = 0; i < 1 << 20; ++i) {
    x = x * 1103515245u + 12345u;
    // Takes the top eight bits, because the low bits of such a generator repeat after short
    // cycles.
    random.push_back(static_cast<char>(x >> 24));
  }
  LoadText(random);
  // Comparing the number of letters in the words with the number in the input shows that splitting
  // neither loses nor invents any.
  size_t letters = 0;
  for (const std::string& w : WordsOf(store_)) {
    for (char c : w) EXPECT_TRUE(IsAnsiLetter(static_cast<unsigned char>(c)));
    letters += w.size();
  }
  size_t expected = 0;
  for (char c : random) expected += IsAnsiLetter(static_cast<unsigned char>(c));
  EXPECT_EQ(letters, expected);

  // A megabyte of zeros is all separators: no words, and saving then leaves an empty file.
  EXPECT_TRUE(WordsOf(LoadText(std::string(1 << 20, '\0'))).empty());
  ASSERT_TRUE(store_.SaveDictionary(""));
  EXPECT_EQ(ReadFile(Path()), "");
}

TEST_F(DictionaryStoreTest, HundredMegabyteDictionaryLoads) {
  const std::string line = "abcdef\r\n";
  // The line has 8 bytes, which gives 12,500,000 lines; with "end" the store must report
  // 12,500,001 words.
  const size_t lines = 100u * 1000 * 1000 / line.size();
  std::string text;
  text.reserve(lines * line.size() + 3);
  for (size_t i = 0; i < lines; ++i) text += line;
  // No line end follows, so the last word has to be closed by the end of the file.
  text += "end";
  LoadText(text);
  size_t count = 0;
  std::string_view last;
  // Counts through the callback instead of WordsOf, which would build millions of strings.
  store_.ForEachWord([&](std::string_view w) {
    ++count;
    last = w;
  });
  EXPECT_EQ(count, lines + 1);
  EXPECT_EQ(last, "end");
}

TEST(DictionaryStorePath, DefaultNameIsTheProgramFolderFileWhateverTheCurrentFolder) {
  TempDir dir;
  // A decoy with the default name in the current folder; its word must not appear in the store.
  WriteFile(dir / "dictionary.dat", "zzzqq\n");
  WriteFile(dir / "mine.dat", "mine\n");
  Settings settings;
  DictionaryStore store(&settings);
  // The current folder belongs to the whole process, so it is saved here and restored before the
  // checks. A failing check in between could leave later tests in a folder that no longer exists.
  const std::filesystem::path before = std::filesystem::current_path();
  ASSERT_EQ(chdir(dir.Path().c_str()), 0);

  const std::filesystem::path resolved = store.ResolvePath();
  const bool loaded = store.LoadDictionary();
  bool sawCurrentFolderWord = false;
  store.ForEachWord([&](std::string_view w) { sawCurrentFolderWord |= w == "zzzqq"; });
  settings.Dictionary = "mine.dat";  // any other name is relative to the current folder
  DictionaryStore other(&settings);
  const bool otherLoaded = other.LoadDictionary();
  // The store reads the setting again on each call, so the same object now resolves the new name.
  settings.Dictionary = "Dictionary.dat";  // not the default: the comparison is exact
  const std::filesystem::path otherCase = store.ResolvePath();
  std::filesystem::current_path(before);

  EXPECT_EQ(resolved, ProgramFolder() / "dictionary.dat");
  // Both sides are made canonical so that a symbolic link in one of the paths does not make equal
  // folders look different.
  EXPECT_EQ(std::filesystem::canonical(ProgramFolder()), std::filesystem::canonical(VZ_BIN_DIR));
  EXPECT_TRUE(loaded) << "the build puts the shipped dictionary next to the programs";
  EXPECT_FALSE(sawCurrentFolderWord);
  EXPECT_TRUE(otherLoaded);
  EXPECT_EQ(WordsOf(other), Words{"mine"});
  EXPECT_EQ(otherCase, std::filesystem::path("Dictionary.dat"));
}

}  // namespace
}  // namespace vz::test
