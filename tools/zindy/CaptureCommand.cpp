#include <cstdio>

#include "tools/zindy/Commands.h"

namespace vz::cli {

int CaptureCommand(const Args&) {
  std::fputs("zindy capture: not available in this build yet\n", stderr);
  return 1;
}

}  // namespace vz::cli
