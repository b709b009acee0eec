/*
 * Creates a uniquely named folder on construction and deletes it on destruction; an empty path_
 * means creation failed, so there is nothing to remove.
 */
#include "platform/PrivateTempFolder.h"

#include <cstdlib>
#include <system_error>

namespace vz {

PrivateTempFolder::PrivateTempFolder(const std::string& prefix) {
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) return;
  std::string pattern = (base / (prefix + "-XXXXXX")).string();
  // mkdtemp fills in the X's within pattern itself, so the copy must come after it.
  if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

PrivateTempFolder::~PrivateTempFolder() {
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace vz
