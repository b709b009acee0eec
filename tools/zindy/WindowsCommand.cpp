#include <cstdio>

#include "tools/zindy/Commands.h"

namespace vz::cli {

int WindowsCommand(const Args&) {
  std::fputs("zindy windows: not available in this build yet\n", stderr);
  return 1;
}

}  // namespace vz::cli
