/*
 * Picks the settings file for each call and leaves its parsing and editing to the profile
 * functions. Reads use kept_ as long as path_ does not exist; writes go to path_ alone, after
 * PrepareWrite has made it ready. Each write clears failure_ first, so the text describes the
 * latest write only.
 */
#include "platform/CConfig.h"

#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include "platform/AtomicFileWriter.h"
#include "platform/FileErrorText.h"
#include "platform/FileLocations.h"
#include "platform/ProfileFile.h"

namespace vz {
namespace {

// An error while looking counts as not existing, and nothing is thrown.
bool Exists(const std::filesystem::path& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::exists(path, ec);
}

}  // namespace

CConfig::CConfig() {
  FileLocations at = ProgramFiles();
  path_ = std::move(at.settingsFile);
  kept_ = std::move(at.keptSettingsFile);
  createFolder_ = !at.portable;
}

// kept_ stays empty and createFolder_ false, so no other file is read and no folder is created.
CConfig::CConfig(std::filesystem::path path) : path_(std::move(path)) {}

const std::filesystem::path& CConfig::ReadPath() const { return !kept_.empty() && !Exists(path_) ? kept_ : path_; }

int CConfig::GetInt(std::string_view section, std::string_view key, int fallback) const {
  return ReadProfileInt(ReadPath(), section, key, fallback);
}

std::string CConfig::GetString(std::string_view section, std::string_view key, std::string_view fallback) const {
  return ReadProfileString(ReadPath(), section, key, fallback);
}

// Creates the settings folder and carries kept settings over before the
// first write, so that writing one key never loses the others.
bool CConfig::PrepareWrite() const {
  failure_.clear();
  if (path_.empty()) {
    failure_ = "Karvo.ini: no home folder";
    return false;
  }
  std::error_code ec;
  if (createFolder_) std::filesystem::create_directories(path_.parent_path(), ec);
  if (ec) {
    failure_ = FileErrorText(path_, ec.value());
    return false;
  }
  // Only a write that finds no file at path_ copies; later ones must not replace newer settings
  // with the kept ones.
  if (kept_.empty() || Exists(path_)) return true;
  std::ifstream in(kept_, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    failure_ = FileErrorText(path_, 0);
    return false;
  }
  const Status copied = WriteFileAtomically(path_, text.str());
  if (copied.Ok()) return true;
  failure_ = FileErrorText(path_, copied.Errno());
  return false;
}

bool CConfig::WriteInt(std::string_view section, std::string_view key, int value) const {
  return WriteString(section, key, std::to_string(value));
}

bool CConfig::WriteString(std::string_view section, std::string_view key, std::string_view text) const {
  if (!PrepareWrite()) return false;
  // Cleared so that a failure which sets no errno is not reported with one left from an earlier
  // call.
  errno = 0;
  if (WriteProfileString(path_, section, key, text)) return true;
  failure_ = FileErrorText(path_, errno);
  return false;
}

}  // namespace vz
