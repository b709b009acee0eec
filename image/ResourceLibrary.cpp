/*
 * Looks a numbered picture up in the override folders, then among the embedded ones, and remembers
 * the outcome. Load holds the lock while it decodes, so threads asking for the same number decode
 * it once and the rest wait.
 */
#include "image/ResourceLibrary.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

#include "image/PictureFile.h"
#include "platform/ProgramFolder.h"
#include "res/EmbeddedPictures.h"

namespace vz {

Bitmap ResourceLibrary::Load(int id) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = cache_.find(id);
  if (it == cache_.end()) it = cache_.emplace(id, Decode(id)).first;
  return it->second.Clone();
}

Bitmap ResourceLibrary::Decode(int id) const {
  const std::string stem = std::to_string(id);
  for (const auto& folder : folders_) {
    for (const char* ext : {".bmp", ".png"}) {
      const std::filesystem::path file = folder / (stem + ext);
      std::error_code ec;
      // With the error code, a path that is missing or can't be examined counts as no file and
      // doesn't throw.
      if (!std::filesystem::is_regular_file(file, ec)) continue;
      PictureResult picture = ReadPictureFile(file);
      if (picture.Ok()) return std::move(picture).Value();
      // The search goes on after a failure: a damaged 7.bmp gives way to 7.png in the same folder,
      // then to later folders, then to the embedded picture.
      std::fprintf(stderr, "picture %d: override skipped: %s\n", id, picture.Message().c_str());
    }
  }
  if (const EmbeddedPicture* embedded = FindEmbeddedPicture(id)) {
    PictureResult picture = DecodePicture({embedded->bytes, embedded->size});
    if (picture.Ok()) return std::move(picture).Value();
    std::fprintf(stderr, "picture %d: built-in picture unreadable: %s\n", id, picture.Message().c_str());
  }
  return {};
}

std::vector<std::filesystem::path> DefaultOverrideFolders() {
  std::vector<std::filesystem::path> folders;
  // Read afresh on each call, unlike the program folder below.
  if (const char* env = std::getenv("VEXLE_ZINDY_RES"); env != nullptr && *env != '\0') folders.emplace_back(env);
  static const std::filesystem::path program = ProgramFolder();  // fixed for the run
  if (!program.empty()) folders.push_back(program / "res");
  return folders;
}

}  // namespace vz
