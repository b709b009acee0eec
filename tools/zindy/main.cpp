/*
 * Routes the command line to one command and returns that command's status as the exit status. The
 * built-in words --help, -h, --version and help are tested first, so they win over a command of
 * the same name. Anything else is looked up with FindCommand, and its arguments are scanned for a
 * help request before it runs. Requested help goes to stdout with status 0, while usage errors
 * found here go to stderr with status 2.
 */
#include <cstdio>
#include <string>

#include "ProgramVersion.h"
#include "tools/zindy/Commands.h"
#include "tools/zindy/Options.h"

namespace {

constexpr const char* kUsageLine = "Usage: zindy COMMAND [ARGS...]";

void PrintHelp(FILE* out) {
  std::fprintf(out,
               "%s\n"
               "The assistant's parts, one command each.\n\n"
               "Commands:\n",
               kUsageLine);
  for (const vz::cli::CommandInfo& c : vz::cli::AllCommands()) std::fprintf(out, "  %s\n%s\n", c.usage, c.description);
  std::fputs(
      "Options:\n"
      "  --help     show this help, or with a command that command's help\n"
      "             (also: zindy help COMMAND)\n"
      "  --version  show the version\n\n"
      "Every command takes its options as --opt value or --opt=value; -- ends the\n"
      "options, so that a later word starting with a dash is an operand.\n\n"
      "Exit status:\n"
      "  0  success\n"
      "  1  failure (a file that cannot be read or written, no game found)\n"
      "  2  usage error\n",
      out);
}

// Adds no newline after the description, so that text must bring its own line end.
void PrintCommandHelp(const vz::cli::CommandInfo& c) { std::printf("Usage: %s\n%s", c.usage, c.description); }

int UnknownCommand(const std::string& name) {
  std::fprintf(stderr, "zindy: unknown command '%s'\nTry 'zindy --help'\n", name.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "%s\nTry 'zindy --help'\n", kUsageLine);
    return 2;
  }
  const std::string name = argv[1];
  if (name == "--help" || name == "-h") {
    PrintHelp(stdout);
    return 0;
  }
  if (name == "--version") {
    std::printf("zindy %s\n", vz::kProgramVersion);
    return 0;
  }
  if (name == "help") {
    if (argc == 2) {
      PrintHelp(stdout);
      return 0;
    }
    // The count includes the program name: "zindy help words" gives 3, so 4 or more means extra
    // words.
    if (argc > 3) {
      std::fprintf(stderr, "zindy help: one command at a time\nusage: zindy help COMMAND\nTry 'zindy --help'\n");
      return 2;
    }
    const vz::cli::CommandInfo* c = vz::cli::FindCommand(argv[2]);
    if (c == nullptr) return UnknownCommand(argv[2]);
    PrintCommandHelp(*c);
    return 0;
  }
  const vz::cli::CommandInfo* c = vz::cli::FindCommand(name);
  if (c == nullptr) {
    // The leading dash changes only the message; both branches return 2.
    if (name.starts_with("-")) {
      std::fprintf(stderr, "zindy: unknown option '%s'\n%s\nTry 'zindy --help'\n", name.c_str(), kUsageLine);
      return 2;
    }
    return UnknownCommand(name);
  }
  // Skips the program and command names: "zindy words planet --reverse" passes on "planet" and
  // "--reverse".
  const vz::cli::Args args(argv + 2, argv + argc);
  for (const std::string& a : args) {
    // Past "--" a word is an operand, so "zindy words -- --help" hands "--help" to the command
    // instead of showing help.
    if (a == "--") break;
    if (a == "--help" || a == "-h") {
      PrintCommandHelp(*c);
      return 0;
    }
  }
  return c->run(args);
}
