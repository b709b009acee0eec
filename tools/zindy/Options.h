#pragma once

#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Status.h"
#include "tools/zindy/Commands.h"

namespace vz::cli {

// One option a command accepts: its name with the dashes ("--dict") and
// whether it takes a value.
struct OptionSpec {
  std::string_view name;
  bool takesValue;
};

// A command line split into options and operands.
struct ParsedOptions {
  // Options given, by name; a flag maps to "". A repeated option keeps its
  // last value.
  std::map<std::string, std::string, std::less<>> options;
  // Everything else, in order.
  std::vector<std::string> operands;

  bool Has(std::string_view name) const { return options.find(name) != options.end(); }
  std::optional<std::string> Get(std::string_view name) const;
};

// The one option syntax of every command: "--opt value" and "--opt=value";
// "--" ends the options, so later words are operands even if they start
// with a dash; a lone "-" is an operand. Fails with a one-line reason for
// an unknown option, a missing or empty value, or a value given to a flag.
StatusOr<ParsedOptions> ParseOptions(const Args& args, std::initializer_list<OptionSpec> specs);

// A usage error: "zindy CMD: message", the command's usage line and
// "Try 'zindy CMD --help'" on stderr. Returns the usage exit code, 2.
int UsageError(std::string_view command, std::string_view message);
// A failure: "zindy CMD: message" on stderr. Returns 1.
int Failure(std::string_view command, std::string_view message);

// The command table: name, entry point, usage line and description.
struct CommandInfo {
  const char* name;
  int (*run)(const Args&);
  const char* usage;
  const char* description;
};
const std::vector<CommandInfo>& AllCommands();
const CommandInfo* FindCommand(std::string_view name);

}  // namespace vz::cli
