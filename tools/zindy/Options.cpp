/*
 * Splits command lines into options and operands, prints the errors of the commands and holds the
 * table that describes them. A command passes its words and its accepted options to ParseOptions
 * and hands any error message to UsageError, which looks up the usage line in the same table
 * through FindCommand. UsageError and Failure return the exit code as well, so a command can print
 * and leave in one return statement.
 */
#include "tools/zindy/Options.h"

#include <cstdio>

namespace vz::cli {

// Gives std::nullopt for an option that was not given, while a flag that was given yields an empty
// string.
std::optional<std::string> ParsedOptions::Get(std::string_view name) const {
  const auto it = options.find(name);
  if (it == options.end()) return std::nullopt;
  return it->second;
}

StatusOr<ParsedOptions> ParseOptions(const Args& args, std::initializer_list<OptionSpec> specs) {
  ParsedOptions parsed;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    // The length test comes before word[0], so an empty word is taken as an operand, as is a lone
    // "-". Any longer word with a leading dash must be a known option, so an operand such as "-5"
    // needs "--" before it.
    if (optionsEnded || word.size() < 2 || word[0] != '-') {
      parsed.operands.push_back(word);
      continue;
    }
    if (word == "--") {
      optionsEnded = true;
      continue;
    }
    const size_t equals = word.find('=');
    // Only the first '=' splits the word: "--table=a=b" gives the value "a=b". Without one, equals
    // is npos and substr returns the whole word.
    const std::string name = word.substr(0, equals);
    const OptionSpec* spec = nullptr;
    for (const OptionSpec& s : specs) {
      if (s.name == name) spec = &s;
    }
    if (spec == nullptr) return Status::Error("unknown option '" + name + "'");
    std::string value;
    if (!spec->takesValue) {
      if (equals != std::string::npos) return Status::Error(name + " takes no value");
    } else if (equals != std::string::npos) {
      value = word.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      // The next word is taken whatever it looks like, so "--tol -5" yields "-5", and "--table
      // --save" makes "--save" the table's name. The increment keeps the word from being parsed
      // again.
      value = args[++i];
    }
    // One test covers three cases: the option was the last word, it was written as "--opt=", or
    // the next word was empty.
    if (spec->takesValue && value.empty()) return Status::Error(name + " needs a value");
    parsed.options[name] = std::move(value);
  }
  return parsed;
}

int UsageError(std::string_view command, std::string_view message) {
  const CommandInfo* info = FindCommand(command);
  // A string_view need not end in a null character, so each is printed with an explicit length,
  // which printf wants as an int.
  std::fprintf(stderr, "zindy %.*s: %.*s\nusage: %s\nTry 'zindy %.*s --help'\n", static_cast<int>(command.size()),
               command.data(), static_cast<int>(message.size()), message.data(), info != nullptr ? info->usage : "",
               static_cast<int>(command.size()), command.data());
  return 2;
}

int Failure(std::string_view command, std::string_view message) {
  std::fprintf(stderr, "zindy %.*s: %.*s\n", static_cast<int>(command.size()), command.data(),
               static_cast<int>(message.size()), message.data());
  return 1;
}

// Built on the first call and never changed afterwards, so the pointers that FindCommand hands out
// stay valid.
const std::vector<CommandInfo>& AllCommands() {
  static const std::vector<CommandInfo> commands = {
      {"words", WordsCommand, "zindy words LETTERS [--dict FILE] [--order alpha|length|random] [--reverse]",
       "    Prints every word of 3 to 6 letters that the tiles LETTERS spell, one a\n"
       "    line, in the order the assistant plays them. The dictionary and the order\n"
       "    are the assistant's own, from its settings file Karvo.ini, unless --dict\n"
       "    names another dictionary or --order picks another order (alpha, length or\n"
       "    random; an order given here lists a to z, or shortest first, unless\n"
       "    --reverse is given too). --reverse lists z to a, or longest first.\n"},
      {"learn", LearnCommand,
       "zindy learn IMAGE --rect L,T,R,B [--ink R,G,B] [--bg R,G,B] [--tol N] [--font 2001|2004] "
       "[--table FILE] [--save DIR] [--scale S] [--no-learn]",
       LearnHelp()},
      {"read", ReadCommand, "zindy read IMAGE [--table FILE]",
       "    Reads a window picture saved by 'zindy capture' as the assistant reads the\n"
       "    game window and prints the screen mode, the origin, the 21-character\n"
       "    state, the gold marker count and, on the results screen, score and tokens.\n"
       "    A picture of a desktop scaled to 125-200 % is read at the page's own size,\n"
       "    with the scale it was found at printed and the origin in its pixels.\n"
       "    --table reads the letters and digits with the glyph table in FILE.\n"},
      {"windows", WindowsCommand, "zindy windows [--all]",
       "    Lists the candidate game windows, topmost first, and marks the one the\n"
       "    assistant would choose with '*'. --all also lists every other top-level\n"
       "    window, marked '-', with the reason it is not a candidate.\n"},
      {"capture", CaptureCommand, "zindy capture [--window HANDLE] FILE",
       "    Saves a snapshot of a window (the chosen game window by default) as BMP or\n"
       "    PNG, by FILE's extension. HANDLE is as 'zindy windows' prints it.\n"},
      {"watch", WatchCommand, "zindy watch [--count N]",
       "    Reads the chosen game window twice a second, as the assistant does while\n"
       "    AutoPlay is off (so it also resets a new browser window's zoom), and\n"
       "    prints each reading that differs from the one before, until interrupted\n"
       "    or, with --count, after N readings.\n"},
  };
  return commands;
}

// The match is exact and case-sensitive; an unknown name gives nullptr, which callers must check.
const CommandInfo* FindCommand(std::string_view name) {
  for (const CommandInfo& c : AllCommands()) {
    if (name == c.name) return &c;
  }
  return nullptr;
}

}  // namespace vz::cli
