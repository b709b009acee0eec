#include <cstdio>

#include "tools/zindy/Commands.h"

namespace vz::cli {

int LearnCommand(const Args&) {
  std::fputs("zindy learn: not available in this build yet\n", stderr);
  return 1;
}

}  // namespace vz::cli
