// The dictionary file goes away, or turns into something that cannot be
// read, while the program runs and the store is due for a reload: the status
// line says "Dictionary missing", nothing is clicked, and once the file is
// back the next load finds words again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "app/BotCycle.h"
#include "engine/DictionaryEditor.h"
#include "platform/CConfig.h"
#include "tests/app/CycleFixture.h"

namespace vz::test {
namespace {

struct VanishRow {
  std::string name;
  friend void PrintTo(const VanishRow& row, std::ostream* os) { *os << row.name; }
  // Takes the file away; false when this machine cannot do it.
  std::function<bool(const std::filesystem::path&)> takeAway;
};

// clang-format off
const VanishRow kVanishRows[] = {
    {"Deleted", [](const std::filesystem::path& p) { return std::filesystem::remove(p); }},
    {"FolderInItsPlace",
     [](const std::filesystem::path& p) {
       return std::filesystem::remove(p) && std::filesystem::create_directory(p);
     }},
    {"NoReadPermission",
     [](const std::filesystem::path& p) {
       std::filesystem::permissions(p, std::filesystem::perms::none);
       return ::access(p.c_str(), R_OK) != 0;  // root reads it all the same
     }},
};
// clang-format on

using DictionaryVanishesTest = CycleTableTest<VanishRow>;

TEST_P(DictionaryVanishesTest, StatusSaysMissingAndTheNextLoadRecovers) {
  const std::filesystem::path dict = settings.Dictionary;
  const auto wordsEntered = [this] { return std::count(game.clicked.begin(), game.clicked.end(), 17); };
  MakePlaying();
  host.RunFor(5000);
  ASSERT_GT(wordsEntered(), 0);

  // A word added in the editor unloads the store; the engine reloads the
  // file at its next step, and by then the file is gone.
  list.SetOpen(true);
  engine.WaitForFinder(std::chrono::seconds(10));
  list.SetOpen(false);
  DictionaryEditor editor(store, settings, CConfig(dir / "Karvo.ini"), [this] { return engine.finderBusy.load(); });
  editor.Add("tacs");
  ASSERT_EQ(editor.Status(), "Added - tacs");
  const std::string saved = ReadFile(dict);
  if (!GetParam().takeAway(dict)) GTEST_SKIP() << "cannot make the file unreadable here (running as root?)";

  const auto before = game.clicked.size();
  host.RunFor(5000);
  EXPECT_EQ(host.panes[kPaneStatus], "Dictionary missing");
  EXPECT_TRUE(store.dictionaryMissing.load());
  EXPECT_EQ(game.clicked.size(), before) << "nothing is clicked without a dictionary";
  EXPECT_TRUE(cycle->playing()) << "AutoPlay waits for the dictionary";

  std::error_code ec;
  std::filesystem::permissions(dict, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
  std::filesystem::remove(dict, ec);
  WriteFile(dict, saved);
  const auto entered = wordsEntered();
  host.RunFor(10000);
  EXPECT_TRUE(store.dictionaryLoaded.load());
  EXPECT_FALSE(store.dictionaryMissing.load());
  EXPECT_EQ(host.panes[kPaneStatus], "Playing...");
  EXPECT_GT(wordsEntered(), entered) << "words are found and played again";
}

INSTANTIATE_TEST_SUITE_P(Ways, DictionaryVanishesTest, ::testing::ValuesIn(kVanishRows), RowName<VanishRow>);

}  // namespace
}  // namespace vz::test
