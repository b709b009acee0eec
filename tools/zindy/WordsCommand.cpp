#include <cstdio>

#include "tools/zindy/Commands.h"

namespace vz::cli {

int WordsCommand(const Args&) {
  std::fputs("zindy words: not available in this build yet\n", stderr);
  return 1;
}

}  // namespace vz::cli
