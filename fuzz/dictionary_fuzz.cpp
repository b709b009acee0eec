// Loads arbitrary bytes as a dictionary, removes a word, saves, reloads and
// checks that the words survive the round trip in order.
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AnsiLetters.h"
#include "engine/DictionaryStore.h"
#include "fuzz/ScratchFolder.h"

namespace {

using Words = std::vector<std::string>;

const std::filesystem::path& ScratchFile() {
  static const ScratchFolder folder("dictionary-fuzz");
  static const std::filesystem::path file = folder.path / "words.dat";
  return file;
}

Words WordsOf(const vz::DictionaryStore& store) {
  Words words;
  store.ForEachWord([&words](std::string_view w) { words.emplace_back(w); });
  return words;
}

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "dictionary_fuzz: %s\n", what);
    abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::filesystem::path& file = ScratchFile();
  {
    FILE* f = std::fopen(file.c_str(), "wb");
    Check(f != nullptr, "cannot write scratch file");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  vz::Settings settings;
  settings.Dictionary = file.string();
  vz::DictionaryStore store(&settings);
  Check(store.LoadDictionary(), "load failed");

  Words words = WordsOf(store);
  size_t letters = 0, expectedLetters = 0;
  for (const std::string& w : words) {
    for (char c : w) Check(vz::IsAnsiLetter(static_cast<unsigned char>(c)), "non-letter in a word");
    letters += w.size();
  }
  for (char c : text) expectedLetters += vz::IsAnsiLetter(static_cast<unsigned char>(c));
  Check(letters == expectedLetters, "letters lost on load");

  // Remove the first word that can be removed, and expect every copy gone.
  std::string victim;
  for (const std::string& w : words) {
    if (w.size() >= 3 && w.size() <= 6) {
      victim = w;
      break;
    }
  }
  Check(store.RemoveWord(victim) == !victim.empty(), "remove result");
  std::erase(words, victim);
  Check(WordsOf(store) == words, "remove took the wrong words");

  const std::string extra = size % 2 ? "Extra" : "";
  Check(store.SaveDictionary(extra), "save failed");
  if (!extra.empty()) words.push_back(extra);
  vz::DictionaryStore reloaded(&settings);
  Check(reloaded.LoadDictionary(), "reload failed");
  Check(WordsOf(reloaded) == words, "words changed across save and load");
  return 0;
}
