#pragma once

#include <filesystem>

namespace vz::test {

// Makes a folder refuse new entries for the object's lifetime: write
// permission is taken away, and for root (whom permissions do not stop) the
// folder is also marked immutable where the file system allows it. Active()
// says whether creating a file there really fails; tests skip otherwise.
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(std::filesystem::path dir);
  ~ReadOnlyFolder();
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

  bool Active() const { return active_; }

 private:
  std::filesystem::path dir_;
  bool immutable_ = false;
  bool active_ = false;
};

}  // namespace vz::test
