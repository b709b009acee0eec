#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vz::test {

// A program of ours started for a test that wants to see how it ends: its
// exit status, and what it wrote to standard output and error (kept in two
// files). Runs in a process group of its own; the destructor kills what is
// left of the group and reaps the child. One thread at a time.
class WatchedProgram {
 public:
  // Starts argv[0] (a path) with the current environment plus `env`
  // ("NAME=value" entries override); its output goes to `stem`.out and
  // `stem`.err. nullptr when it cannot be started.
  static std::unique_ptr<WatchedProgram> Start(const std::vector<std::string>& argv,
                                               const std::vector<std::string>& env,
                                               const std::filesystem::path& stem);
  ~WatchedProgram();
  WatchedProgram(const WatchedProgram&) = delete;
  WatchedProgram& operator=(const WatchedProgram&) = delete;

  // The exit code once the program has ended within `timeoutMs`; 128 plus
  // the signal number when a signal ended it; nullopt while it still runs.
  std::optional<int> WaitForExit(int timeoutMs);

  std::string Out() const;
  std::string Err() const;

 private:
  WatchedProgram(pid_t pid, std::filesystem::path stem) : pid_(pid), stem_(std::move(stem)) {}
  pid_t pid_;
  std::filesystem::path stem_;
  std::optional<int> status_;
};

}  // namespace vz::test
