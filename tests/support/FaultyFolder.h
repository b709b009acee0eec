#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "tests/support/TempDir.h"

namespace vz::test {

// Ways a folder stops taking writes while the program saves into it.
enum class FolderFault {
  kDiskFull,       // the file system has no free block left
  kFileSizeLimit,  // RLIMIT_FSIZE: a write past a few bytes fails with EFBIG
  kReadOnly,       // the folder takes no new entries
};
std::string FaultName(FolderFault fault);

// A private folder in which a test prepares files, then runs one operation
// with a fault in force, then looks at what is left on disk.
//
// kDiskFull and kReadOnly need a small tmpfs mounted on the folder (root, or
// CAP_SYS_ADMIN); kReadOnly falls back to ReadOnlyFolder when mounting is
// not allowed. kFileSizeLimit runs the operation in a forked child with
// SIGXFSZ ignored, so it needs no privilege; what the operation changes in
// memory stays in that child, and only its returned text comes back.
// The mount is removed with the object. One thread at a time.
class FaultyFolder {
 public:
  explicit FaultyFolder(FolderFault fault);
  ~FaultyFolder();
  FaultyFolder(const FaultyFolder&) = delete;
  FaultyFolder& operator=(const FaultyFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  // Why this fault cannot be staged on this machine; empty when it can.
  const std::string& SkipReason() const { return skipReason_; }

  // Runs `operation` with the fault in force and returns its text; nullopt
  // when the fault could not be staged or the child did not end normally
  // (a crash, a signal). The fault is lifted before it returns.
  std::optional<std::string> Run(const std::function<std::string()>& operation);

 private:
  bool FillDisk();
  bool Remount(bool readOnly);

  FolderFault fault_;
  TempDir base_;
  std::filesystem::path path_;
  bool mounted_ = false;
  std::string skipReason_;
};

}  // namespace vz::test
