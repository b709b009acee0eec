#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vz {

// The settings file, Karvo.ini: the only way the program reads or writes its
// settings. Make one per load or write and drop it; nothing is cached, so
// every read sees the file as it is on disk.
//
// The default file is the one FileLocations names: next to the executable in
// portable mode, else in the user's configuration folder, which the first
// write creates (starting from a copy of settings kept next to the program,
// if there are any).
//
// Not thread-safe (the UI thread does all settings work). Failure: a missing
// or unreadable file reads as one without keys; writes report false, leave
// the file as it was and keep the reason for WriteFailure(). If no folder can
// be found the path is empty: reads give defaults and writes fail.
class CConfig {
 public:
  CConfig();
  // A settings file at an explicit path (tests and tools).
  explicit CConfig(std::filesystem::path path);
  virtual ~CConfig() = default;

  // The file that writes go to.
  const std::filesystem::path& Path() const { return path_; }

  int GetInt(std::string_view section, std::string_view key, int fallback) const;
  std::string GetString(std::string_view section, std::string_view key, std::string_view fallback) const;
  bool WriteInt(std::string_view section, std::string_view key, int value) const;
  bool WriteString(std::string_view section, std::string_view key, std::string_view text) const;

  // After a failed write: the file's name and the reason, short enough for a
  // status line ("Karvo.ini: no permission", see FileErrorText); empty
  // before any failure.
  const std::string& WriteFailure() const { return failure_; }

 private:
  const std::filesystem::path& ReadPath() const;
  bool PrepareWrite() const;

  std::filesystem::path path_;
  std::filesystem::path kept_;
  bool createFolder_ = false;  // the user's settings folder may not exist yet
  mutable std::string failure_;
};

}  // namespace vz
