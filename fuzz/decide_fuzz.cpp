// The word engine over arbitrary dictionaries, settings and sequences of
// screen readings, each step waited for until the finder thread is idle.
// For every input:
//  - no step hangs: each finder run ends within 10 s;
//  - a reading shorter than 20 characters gets no actions and an error;
//  - at most two actions per step, each a position 0..19;
//  - a tile action names a tile that shows a letter of the word being
//    typed, and that word is the selected item of the list;
//  - an element action names an element the reading shows ("X");
//  - every list item is a dictionary word of the wanted length whose
//    lower-case spelling the tiles of the last build spell;
//  - the selection is -1 or inside the list;
//  - sorting or shuffling the list keeps its items;
//  - destroying the engine while a finder runs stops and joins it.
//
// Input layout: settings bits, gold marker count, dictionary length (two
// bytes), the dictionary's bytes, then steps of one control byte and 21
// reading bytes each.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DictionaryStore.h"
#include "engine/Engine.h"
#include "engine/InMemoryWordList.h"
#include "fuzz/Check.h"
#include "fuzz/FuzzBytes.h"
#include "fuzz/ScratchFolder.h"
#include "platform/Settings.h"

namespace {

constexpr size_t kMaxSteps = 64;
constexpr auto kFinderLimit = std::chrono::seconds(10);

const std::filesystem::path& DictionaryFile() {
  static const ScratchFolder folder("decide-fuzz");
  static const std::filesystem::path file = folder.path / "words.dat";
  return file;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Mostly the shapes a screen reader produces (tiles a-z or ".", flags "X"
// or "."), with a raw byte now and then.
vz::ScreenState ReadingFrom(FuzzBytes& in, uint8_t control) {
  std::string s(vz::kScreenStateLength, '.');
  for (int i = 0; i < vz::kScreenStateLength; ++i) {
    const uint8_t b = in.Next();
    if (b >= 0xF0) {
      s[static_cast<size_t>(i)] = static_cast<char>(in.Next());
    } else if (i < vz::kTileCount) {
      s[static_cast<size_t>(i)] = b % 27 == 26 ? '.' : static_cast<char>('a' + b % 27);
    } else {
      s[static_cast<size_t>(i)] = (b & 1) ? 'X' : '.';
    }
  }
  // Now and then a reading cut short, as a broken reader might give.
  if (control % 16 == 0) s.resize(control / 16 + 5);
  return s;
}

class Run {
 public:
  Run(const vz::Settings& settings, int gold) : settings_(settings), gold_(gold) {
    store_ = std::make_unique<vz::DictionaryStore>(&settings_);
    engine_ = std::make_unique<vz::Engine>(list_, *store_, &settings_);
    engine_->SetGoldMarkerCount(gold);
  }

  void Step(const vz::ScreenState& reading, uint8_t control) {
    if (control & 0x20) {
      const std::vector<std::string> before = list_.Items();
      if (control & 0x40) {
        engine_->ShuffleWordList();
        Check(list_.Selected() == -1, "shuffle left a selection");
      } else {
        engine_->SortWordList(control & 0x80, control & 0x10);
      }
      std::vector<std::string> after = list_.Items();
      std::vector<std::string> sortedBefore = before;
      std::sort(sortedBefore.begin(), sortedBefore.end());
      std::sort(after.begin(), after.end());
      Check(sortedBefore == after, "reordering changed the items");
    }

    const vz::ActionList actions = engine_->Decide(reading);
    Check(engine_->WaitForFinder(kFinderLimit), "finder run did not end");

    if (reading.size() < static_cast<size_t>(vz::kMinScreenStateLength)) {
      Check(actions.empty() && !engine_->LastError().empty(), "short reading was used");
      return;
    }
    Check(engine_->LastError().empty(), "error for a full reading");
    Check(actions.size() <= 2, "too many actions");
    for (const int32_t p : actions) {
      Check(p >= 0 && p <= 19, "action outside 0..19");
      if (p < vz::kTileCount) {
        const int selected = list_.Selected();
        Check(selected >= 0 && list_.Text(selected) == engine_->currentWord(), "typed word is not the selected one");
        const char tile = reading[static_cast<size_t>(p)];
        Check(tile != '.' && engine_->currentWord().find(tile) != std::string::npos,
              "tile is no letter of the typed word");
      } else {
        Check(reading[static_cast<size_t>(p)] == 'X', "element clicked that does not show");
      }
    }
    CheckList();
  }

  void CheckList() {
    if (!store_->dictionaryLoaded.load()) {
      Check(list_.Count() == 0, "list without a dictionary");
      return;
    }
    if (!engine_->listLetters().empty()) builtFrom_ = engine_->listLetters();
    const int selected = list_.Selected();
    Check(selected >= -1 && selected < list_.Count(), "selection outside the list");
    for (const std::string& item : list_.Items()) {
      Check(words_.count(item) == 1, "list item is no dictionary word");
      const size_t n = item.size();
      Check(gold_ != 0 ? n == static_cast<size_t>(gold_) : (n >= 3 && n <= 6), "list item of the wrong length");
      Check(vz::Engine::CanSpell(builtFrom_, Lower(item)), "list item the tiles do not spell");
    }
  }

  void LoadWords() {
    words_.clear();
    store_->ForEachWord([this](std::string_view w) { words_.emplace(w); });
  }

  vz::Engine& engine() { return *engine_; }
  // Ends the engine at once, finder run or not.
  void Stop() { engine_.reset(); }

 private:
  vz::Settings settings_;
  int gold_;
  vz::InMemoryWordList list_;
  std::unique_ptr<vz::DictionaryStore> store_;
  std::unique_ptr<vz::Engine> engine_;
  std::set<std::string> words_;
  std::string builtFrom_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes in(data, size);
  const uint8_t bits = in.Next();
  vz::Settings settings;
  settings.AlphaList = bits & 1;
  settings.LenList = bits & 2;
  settings.RandList = bits & 4;
  settings.A_Ascend = bits & 8;
  settings.L_Ascend = bits & 16;
  settings.goldwordsonly = bits & 32;
  settings.RemPlayed = bits & 64;
  settings.newgamevsrelist = bits & 128;
  const int gold = in.Next() % 8;
  const size_t dictionaryLength = in.Next() | (size_t{in.Next()} << 8);
  const std::string_view dictionary = in.Take(dictionaryLength);

  const std::filesystem::path& file = DictionaryFile();
  WriteScratchFile(file, dictionary);
  settings.Dictionary = file.string();

  Run run(settings, gold);
  // The first step loads the dictionary.
  run.Step(vz::BlankScreenState(), 1);
  run.LoadWords();
  for (size_t step = 0; step < kMaxSteps && !in.Empty(); ++step) {
    const uint8_t control = in.Next();
    const vz::ScreenState reading = ReadingFrom(in, control);
    if (in.Empty() && (control & 0x08)) {
      // The last step's finder is left running for the destructor to stop.
      run.engine().Decide(reading);
      run.Stop();
      break;
    }
    run.Step(reading, control);
  }
  return 0;
}
