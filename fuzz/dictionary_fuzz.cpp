// Loads arbitrary bytes as a dictionary, removes a word, saves, reloads and
// checks that the words survive the round trip in order and that the saved
// file holds exactly their bytes.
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
#include "engine/DictionaryText.h"
#include "fuzz/Check.h"
#include "fuzz/ScratchFolder.h"
#include "platform/Utf8.h"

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

// The bytes of `text` that belong to letters, by a plain walk.
size_t LetterBytes(std::string_view text, vz::DictionaryEncoding encoding) {
  size_t count = 0;
  for (size_t pos = 0; pos < text.size();) {
    size_t length = 1;
    const unsigned char b = static_cast<unsigned char>(text[pos]);
    if (encoding == vz::DictionaryEncoding::kCodePage1252 || b < 0x80) {
      count += vz::IsAnsiLetter(b) ? 1 : 0;
    } else {
      const char32_t c = vz::DecodeUtf8At(text, pos, &length);
      if (c != vz::kMalformedUtf8 && vz::IsUnicodeLetter(c)) count += length;
    }
    pos += length;
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::filesystem::path& file = ScratchFile();
  WriteScratchFile(file, text);
  vz::Settings settings;
  settings.Dictionary = file.string();
  vz::DictionaryStore store(&settings);
  Check(store.LoadDictionary(), "load failed");

  Words words = WordsOf(store);
  const vz::DictionaryEncoding encoding = store.Encoding();
  Check(encoding == (vz::IsMultiByteUtf8(text) ? vz::DictionaryEncoding::kUtf8 : vz::DictionaryEncoding::kCodePage1252),
        "encoding not decided by the file");
  size_t letters = 0;
  for (const std::string& w : words) {
    Check(LetterBytes(w, encoding) == w.size(), "non-letter in a word");
    letters += w.size();
  }
  Check(letters == LetterBytes(text, encoding), "letters lost on load");

  // Remove the first word that can be removed, and expect every copy gone.
  std::string victim;
  for (const std::string& w : words) {
    const size_t length = vz::LetterCount(w, encoding);
    if (length >= 3 && length <= 6) {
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
  std::string saved;
  for (const std::string& w : words) saved += w + "\r\n";
  {
    FILE* f = std::fopen(file.c_str(), "rb");
    Check(f != nullptr, "saved file missing");
    std::string got(saved.size() + 1, '\0');
    got.resize(std::fread(got.data(), 1, got.size(), f));
    std::fclose(f);
    Check(got == saved, "saved file is not the words' own bytes");
  }
  vz::DictionaryStore reloaded(&settings);
  Check(reloaded.LoadDictionary(), "reload failed");
  // Without the separators a code page file can become valid UTF-8 (only
  // for words such as "\xC3\x8A"); its words are then read by that rule.
  if (reloaded.Encoding() == encoding) Check(WordsOf(reloaded) == words, "words changed across save and load");
  return 0;
}
