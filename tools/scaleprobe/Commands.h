#pragma once

namespace vz::probe {

// The commands other than the small ones in main.cpp; each takes main's
// arguments and returns its exit code (2: bad arguments).
int Fit(int argc, char** argv);
int Map(int argc, char** argv);
int Rebuild(int argc, char** argv);

}  // namespace vz::probe
