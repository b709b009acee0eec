// The word engine's hot paths: building a word list over the shipped
// dictionary and over one ten times its size, and the list-order buttons'
// sort and shuffle on a 200-word list.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/DictionaryStore.h"
#include "engine/Engine.h"
#include "engine/InMemoryWordList.h"
#include "engine/WordFinder.h"
#include "platform/PrivateTempFolder.h"
#include "platform/Settings.h"
#include "tests/support/TempDir.h"

namespace {

const std::filesystem::path kShipped = std::filesystem::path(VZ_SOURCE_DIR) / "data/dictionary.dat";

// The shipped dictionary followed by nine variations of it, each word's
// letters shifted through the alphabet, so lengths and letter mixes stay
// realistic while the words differ.
std::string TenfoldText() {
  const std::string base = vz::test::ReadFile(kShipped);
  std::string all = base;
  for (int shift = 1; shift < 10; ++shift) {
    std::string v = base;
    for (char& c : v) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>('a' + (c - 'a' + shift) % 26);
    }
    all += v;
  }
  return all;
}

// A loaded store that lives for the whole benchmark program.
struct LoadedStore {
  explicit LoadedStore(const std::filesystem::path& file) { Load(file); }
  // Loads `text` through a private file that is gone once loaded.
  explicit LoadedStore(const std::string& text) {
    const vz::PrivateTempFolder folder("vz-engine-bench");
    const auto p = folder.Path() / "words.dat";
    vz::test::WriteFile(p, text);
    Load(p);
  }
  void Load(const std::filesystem::path& file) {
    settings.Dictionary = file.string();
    store = std::make_unique<vz::DictionaryStore>(&settings);
    store->dictionaryLoaded = store->LoadDictionary();
  }
  vz::Settings settings;
  std::unique_ptr<vz::DictionaryStore> store;
};

const std::array<const char*, 4> kBoards = {"aelpst", "reinst", "oudgtm", "caberx"};

void FindOverStore(benchmark::State& state, const vz::DictionaryStore& store) {
  if (!store.dictionaryLoaded) {
    state.SkipWithError("dictionary not loaded");
    return;
  }
  vz::ListOrder order;  // alphabetical, the default
  size_t board = 0;
  size_t found = 0;
  for (auto _ : state) {
    auto words = vz::FindWords(store, kBoards[board], order, 0);
    found = words->size();
    benchmark::DoNotOptimize(words);
    board = (board + 1) % kBoards.size();
  }
  state.counters["words(last)"] = static_cast<double>(found);
}

void BM_FindWordsShipped(benchmark::State& state) {
  static LoadedStore shipped(kShipped);
  FindOverStore(state, *shipped.store);
}
BENCHMARK(BM_FindWordsShipped)->Unit(benchmark::kMicrosecond);

void BM_FindWordsTenfold(benchmark::State& state) {
  static LoadedStore tenfold(TenfoldText());
  FindOverStore(state, *tenfold.store);
}
BENCHMARK(BM_FindWordsTenfold)->Unit(benchmark::kMicrosecond);

// The same build as the bot cycle sees it: Decide starts a finder thread,
// which fills the word list; timed until the finder is idle again.
void BM_EngineFinderRunShipped(benchmark::State& state) {
  LoadedStore shipped(kShipped);
  vz::InMemoryWordList list;
  vz::Engine engine(list, *shipped.store, &shipped.settings);
  size_t board = 0;
  for (auto _ : state) {
    // A reading without letters ends the round, so the next board is new.
    state.PauseTiming();
    engine.Decide(std::string(14, '.') + "X......");
    engine.WaitForFinder(std::chrono::seconds(10));
    state.ResumeTiming();
    std::string reading = vz::BlankScreenState();
    reading.replace(0, 6, kBoards[board]);
    engine.Decide(reading);
    engine.WaitForFinder(std::chrono::seconds(10));
    board = (board + 1) % kBoards.size();
  }
}
BENCHMARK(BM_EngineFinderRunShipped)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A plain letter-count pass over the store: the floor for any build.
void BM_LetterCountPassShipped(benchmark::State& state) {
  static LoadedStore shipped(kShipped);
  for (auto _ : state) {
    std::array<int, 26> tiles{};
    for (char c : std::string("aelpst")) ++tiles[c - 'a'];
    size_t hits = 0;
    shipped.store->ForEachWord([&](std::string_view w) {
      std::array<int, 26> left = tiles;
      for (char c : w) {
        if (c < 'a' || c > 'z' || --left[c - 'a'] < 0) return;
      }
      ++hits;
    });
    benchmark::DoNotOptimize(hits);
  }
}
BENCHMARK(BM_LetterCountPassShipped)->Unit(benchmark::kMicrosecond);

std::vector<std::string> TwoHundredWords() {
  std::vector<std::string> words;
  static LoadedStore shipped(kShipped);
  size_t i = 0;
  shipped.store->ForEachWord([&](std::string_view w) {
    if (words.size() < 200 && i++ % 75 == 0) words.emplace_back(w);
  });
  return words;
}

void BM_SortWordList200(benchmark::State& state) {
  vz::Settings settings;
  vz::DictionaryStore store(&settings);
  vz::InMemoryWordList list;
  for (const std::string& w : TwoHundredWords()) list.Insert(-1, w);
  vz::Engine engine(list, store, &settings);
  for (auto _ : state) {
    // Each press reverses the list, the sort's busiest case.
    settings.A_Ascend = !settings.A_Ascend;
    engine.SortWordList(true, false);
  }
}
BENCHMARK(BM_SortWordList200)->Unit(benchmark::kMicrosecond);

void BM_ShuffleWordList200(benchmark::State& state) {
  vz::Settings settings;
  vz::DictionaryStore store(&settings);
  vz::InMemoryWordList list;
  for (const std::string& w : TwoHundredWords()) list.Insert(-1, w);
  vz::Engine engine(list, store, &settings);
  for (auto _ : state) engine.ShuffleWordList();
}
BENCHMARK(BM_ShuffleWordList200)->Unit(benchmark::kMicrosecond);

}  // namespace
