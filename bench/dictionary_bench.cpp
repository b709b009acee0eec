// Loading and walking a large dictionary: the finder thread does both before
// the first word list of a session.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/DictionaryStore.h"

namespace {

// A dictionary file of about `megabytes` MB of six-letter words in a private
// folder, removed at the end of the benchmark.
class LargeDictionary {
 public:
  explicit LargeDictionary(size_t megabytes) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vz-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    folder_ = pattern;
    const std::string line = "abcdef\r\n";
    std::string chunk;
    for (int i = 0; i < 1 << 17; ++i) chunk += line;  // 1 MiB
    FILE* f = std::fopen((folder_ / "words.dat").c_str(), "wb");
    if (f == nullptr) return;
    for (size_t i = 0; i < megabytes; ++i) std::fwrite(chunk.data(), 1, chunk.size(), f);
    std::fclose(f);
    settings_.Dictionary = (folder_ / "words.dat").string();
  }
  ~LargeDictionary() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  const vz::Settings& settings() const { return settings_; }

 private:
  std::filesystem::path folder_;
  vz::Settings settings_;
};

void BM_LoadDictionary(benchmark::State& state) {
  LargeDictionary file(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    vz::DictionaryStore store(&file.settings());
    if (!store.LoadDictionary()) state.SkipWithError("load failed");
  }
  state.SetBytesProcessed(state.iterations() * state.range(0) * (1 << 20));
}
BENCHMARK(BM_LoadDictionary)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_WalkDictionary(benchmark::State& state) {
  LargeDictionary file(static_cast<size_t>(state.range(0)));
  vz::DictionaryStore store(&file.settings());
  if (!store.LoadDictionary()) state.SkipWithError("load failed");
  for (auto _ : state) {
    size_t words = 0;
    store.ForEachWord([&words](std::string_view) { ++words; });
    benchmark::DoNotOptimize(words);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0) * (1 << 20));
}
BENCHMARK(BM_WalkDictionary)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
