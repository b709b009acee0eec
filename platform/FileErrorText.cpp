/*
 * Builds a short status text from an errno value, using a fixed phrase for the listed codes and
 * strerror for the rest.
 */
#include "platform/FileErrorText.h"

#include <cerrno>
#include <cstring>

namespace vz {

std::string FileErrorText(const std::filesystem::path& file, int error) {
  const char* reason = nullptr;
  switch (error) {
    case EACCES:
    case EPERM: reason = "no permission"; break;
    case EROFS: reason = "read-only disk"; break;
    case ENOSPC:
    case EDQUOT: reason = "disk full"; break;
    case ENOENT: reason = "no folder"; break;
    case EISDIR: reason = "is a folder"; break;
    // Zero carries no cause, and strerror would describe it as success.
    case 0: reason = "cannot be written"; break;
    default: reason = std::strerror(error);
  }
  return file.filename().string() + ": " + reason;
}

}  // namespace vz
