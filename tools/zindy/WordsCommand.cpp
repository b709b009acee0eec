#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/DictionaryStore.h"
#include "engine/Engine.h"
#include "engine/InMemoryWordList.h"
#include "engine/ScreenState.h"
#include "platform/Settings.h"
#include "tools/zindy/Commands.h"

namespace vz::cli {

namespace {

constexpr const char* kUsage =
    "usage: zindy words LETTERS [--dict FILE] [--order alpha|length|random] [--reverse]\n";

int UsageError(const std::string& message) {
  std::fprintf(stderr, "zindy words: %s\n%s", message.c_str(), kUsage);
  return 2;
}

bool ValidLetters(const std::string& s) {
  if (s.size() != static_cast<size_t>(kTileCount)) return false;
  for (char c : s) {
    if (c < 'a' || c > 'z') return false;
  }
  return true;
}

}  // namespace

int WordsCommand(const Args& args) {
  std::string letters;
  std::string dict;
  std::string order = "alpha";
  bool reverse = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--dict" || a == "--order") {
      if (i + 1 >= args.size() || args[i + 1].empty()) return UsageError(a + " needs a value");
      (a == "--dict" ? dict : order) = args[++i];
    } else if (a == "--reverse") {
      reverse = true;
    } else if (!a.empty() && a[0] == '-') {
      return UsageError("unknown option '" + a + "'");
    } else if (letters.empty()) {
      letters = a;
    } else {
      return UsageError("unexpected argument '" + a + "'");
    }
  }
  if (letters.empty()) return UsageError("LETTERS is missing");
  if (!ValidLetters(letters)) {
    return UsageError("LETTERS must be exactly 6 lower-case letters a-z, got '" + letters + "'");
  }
  if (order != "alpha" && order != "length" && order != "random") {
    return UsageError("unknown order '" + order + "'");
  }

  Settings settings;
  settings.AlphaList = order == "alpha";
  settings.LenList = order == "length";
  settings.RandList = order == "random";
  settings.A_Ascend = reverse;
  settings.L_Ascend = reverse;
  if (!dict.empty()) {
    // Made absolute so that a file named like the default stays the user's file.
    std::error_code ec;
    const std::filesystem::path abs = std::filesystem::absolute(dict, ec);
    settings.Dictionary = ec ? dict : abs.string();
  }

  DictionaryStore store(&settings);
  InMemoryWordList list;
  Engine engine(list, store, &settings);
  constexpr auto kWait = std::chrono::seconds(60);

  // A blank board first, as at start-up: the engine loads the dictionary.
  engine.Decide(BlankScreenState());
  if (!engine.WaitForFinder(kWait)) {
    std::fputs("zindy words: loading the dictionary timed out\n", stderr);
    return 1;
  }
  if (!store.dictionaryLoaded.load()) {
    std::fprintf(stderr, "zindy words: cannot read dictionary '%s'\n",
                 store.ResolvePath().string().c_str());
    return 1;
  }

  ScreenState board = BlankScreenState();
  board.replace(0, kTileCount, letters);
  engine.Decide(board);
  if (!engine.WaitForFinder(kWait)) {
    std::fputs("zindy words: building the word list timed out\n", stderr);
    return 1;
  }
  for (const std::string& word : list.Items()) std::printf("%s\n", word.c_str());
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace vz::cli
