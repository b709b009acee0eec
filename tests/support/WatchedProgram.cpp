/*
 * Runs a program in a child process with its output going to two files, and turns the way it ends
 * into one number. Start prepares everything, forks and returns the object that owns the child;
 * WaitForExit polls until the child is reaped and stores the result in status_. That field decides
 * who cleans up: while it is empty the destructor must still kill the group and reap, and once it
 * is set the pid has been given back to the system and must be left alone.
 */
#include "tests/support/WatchedProgram.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "tests/support/TempDir.h"

namespace vz::test {

std::unique_ptr<WatchedProgram> WatchedProgram::Start(const std::vector<std::string>& argv,
                                                      const std::vector<std::string>& env,
                                                      const std::filesystem::path& stem) {
  if (argv.empty()) return nullptr;
  const std::string outPath = stem.string() + ".out";
  const std::string errPath = stem.string() + ".err";
  // Everything the child needs is prepared before fork: after it only
  // async-signal-safe calls are allowed.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0 || err < 0) {
    if (out >= 0) ::close(out);
    if (err >= 0) ::close(err);
    return nullptr;
  }
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    // The name keeps its '=': HOME=/root gives "HOME=", so an override "HOMEDIR=x" does not drop
    // HOME.
    const std::string name = entry.substr(0, entry.find('=') + 1);
    bool overridden = false;
    for (const std::string& o : env) overridden = overridden || o.rfind(name, 0) == 0;
    if (!overridden) environment.push_back(entry);
  }
  environment.insert(environment.end(), env.begin(), env.end());
  std::vector<char*> envp;
  // The pointers are taken only once environment is complete, since a later insertion could move
  // the strings.
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);

  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setpgid(0, 0);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    // With /dev/null as standard input a read gives end of file at once, so the program cannot sit
    // waiting for a terminal.
    const int devnull = ::open("/dev/null", O_RDONLY);
    if (devnull >= 0) ::dup2(devnull, STDIN_FILENO);
    ::execve(args[0], args.data(), envp.data());
    ::_exit(127);
  }
  ::close(out);
  ::close(err);
  if (pid < 0) return nullptr;
  ::setpgid(pid, pid);  // also here, so a kill of the group works at once
  return std::unique_ptr<WatchedProgram>(new WatchedProgram(pid, stem));
}

WatchedProgram::~WatchedProgram() {
  if (status_) return;
  ::kill(-pid_, SIGKILL);
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
}

std::optional<int> WatchedProgram::WaitForExit(int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!status_) {
    int status = 0;
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      // An exit code of 3 gives 3; an end by SIGKILL (9) gives 128 + 9 = 137.
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      // Helpers it started go with it.
      ::kill(-pid_, SIGKILL);
      break;
    }
    // Checked after waitpid, so a timeout of 0 still looks at the child once.
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return status_;
}

std::string WatchedProgram::Out() const { return ReadFile(stem_.string() + ".out"); }
std::string WatchedProgram::Err() const { return ReadFile(stem_.string() + ".err"); }

}  // namespace vz::test
