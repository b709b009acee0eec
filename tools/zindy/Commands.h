#pragma once

#include <string>
#include <vector>

namespace vz::cli {

// Each subcommand takes the words after its name and returns the process
// exit code: 0 success, 1 failure, 2 a usage error. Output goes to stdout,
// errors to stderr.
using Args = std::vector<std::string>;

int WordsCommand(const Args& args);
int LearnCommand(const Args& args);
// The learn command's help: its options, each font's default colours and
// tolerance, and where the glyph pictures and the log go.
const char* LearnHelp();
int ReadCommand(const Args& args);
int WindowsCommand(const Args& args);
int CaptureCommand(const Args& args);
int WatchCommand(const Args& args);

}  // namespace vz::cli
