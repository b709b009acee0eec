#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "tests/support/TempDir.h"

namespace vz::test {

// Ways a folder stops taking writes while the program saves into it.
enum class FolderFault {
  kDiskFull,       // the file system has no free block left
  kFileSizeLimit,  // RLIMIT_FSIZE: a write past a few bytes fails with EFBIG
  kReadOnly,       // the folder takes no new entries
};
std::string FaultName(FolderFault fault);
// Every fault, for a test that stages each in turn.
inline constexpr FolderFault kEveryFolderFault[] = {FolderFault::kDiskFull, FolderFault::kFileSizeLimit,
                                                    FolderFault::kReadOnly};

// Names a case of a test over (FolderFault, row...) tuples for the test
// listing: "DiskFull_RowName_...". A row is named by its `name` member, or
// else by a CaseName(row) found beside its type.
struct FaultCaseName {
  template <class ParamInfo>
  std::string operator()(const ParamInfo& info) const {
    return std::apply(
        [](FolderFault fault, const auto&... rows) { return (FaultName(fault) + ... + ("_" + Part(rows))); },
        info.param);
  }

 private:
  template <class Row>
  static std::string Part(const Row& row) {
    if constexpr (requires { row.name; }) {
      return std::string(row.name);
    } else {
      return CaseName(row);
    }
  }
};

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

  // The names of the entries in the folder now: what a failed write left.
  std::set<std::string> Entries() const;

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
