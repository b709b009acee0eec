#include "platform/CConfig.h"

#include <utility>

#include "platform/ProfileFile.h"
#include "platform/ProgramFolder.h"

namespace vz {

CConfig::CConfig() {
  const std::filesystem::path folder = ProgramFolder();
  if (!folder.empty()) path_ = folder / "Karvo.ini";
}

CConfig::CConfig(std::filesystem::path path) : path_(std::move(path)) {}

int CConfig::GetInt(std::string_view section, std::string_view key, int fallback) const {
  return ReadProfileInt(path_, section, key, fallback);
}

std::string CConfig::GetString(std::string_view section, std::string_view key, std::string_view fallback) const {
  return ReadProfileString(path_, section, key, fallback);
}

bool CConfig::WriteInt(std::string_view section, std::string_view key, int value) const {
  return WriteProfileString(path_, section, key, std::to_string(value));
}

bool CConfig::WriteString(std::string_view section, std::string_view key, std::string_view text) const {
  return WriteProfileString(path_, section, key, text);
}

}  // namespace vz
