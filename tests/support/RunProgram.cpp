/*
 * Runs a program without a shell and waits for its exit code. It merges the environment, finds the
 * program in the merged PATH, redirects the three standard streams and then spawns. An empty argv,
 * a failed spawn and death by a signal all give -1.
 */
#include "tests/support/RunProgram.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

extern char** environ;

namespace vz::test {

int RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env,
               const std::filesystem::path& log) {
  if (argv.empty()) return -1;
  std::map<std::string, std::string> vars;
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    vars[entry.substr(0, entry.find('='))] = entry;
  }
  // Keyed by name, so a later entry replaces an earlier one: with "A=1" inherited and "A=2" in
  // `env`, the child gets only "A=2".
  for (const std::string& entry : env) vars[entry.substr(0, entry.find('='))] = entry;
  std::vector<std::string> envStrings;
  for (const auto& [name, entry] : vars) envStrings.push_back(entry);

  std::vector<char*> args, envp;
  // The pointers refer to strings in `argv` and `envStrings`, so neither may change before the
  // spawn.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string& e : envStrings) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string out = log.empty() ? std::string("/dev/null") : log.string();
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Has to follow the open of descriptor 1, so that both streams share one open file and one write
  // position.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);

  // PATH lookup uses the child's PATH when it is overridden.
  std::string path = argv[0];
  if (path.find('/') == std::string::npos) {
    const auto it = vars.find("PATH");
    // Skips the five characters of "PATH=".
    const std::string dirs = it == vars.end() ? std::string() : it->second.substr(5);
    size_t start = 0;
    while (start <= dirs.size()) {
      // For "/a:/b" the ends are 2 and 5, and start = 6 then stops the loop. An empty part gives
      // the bare name, which is looked up in the current directory.
      const size_t end = std::min(dirs.find(':', start), dirs.size());
      const std::filesystem::path candidate = std::filesystem::path(dirs.substr(start, end - start)) / argv[0];
      if (::access(candidate.c_str(), X_OK) == 0) {
        path = candidate.string();
        break;
      }
      start = end + 1;
    }
  }
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace vz::test
