#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vz::test {

// How a child is started: what it gets beside its arguments.
struct ChildOptions {
  // "NAME=value" entries added to the current environment; an entry
  // overrides the variable of that name. argv[0] without a slash is looked
  // up in the PATH the child gets.
  std::vector<std::string> env;
  // Standard output; standard error too unless `err` names its own file.
  // Both go to /dev/null when empty. Standard input is always /dev/null.
  std::filesystem::path out;
  std::filesystem::path err;
  // Appends to the files (a log several launches share) instead of
  // starting them afresh.
  bool append = false;
  // When not -1, stays open in the child under the same number.
  int keepFd = -1;
};

// A program started in a session of its own, so that it and every process
// it starts can be stopped together. The destructor stops the group (TERM,
// then KILL after a grace time) and reaps the child, unless Wait() has
// already seen it end. One thread at a time.
class ChildProcess {
 public:
  // nullptr when the program cannot be started (not found, not runnable,
  // an output file that cannot be opened).
  static std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& argv, const ChildOptions& options);
  // The same, with one log for both streams, appended to.
  static std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& argv,
                                             const std::vector<std::string>& env = {},
                                             const std::filesystem::path& logFile = {}, int keepFd = -1);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Pid() const { return pid_; }
  // True while the child has not exited.
  bool Running();
  // The exit code once the child has ended, by itself or after Stop();
  // 128 plus the signal number when a signal ended it (as a shell reports
  // it); nullopt while it runs.
  std::optional<int> ExitCode();
  // Waits up to `timeoutMs` for the child to end; then stops what is left
  // of its group and gives its exit code. nullopt while it still runs.
  std::optional<int> WaitForExit(int timeoutMs);
  // Waits as long as the child runs and gives its exit code; what it
  // started in the background is left running.
  int Wait();
  void Stop();

  // What the child wrote so far to its output file and to its error file
  // (the same file when `err` was not set); "" for /dev/null.
  std::string Out() const;
  std::string Err() const;

 private:
  ChildProcess(pid_t pid, const ChildOptions& options) : pid_(pid), out_(options.out), err_(options.err) {}
  void Reap(int status);

  pid_t pid_;
  std::filesystem::path out_;
  std::filesystem::path err_;
  bool reaped_ = false;
  int exitCode_ = -1;
};

// Runs argv to its end, its output and error into `log` (started afresh;
// discarded when empty). The exit code as ExitCode() gives it, or -1 when
// the program could not be started.
int RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
               const std::filesystem::path& log = {});

// How a program run to its end ended, and what it wrote.
struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs argv to its end, its output and error kept apart in the files "out"
// and "err" under `scratch`. exitCode as RunProgram gives it.
RunResult RunKeepingOutput(const std::vector<std::string>& argv, const std::filesystem::path& scratch,
                           const std::vector<std::string>& env = {});

// What argv wrote to its standard output, its error discarded; nullopt when
// it could not be started or did not exit with status 0. Thread-safe.
std::optional<std::string> ProgramOutput(const std::vector<std::string>& argv,
                                         const std::vector<std::string>& env = {});

}  // namespace vz::test
