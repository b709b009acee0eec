#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vz::test {

// A program started in a process group of its own, so that it and every
// process it starts can be stopped together. The destructor stops the
// group (TERM, then KILL after a grace time) and reaps the child.
class ChildProcess {
 public:
  // Starts argv[0] (looked up in PATH) with the current environment plus
  // `env` ("NAME=value" entries override). Output goes to `logFile`
  // (nothing when empty). `keepFd`, when not -1, stays open in the child
  // under the same number. nullptr when the program cannot be started.
  static std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& argv,
                                             const std::vector<std::string>& env = {},
                                             const std::filesystem::path& logFile = {},
                                             int keepFd = -1);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Pid() const { return pid_; }
  // True while the child has not exited.
  bool Running();
  // The exit code once the child has ended, by itself or after Stop();
  // -1 when a signal ended it; nullopt while it runs.
  std::optional<int> ExitCode();
  void Stop();

 private:
  explicit ChildProcess(pid_t pid) : pid_(pid) {}
  pid_t pid_;
  bool reaped_ = false;
  int exitCode_ = -1;
};

}  // namespace vz::test
