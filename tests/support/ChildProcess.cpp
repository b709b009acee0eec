/*
 * Starts programs for the tests through posix_spawn and collects their exit codes and output.
 * Spawn() prepares environment, streams and session; ChildProcess then looks after the pid, while
 * ProgramOutput() reads a pipe and waits by itself. The flag reaped_ guards the pid: once the
 * child has been waited for, its number may pass to another process, so no signal may follow.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "tests/support/TempDir.h"

extern char** environ;

namespace vz::test {
namespace {

// Frees the spawn attributes and file actions however Spawn() leaves.
struct SpawnSetup {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
};

// The current environment with `overrides` put in place of the entries they name.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& overrides) {
  std::vector<std::string> entries;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    // The '=' stays in the name, so the entry PATH=/bin is not dropped for an override such as
    // PATHS=/x.
    const std::string name = entry.substr(0, entry.find('=') + 1);
    const bool overridden =
        std::any_of(overrides.begin(), overrides.end(), [&](const std::string& o) { return o.rfind(name, 0) == 0; });
    if (!overridden) entries.push_back(entry);
  }
  entries.insert(entries.end(), overrides.begin(), overrides.end());
  return entries;
}

// argv[0] as the child's own PATH finds it; unchanged when it names a path
// or nothing is found (the spawn then fails).
std::string FindProgram(const std::string& name, const std::vector<std::string>& environment) {
  if (name.find('/') != std::string::npos) return name;
  std::string dirs;
  for (const std::string& e : environment) {
    if (e.rfind("PATH=", 0) == 0) dirs = e.substr(5);
  }
  size_t start = 0;
  // The <= lets an empty last piece through: for "/a:" the second round has start 3, equal to the
  // size, and tries the bare name in the current directory.
  while (start <= dirs.size()) {
    const size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::filesystem::path candidate = std::filesystem::path(dirs.substr(start, end - start)) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    start = end + 1;
  }
  return name;
}

// Follows the shell's habit for signals: a child killed by SIGKILL, signal 9, gives 137.
int CodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

// Starts the child in a session of its own; `outFd`, when not -1, becomes
// its standard output in place of options.out. -1 when it cannot start.
pid_t Spawn(const std::vector<std::string>& argv, const ChildOptions& options, int outFd = -1) {
  if (argv.empty()) return -1;
  std::vector<std::string> environment = ChildEnvironment(options.env);
  const std::string program = FindProgram(argv[0], environment);
  std::vector<char*> args;
  // The pointers lead into argv and the local environment, so both must stay unchanged until
  // posix_spawn has returned.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);

  SpawnSetup setup;
  const int flags = O_WRONLY | O_CREAT | (options.append ? O_APPEND : O_TRUNC);
  const std::string out = options.out.empty() ? std::string("/dev/null") : options.out.string();
  // The actions run in the child in the order added. Reading from /dev/null gives it end of file
  // at once instead of the test's own input.
  posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
  if (outFd >= 0) {
    posix_spawn_file_actions_adddup2(&setup.actions, outFd, 1);
  } else {
    posix_spawn_file_actions_addopen(&setup.actions, 1, out.c_str(), flags, 0600);
  }
  if (options.err.empty() && outFd < 0) {
    // Shares the descriptor just set up as standard output, so both streams use one file position
    // and do not overwrite each other. This must come after the action for descriptor 1.
    posix_spawn_file_actions_adddup2(&setup.actions, 1, 2);
  } else {
    // With a pipe and no error file, diagnostics are dropped, which keeps them out of the captured
    // output.
    const std::string err = options.err.empty() ? std::string("/dev/null") : options.err.string();
    posix_spawn_file_actions_addopen(&setup.actions, 2, err.c_str(), flags, 0600);
  }
  // dup2 onto itself clears close-on-exec in the child.
  if (options.keepFd >= 0) posix_spawn_file_actions_adddup2(&setup.actions, options.keepFd, options.keepFd);
  posix_spawnattr_setflags(&setup.attr, POSIX_SPAWN_SETSID);

  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attr, args.data(), envp.data()) != 0) return -1;
  return pid;
}

}  // namespace

std::unique_ptr<ChildProcess> ChildProcess::Start(const std::vector<std::string>& argv, const ChildOptions& options) {
  const pid_t pid = Spawn(argv, options);
  if (pid < 0) return nullptr;
  return std::unique_ptr<ChildProcess>(new ChildProcess(pid, options));
}

std::unique_ptr<ChildProcess> ChildProcess::Start(const std::vector<std::string>& argv,
                                                  const std::vector<std::string>& env,
                                                  const std::filesystem::path& logFile, int keepFd) {
  return Start(argv, ChildOptions{.env = env, .out = logFile, .append = true, .keepFd = keepFd});
}

ChildProcess::~ChildProcess() { Stop(); }

bool ChildProcess::Running() { return !ExitCode().has_value(); }

// Polls without collecting the child: empty while it runs, -1 when it cannot be observed, which
// Running() then counts as ended.
std::optional<int> ChildProcess::ExitCode() {
  if (reaped_) return exitCode_;
  // WNOWAIT leaves an exited child a zombie, which keeps its process group
  // id from being reused until Stop() has signalled the group.
  siginfo_t info{};
  if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return -1;
  // With WNOHANG the call succeeds and si_pid stays 0 while the child has not exited.
  if (info.si_pid == 0) return std::nullopt;
  return info.si_code == CLD_EXITED ? info.si_status : 128 + info.si_status;
}

std::optional<int> ChildProcess::WaitForExit(int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (Running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Asked again because the child may have exited since the last poll. On a timeout it is left
  // running.
  if (Running()) return std::nullopt;
  // Helpers it started go with it.
  Stop();
  return exitCode_;
}

// Blocks without a time limit and, unlike WaitForExit(), does not stop helpers the child started.
int ChildProcess::Wait() {
  if (reaped_) return exitCode_;
  int status = 0;
  pid_t done;
  while ((done = waitpid(pid_, &status, 0)) < 0 && errno == EINTR) {
  }
  if (done == pid_) {
    Reap(status);
  } else {
    // There is nothing to collect, so the pid is given up and exitCode_ keeps the value it had.
    reaped_ = true;
  }
  return exitCode_;
}

void ChildProcess::Reap(int status) {
  exitCode_ = CodeOf(status);
  reaped_ = true;
}

void ChildProcess::Stop() {
  if (reaped_) return;
  // The child leads its own session, so -pid reaches everything it started.
  kill(-pid_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  // Allows up to three seconds for an orderly exit before the forced one.
  while (Running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Whatever is left of the group, grandchildren included, goes now.
  kill(-pid_, SIGKILL);
  Wait();
}

std::string ChildProcess::Out() const { return out_.empty() ? std::string() : ReadFile(out_); }
// Without an error file the child's errors went wherever its output went, so that is what is
// returned.
std::string ChildProcess::Err() const { return err_.empty() ? Out() : ReadFile(err_); }

int RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env,
               const std::filesystem::path& log) {
  const std::unique_ptr<ChildProcess> child = ChildProcess::Start(argv, ChildOptions{.env = env, .out = log});
  return child ? child->Wait() : -1;
}

RunResult RunKeepingOutput(const std::vector<std::string>& argv, const std::filesystem::path& scratch,
                           const std::vector<std::string>& env) {
  const auto child = ChildProcess::Start(argv, {.env = env, .out = scratch / "out", .err = scratch / "err"});
  RunResult r;
  if (!child) return r;
  r.exitCode = child->Wait();
  r.out = child->Out();
  r.err = child->Err();
  return r;
}

std::optional<std::string> ProgramOutput(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  int fds[2];
  // Close-on-exec keeps both pipe ends from leaking into the child; the dup2 onto descriptor 1
  // leaves the flag off the copy.
  if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
  const pid_t pid = Spawn(argv, ChildOptions{.env = env}, fds[1]);
  // With this end still open here, read() would never report end of file.
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return std::nullopt;
  }
  std::string out;
  char buf[65536];
  // The pipe is drained before waiting, since a child that fills it would block on writing while
  // this side waits for its exit.
  for (;;) {
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n > 0) {
      out.append(buf, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return std::nullopt;
  }
  // A failing child yields no output at all, even if it printed some.
  if (CodeOf(status) != 0) return std::nullopt;
  return out;
}

}  // namespace vz::test
