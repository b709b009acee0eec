#include "image/ResourceBitmap.h"

#include <memory>
#include <mutex>

#include "image/ResourceLibrary.h"

namespace vz {

Bitmap LoadResourceBitmap(int id) {
  // One library per set of override folders: a change of VEXLE_ZINDY_RES
  // during the run starts a fresh cache instead of serving stale pictures.
  static std::mutex mutex;
  static std::shared_ptr<ResourceLibrary> library;
  std::shared_ptr<ResourceLibrary> current;
  {
    std::vector<std::filesystem::path> folders = DefaultOverrideFolders();
    std::lock_guard<std::mutex> lock(mutex);
    if (!library || library->OverrideFolders() != folders)
      library = std::make_shared<ResourceLibrary>(std::move(folders));
    current = library;
  }
  return current->Load(id);
}

}  // namespace vz
