#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DictionaryText.h"
#include "platform/Settings.h"

namespace vz {

// The dictionary in memory: the file's bytes with every non-letter byte
// turned into 0, plus a terminating 0. Words are the runs between zeros.
// Letters are those of the file's encoding (see DictionaryText.h), so the
// words keep their bytes and a save writes them back unchanged.
//
// Threads: LoadDictionary and ForEachWord run on the engine's finder thread,
// everything else on the UI thread; the engine guarantees they never overlap
// (at most one finder run, and the UI leaves the store alone while it runs).
// The two flags are atomics because the UI reads them while a finder runs.
class DictionaryStore {
 public:
  // `settings` supplies the Dictionary: value at every load and save; it must
  // outlive the store.
  explicit DictionaryStore(const Settings* settings = &ProgramSettings());

  // The file a load reads. "dictionary.dat" exactly means the program's
  // own dictionary: the user's edited copy once there is one (see
  // ResolveSavePath), else the shipped file. Any other value is a path used
  // as it stands (relative to the current directory).
  std::filesystem::path ResolvePath() const;
  // The file a save writes: for "dictionary.dat" the user's copy in the
  // user's data folder (next to the program in portable mode), so the
  // shipped file is never written; any other value as for ResolvePath.
  std::filesystem::path ResolveSavePath() const;

  // Reads the file into a new buffer and sets dictionaryLoaded. A file that
  // cannot be opened sets dictionaryMissing; one over 4 GiB, a read error or
  // no memory returns false without it. A failed load keeps the old store.
  bool LoadDictionary();
  // Rewrites the file as one word per line (CR LF), then `extraWord` if not
  // empty. The file is replaced only when everything was written; false (old
  // file intact) otherwise, or when no dictionary is loaded. After a failed
  // write errno holds the failing call's value (0 when no call failed).
  bool SaveDictionary(std::string_view extraWord);
  // Zeroes every stored word of 3 to 6 letters equal to `word` (case
  // sensitive, in the store's encoding) in memory; true if any was removed.
  bool RemoveWord(std::string_view word);
  // Frees the buffer and clears dictionaryLoaded; safe to repeat.
  void UnloadDictionary();

  // Visits every word in store order as a string_view into the buffer,
  // including a one-letter word in the file's very last byte (which a save
  // would otherwise drop).
  template <class Visitor>
  void ForEachWord(Visitor&& visit) const {
    const char* base = buffer_.get();
    for (const WordRun& run : words_) {
      if (run.length != 0) visit(std::string_view(base + run.offset, run.length));
    }
  }

  // The encoding of the file last loaded; code page 1252 before any load.
  // Kept after an unload, so words typed meanwhile still convert alike.
  DictionaryEncoding Encoding() const { return encoding_.load(); }

  std::atomic<bool> dictionaryLoaded{false};
  std::atomic<bool> dictionaryMissing{false};

 private:
  const Settings* settings_;
  // Where each run of letters starts in the buffer, in store order, found
  // once at load: the finder walks the store at every new board, and a scan
  // for the zeros between words cost more than the matching itself. A
  // removed word keeps its place with length 0.
  struct WordRun {
    uint32_t offset;
    uint32_t length;
  };

  std::unique_ptr<char[]> buffer_;
  uint32_t size_ = 0;
  std::vector<WordRun> words_;
  std::atomic<DictionaryEncoding> encoding_{DictionaryEncoding::kCodePage1252};
};

}  // namespace vz
