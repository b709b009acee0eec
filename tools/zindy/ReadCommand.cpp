#include <cstdio>

#include "tools/zindy/Commands.h"

namespace vz::cli {

int ReadCommand(const Args&) {
  std::fputs("zindy read: not available in this build yet\n", stderr);
  return 1;
}

}  // namespace vz::cli
