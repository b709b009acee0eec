#include "platform/Desktop.h"

#include <cstdlib>
#include <cstdio>

namespace vz {

Desktop::~Desktop() = default;

namespace {
Desktop* g_active = nullptr;
}

Desktop& ActiveDesktop() {
  if (g_active == nullptr) {
    // A programming error: main() or the test fixture installs a desktop first.
    std::fputs("vexle-zindy: no desktop installed\n", stderr);
    std::abort();
  }
  return *g_active;
}

void SetActiveDesktop(Desktop* desktop) { g_active = desktop; }

}  // namespace vz
