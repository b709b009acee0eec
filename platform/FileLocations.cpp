/*
 * Works out the program's file paths from its folder, the files found there and the environment.
 * LocateFiles chooses between portable and installed mode, and the installed branch builds its
 * folders with XdgFolder. ProgramFiles and FindShippedFile call it afresh for the running program,
 * so nothing is cached.
 */
#include "platform/FileLocations.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "platform/ProgramFolder.h"

#ifndef VZ_DATA_FROM_BIN
#define VZ_DATA_FROM_BIN "../share/vexle-zindy"
#endif

namespace vz {
namespace {

constexpr const char* kFolderName = "vexle-zindy";
constexpr const char* kSettingsName = "Karvo.ini";
// A folder with this file holds the shipped files itself (a build tree or a
// copied folder); an installed program finds them in its data folder.
constexpr const char* kShippedMarker = "dictionary.dat";

bool Exists(const std::filesystem::path& path) {
  // With an error code the check does not throw on a file system error; the file then counts as
  // absent.
  std::error_code ec;
  return !path.empty() && std::filesystem::exists(path, ec);
}

bool Writable(const std::filesystem::path& path) { return ::access(path.c_str(), W_OK) == 0; }

// $NAME when it holds an absolute path (the convention ignores relative
// ones), else $HOME/fallback; empty without a home.
std::filesystem::path XdgFolder(const EnvLookup& env, const char* name, const char* fallback) {
  const char* value = env(name);
  // An empty or relative value falls through to HOME. "/cfg" gives /cfg/vexle-zindy.
  if (value != nullptr && value[0] == '/') return std::filesystem::path(value) / kFolderName;
  const char* home = env("HOME");
  if (home == nullptr || home[0] != '/') return {};
  return std::filesystem::path(home) / fallback / kFolderName;
}

}  // namespace

FileLocations LocateFiles(const std::filesystem::path& programFolder, const EnvLookup& lookup) {
  // An empty function would throw when called, so getenv stands in for it.
  const EnvLookup env = lookup ? lookup : EnvLookup([](const char* name) { return std::getenv(name); });
  FileLocations at;
  if (programFolder.empty()) return at;
  const std::filesystem::path besideProgram = programFolder / kSettingsName;
  // The folder must be writable as well, because user data and state go there too.
  at.portable = Exists(besideProgram) && Writable(besideProgram) && Writable(programFolder);
  // Without the marker, /usr/bin leads to /usr/share/vexle-zindy by default; the ".." is resolved
  // as text, without reading the disk.
  at.shippedData = Exists(programFolder / kShippedMarker) ? programFolder
                                                          : (programFolder / VZ_DATA_FROM_BIN).lexically_normal();
  if (at.portable) {
    at.settingsFile = besideProgram;
    at.userData = programFolder;
    at.state = programFolder;
    return at;
  }
  const std::filesystem::path config = XdgFolder(env, "XDG_CONFIG_HOME", ".config");
  if (!config.empty()) at.settingsFile = config / kSettingsName;
  // Reached only in installed mode, where this file or its folder cannot be written.
  if (Exists(besideProgram)) at.keptSettingsFile = besideProgram;
  at.userData = XdgFolder(env, "XDG_DATA_HOME", ".local/share");
  at.state = XdgFolder(env, "XDG_STATE_HOME", ".local/state");
  return at;
}

FileLocations ProgramFiles() { return LocateFiles(ProgramFolder()); }

std::filesystem::path FindShippedFile(const std::filesystem::path& name) {
  const std::filesystem::path folder = ProgramFolder();
  if (folder.empty()) return {};
  // A copy beside the program wins, even when the marker file is missing.
  if (Exists(folder / name)) return folder / name;
  const std::filesystem::path shipped = LocateFiles(folder).shippedData / name;
  return Exists(shipped) ? shipped : std::filesystem::path();
}

}  // namespace vz
