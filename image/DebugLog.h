#pragma once

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string_view>

namespace vz {

// The learning-mode debug log: one text file, appended a line at a time.
//
// The first line written in the life of the object deletes any older file,
// so each run starts a fresh log once it logs something. The file's folder
// is never created: when it is missing, nothing is logged. Each line is
// opened, written and closed, so it is on disk when Append returns.
// Thread-safe. Failures are silent.
class DebugLogFile {
 public:
  // The longest line, terminating zero included; longer lines are cut.
  static constexpr size_t kLineBuffer = 65536;

  explicit DebugLogFile(std::filesystem::path path) : path_(std::move(path)) {}

  const std::filesystem::path& Path() const { return path_; }
  void Append(std::string_view line);

 private:
  std::filesystem::path path_;
  std::mutex mutex_;
  bool firstWrite_ = true;
};

// The log's fixed place, "Karvo/DebugLog.txt" in the program's state folder
// (FileLocations: next to the program in portable mode, else under
// $XDG_STATE_HOME/vexle-zindy); empty when there is none.
std::filesystem::path DefaultDebugLogPath();
// That place as the user is told of it.
inline constexpr const char* kDebugLogPlace = "Karvo/DebugLog.txt in that state folder";

// printf-style line to the default log. The path is worked out on every
// call; the fresh-log rule holds once per process.
void DebugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace vz
