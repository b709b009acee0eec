#pragma once

#include <string>

#include "ProgramVersion.h"

namespace vz::test {

// The title of the program's main window, with the version CMake gives it.
inline std::string MainWindowTitle() { return std::string("Vexle Zindy ") + kProgramVersion + " - Tulo version"; }

}  // namespace vz::test
