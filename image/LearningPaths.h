#pragma once

#include <filesystem>
#include <string>

namespace vz {

// The folder for pictures of unknown glyphs, from a program path: the path
// cut just before its last capital "R", followed by "unknown/". A path
// without an "R" gives its own folder followed by "unknown/".
// The folder is never created. Pure function, thread-safe.
std::filesystem::path UnknownGlyphFolder(const std::string& programPath);

// The same for the running program (its folder from ProgramFolder()) in
// portable mode; build folders on Linux rarely hold a capital R, so this is
// usually <program folder>/unknown/. An installed program uses "unknown/" in
// its state folder (FileLocations). Empty when neither is known.
std::filesystem::path UnknownGlyphFolder();

}  // namespace vz
