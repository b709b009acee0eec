/*
 * Prints the word list the engine builds for the letters given on the command line, with no game
 * screen involved. Saved settings are loaded, overridden by the options and only then handed to
 * the store and the engine, which share that one object. The engine is driven twice, first with a
 * blank board to load the dictionary and then with the letters. Each Decide is followed by a wait,
 * because the results are read only once the finder is done.
 */
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "engine/DictionaryStore.h"
#include "engine/Engine.h"
#include "engine/InMemoryWordList.h"
#include "facts/ScreenState.h"
#include "platform/Settings.h"
#include "tools/zindy/Commands.h"
#include "tools/zindy/Options.h"

namespace vz::cli {

namespace {

// Length is counted in bytes and must equal kTileCount, since WordsCommand overwrites exactly that
// many board characters.
bool ValidLetters(const std::string& s) {
  if (s.size() != static_cast<size_t>(kTileCount)) return false;
  for (char c : s) {
    if (c < 'a' || c > 'z') return false;
  }
  return true;
}

}  // namespace

int WordsCommand(const Args& args) {
  const StatusOr<ParsedOptions> parsed =
      ParseOptions(args, {{"--dict", true}, {"--order", true}, {"--reverse", false}});
  if (!parsed.Ok()) return UsageError("words", parsed.Message());
  if (parsed->operands.empty()) return UsageError("words", "LETTERS is missing");
  if (parsed->operands.size() > 1) return UsageError("words", "unexpected argument '" + parsed->operands[1] + "'");
  const std::string& letters = parsed->operands[0];
  if (!ValidLetters(letters)) {
    return UsageError("words", "LETTERS must be exactly 6 lower-case letters a-z, got '" + letters + "'");
  }
  const std::optional<std::string> order = parsed->Get("--order");
  if (order && *order != "alpha" && *order != "length" && *order != "random") {
    return UsageError("words", "unknown order '" + *order + "'");
  }

  // The assistant's own dictionary and order, unless told otherwise.
  Settings settings;
  LoadSettings(settings);
  // Exactly one list flag ends up true: "length" gives AlphaList false, LenList true, RandList
  // false. Clearing both ascend flags keeps a saved direction from leaking into an explicit order.
  if (order) {
    settings.AlphaList = *order == "alpha";
    settings.LenList = *order == "length";
    settings.RandList = *order == "random";
    settings.A_Ascend = false;
    settings.L_Ascend = false;
  }
  // Has to come after the --order block, which would clear these flags again.
  if (parsed->Has("--reverse")) {
    settings.A_Ascend = true;
    settings.L_Ascend = true;
  }
  if (const std::optional<std::string> dict = parsed->Get("--dict")) {
    // Made absolute so that a file named like the default stays the user's file.
    std::error_code ec;
    const std::filesystem::path abs = std::filesystem::absolute(*dict, ec);
    settings.Dictionary = ec ? *dict : abs.string();
  }

  // The engine is declared last so that it is destroyed first, before the list, store and settings
  // it was given.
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
  // A finished wait does not mean a successful load; this flag tells the two apart.
  if (!store.dictionaryLoaded.load()) {
    const std::filesystem::path path = store.ResolvePath();
    std::error_code ec;
    const std::string reason = !std::filesystem::exists(path, ec)        ? "No such file or directory"
                               : std::filesystem::is_directory(path, ec) ? "Is a directory"
                                                                         : "cannot be read";
    return Failure("words", "cannot read dictionary '" + path.string() + "': " + reason);
  }

  ScreenState board = BlankScreenState();
  // Replaces as many characters as it inserts, so the rest of the blank board keeps its positions.
  board.replace(0, kTileCount, letters);
  engine.Decide(board);
  if (!engine.WaitForFinder(kWait)) {
    std::fputs("zindy words: building the word list timed out\n", stderr);
    return 1;
  }
  for (const std::string& word : list.Items()) std::printf("%s\n", word.c_str());
  // Output is buffered, so a failed write, such as to a full disk, may only show up at this flush.
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace vz::cli
