/*
 * Resolves the kernel's link to the running executable and returns its folder, or an empty path on
 * failure.
 */
#include "platform/ProgramFolder.h"

#include <system_error>

namespace vz {

std::filesystem::path ProgramFolder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || !exe.is_absolute()) return {};
  return exe.parent_path();
}

}  // namespace vz
