#pragma once

#include <chrono>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/DictionaryStore.h"
#include "engine/Engine.h"
#include "engine/InMemoryWordList.h"
#include "platform/Settings.h"
#include "tests/support/TempDir.h"

namespace vz::test {

// A reading with the given tiles (padded with ".") and "X" at each flag.
inline ScreenState Reading(const std::string& tiles, std::initializer_list<int> flags = {}) {
  ScreenState s = BlankScreenState();
  for (size_t i = 0; i < tiles.size() && i < 6; ++i) s[i] = tiles[i];
  for (int f : flags) s[f] = 'X';
  return s;
}

// An engine over a private dictionary file, with its own settings and list.
class EngineHarness {
 public:
  explicit EngineHarness(const std::string& dictionary, Settings settings = Settings()) {
    const auto path = dir_ / "words.dat";
    WriteFile(path, dictionary);
    settings_ = std::move(settings);
    settings_.Dictionary = path.string();
    store_ = std::make_unique<DictionaryStore>(&settings_);
    engine_ = std::make_unique<Engine>(list_, *store_, &settings_);
  }

  Engine& engine() { return *engine_; }
  InMemoryWordList& list() { return list_; }
  Settings& settings() { return settings_; }
  DictionaryStore& store() { return *store_; }

  ActionList Step(const ScreenState& reading) {
    ActionList actions = engine_->Decide(reading);
    EXPECT_TRUE(engine_->WaitForFinder(std::chrono::seconds(10)));
    return actions;
  }

  // Loads the dictionary from a blank board, then builds the list for `tiles`.
  std::vector<std::string> Build(const std::string& tiles) {
    Step(BlankScreenState());
    EXPECT_TRUE(store_->dictionaryLoaded.load());
    EXPECT_EQ(Step(Reading(tiles)), ActionList{});
    return list_.Items();
  }

 private:
  TempDir dir_;
  Settings settings_;
  InMemoryWordList list_;
  std::unique_ptr<DictionaryStore> store_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace vz::test
