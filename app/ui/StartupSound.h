#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace vz {

// The settings' file names resolved against the program's folder: an
// absolute name is used as given, a relative one is taken from the folder
// of the executable (so a plain "Karvo.wav" is the file next to it). An
// empty name stays empty.
std::filesystem::path ResolveAgainstProgramFolder(const std::string& name, const std::filesystem::path& programFolder);

// Plays a wave file asynchronously through the desktop's sound service.
// Every failure (no sound service, no such file, not a sound) is silent.
//
// Ownership: owns the sound context; a sound still playing is stopped when
// the object goes away. Threads: one thread at a time.
class StartupSound {
 public:
  StartupSound();
  ~StartupSound();
  StartupSound(const StartupSound&) = delete;
  StartupSound& operator=(const StartupSound&) = delete;

  // Starts playing and returns at once; false when playback could not start.
  bool Play(const std::filesystem::path& file);

 private:
  struct Context;
  std::unique_ptr<Context> context_;
};

}  // namespace vz
