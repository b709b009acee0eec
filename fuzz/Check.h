#pragma once

#include <errno.h>

#include <cstdio>
#include <cstdlib>

// Ends the run with `what` on standard error when a property does not hold:
// libFuzzer then keeps the input as a crash case.
inline void Check(bool ok, const char* what = "a checked property does not hold") {
  if (!ok) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, what);
    std::abort();
  }
}
