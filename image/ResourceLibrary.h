#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "platform/Bitmap.h"

namespace vz {

// The numbered pictures of the program: override files first, then the
// pictures embedded at build time. An override folder holds <id>.bmp or
// <id>.png; earlier folders win, and within a folder .bmp wins over .png.
// An override that cannot be decoded, or that replaces one of the game's
// reference pictures (IsReferencePicture) with a picture of another size,
// is skipped with a note on stderr and in the debug log.
//
// Decoded pictures, and missing numbers, are cached: a changed override
// file is seen only by a new library. Load returns an independent copy.
// Thread-safe.
class ResourceLibrary {
 public:
  explicit ResourceLibrary(std::vector<std::filesystem::path> overrideFolders = {})
      : folders_(std::move(overrideFolders)) {}

  const std::vector<std::filesystem::path>& OverrideFolders() const { return folders_; }

  // The picture numbered `id`, or an empty Bitmap when there is none.
  Bitmap Load(int id);

 private:
  Bitmap Decode(int id) const;

  std::vector<std::filesystem::path> folders_;
  std::mutex mutex_;
  std::map<int, Bitmap> cache_;
};

// The override folders of this run: the one named by VEXLE_ZINDY_RES (when
// set), then res/ next to the executable.
std::vector<std::filesystem::path> DefaultOverrideFolders();

}  // namespace vz
