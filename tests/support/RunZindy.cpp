#include "tests/support/RunZindy.h"

#include <sys/wait.h>

#include <cstdlib>

#include "tests/support/TempDir.h"

namespace vz::test {
namespace {

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace

std::filesystem::path ZindyPath() { return std::filesystem::path(VZ_BIN_DIR) / "zindy"; }

RunResult RunZindy(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                   const std::vector<std::string>& environment) {
  std::string cmd;
  for (const std::string& e : environment) {
    const size_t eq = e.find('=');
    cmd += e.substr(0, eq + 1) + Quote(e.substr(eq + 1)) + " ";
  }
  cmd += Quote(ZindyPath().string());
  for (const std::string& a : args) cmd += " " + Quote(a);
  cmd += " >" + Quote((scratch / "out").string()) + " 2>" + Quote((scratch / "err").string());
  const int status = std::system(cmd.c_str());
  RunResult r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = ReadFile(scratch / "out");
  r.err = ReadFile(scratch / "err");
  return r;
}

}  // namespace vz::test
