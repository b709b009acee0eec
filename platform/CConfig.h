#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vz {

// The settings file, Karvo.ini next to the executable: the only way the
// program reads or writes its settings. Make one per load or write and drop
// it; nothing is cached, so every read sees the file as it is on disk.
//
// Not thread-safe (the UI thread does all settings work). Failure: a missing
// or unreadable file reads as one without keys; writes report false and leave
// the file as it was. If the program folder cannot be found the path is empty:
// reads give defaults and writes fail.
class CConfig {
 public:
  CConfig();
  // A settings file at an explicit path (tests and tools).
  explicit CConfig(std::filesystem::path path);
  virtual ~CConfig() = default;

  const std::filesystem::path& Path() const { return path_; }

  int GetInt(std::string_view section, std::string_view key, int fallback) const;
  std::string GetString(std::string_view section, std::string_view key, std::string_view fallback) const;
  bool WriteInt(std::string_view section, std::string_view key, int value) const;
  bool WriteString(std::string_view section, std::string_view key, std::string_view text) const;

 private:
  std::filesystem::path path_;
};

}  // namespace vz
