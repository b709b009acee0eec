#pragma once

#include <filesystem>
#include <string>

namespace vz {

// A folder of our own under the temporary folder ($TMPDIR, else /tmp),
// made by mkdtemp: a fresh unpredictable name, mode 0700, so nothing another
// user planted there (a folder or a symbolic link under a name we would
// pick) can receive our files. Removed with its contents on destruction.
//
// Ownership: owns the folder. Threads: one thread at a time.
// Failure: Path() is empty when the folder could not be made.
class PrivateTempFolder {
 public:
  // `prefix` starts the folder's name, e.g. "refcut" gives refcut-Ab3xZ9.
  explicit PrivateTempFolder(const std::string& prefix);
  ~PrivateTempFolder();
  PrivateTempFolder(const PrivateTempFolder&) = delete;
  PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  bool ok() const { return !path_.empty(); }

 private:
  std::filesystem::path path_;
};

}  // namespace vz
