#pragma once

#include <filesystem>
#include <functional>

namespace vz {

// Where the program keeps its files. The one place that decides it.
//
// Portable mode: when Karvo.ini sits next to the executable and both it and
// its folder can be written, every file stays next to the executable (a
// build tree, a copied folder, the demo). Otherwise the program is installed
// and follows the desktop's conventions: settings in
// $XDG_CONFIG_HOME/vexle-zindy, the user's dictionary in
// $XDG_DATA_HOME/vexle-zindy, the learning output in
// $XDG_STATE_HOME/vexle-zindy, the shipped files read-only in the data
// folder beside the program's bin folder (share/vexle-zindy).
//
// Value type; computing it reads only the environment and file metadata, so
// it is thread-safe. A folder that cannot be known (no HOME, no program
// folder) is empty: reads then give defaults and writes fail.
struct FileLocations {
  bool portable = false;
  // The settings file that writes go to.
  std::filesystem::path settingsFile;
  // Settings written next to the program before it became read-only: read
  // (and copied to settingsFile at the first write) while settingsFile does
  // not exist yet. Empty when there is none.
  std::filesystem::path keptSettingsFile;
  // The folder of the files that come with the program (dictionary, manual,
  // practice game, licence notes); never written.
  std::filesystem::path shippedData;
  // The folder of files the user changes (an edited dictionary).
  std::filesystem::path userData;
  // The folder of the debug log and unknown glyph pictures.
  std::filesystem::path state;
};

// The environment lookup, std::getenv by default (tests pass their own).
using EnvLookup = std::function<const char*(const char*)>;

// The locations for a program in `programFolder`.
FileLocations LocateFiles(const std::filesystem::path& programFolder, const EnvLookup& env = {});

// The locations of the running program, worked out afresh at every call so
// that they follow the files on disk.
FileLocations ProgramFiles();

// The shipped file `name` (relative): the one next to the program when there
// is one, else the one in the shipped data folder. Empty when neither exists.
std::filesystem::path FindShippedFile(const std::filesystem::path& name);

}  // namespace vz
