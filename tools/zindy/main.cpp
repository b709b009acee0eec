#include <cstdio>
#include <cstring>
#include <string>

#include "tools/zindy/Commands.h"

namespace {

struct Command {
  const char* name;
  int (*run)(const vz::cli::Args&);
  const char* usage;
};

const Command kCommands[] = {
    {"words", vz::cli::WordsCommand,
     "zindy words LETTERS [--dict FILE] [--order alpha|length|random] [--reverse]\n"
     "    Prints every word of 3 to 6 letters that the tiles LETTERS spell, one a\n"
     "    line, in the order the assistant plays them. --dict names the dictionary\n"
     "    (default: dictionary.dat next to the program); --order picks the list\n"
     "    order (default alpha); --reverse lists z to a, or longest first.\n"},
    {"learn", vz::cli::LearnCommand, vz::cli::LearnHelp()},
    {"read", vz::cli::ReadCommand,
     "zindy read IMAGE [--table FILE]\n"
     "    Reads a window picture saved by 'zindy capture' as the assistant reads the\n"
     "    game window and prints the screen mode, the origin, the 21-character\n"
     "    state, the gold marker count and, on the results screen, score and tokens.\n"
     "    --table reads the letters and digits with the glyph table in FILE.\n"},
    {"windows", vz::cli::WindowsCommand,
     "zindy windows\n"
     "    Lists the candidate game windows, topmost first, and marks the one the\n"
     "    assistant would choose.\n"},
    {"capture", vz::cli::CaptureCommand,
     "zindy capture [--window HANDLE] FILE\n"
     "    Saves a snapshot of a window (the chosen game window by default) as BMP or\n"
     "    PNG, by FILE's extension.\n"},
    {"watch", vz::cli::WatchCommand,
     "zindy watch [--count N]\n"
     "    Reads the chosen game window twice a second, as the assistant does while\n"
     "    AutoPlay is off (so it also resets a new browser window's zoom), and\n"
     "    prints each reading that differs from the one before, until interrupted\n"
     "    or, with --count, after N readings.\n"},
};

void PrintHelp(FILE* out) {
  std::fputs("Usage: zindy COMMAND [ARGS...]\n\nCommands:\n", out);
  for (const Command& c : kCommands) std::fprintf(out, "  %s\n", c.usage);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    PrintHelp(stderr);
    return 2;
  }
  const std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    PrintHelp(stdout);
    return 0;
  }
  for (const Command& c : kCommands) {
    if (name == c.name) {
      vz::cli::Args args(argv + 2, argv + argc);
      for (const std::string& a : args) {
        if (a == "--help" || a == "-h") {
          std::fputs(c.usage, stdout);
          return 0;
        }
      }
      return c.run(args);
    }
  }
  std::fprintf(stderr, "zindy: unknown command '%s'\n\n", name.c_str());
  PrintHelp(stderr);
  return 2;
}
