#include "image/ResourceLibrary.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

#include "facts/ElementPictures.h"
#include "image/DebugLog.h"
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
  Bitmap builtIn;
  if (const EmbeddedPicture* embedded = FindEmbeddedPicture(id)) {
    PictureResult picture = DecodePicture({embedded->bytes, embedded->size});
    if (picture.Ok()) {
      builtIn = std::move(picture).Value();
    } else {
      std::fprintf(stderr, "picture %d: built-in picture unreadable: %s\n", id, picture.Message().c_str());
    }
  }
  // The page is searched at its own pixel size (one shown at a scale is
  // rebuilt at it first), so a reference picture of another size could
  // never match.
  const bool sizeFixed = IsReferencePicture(id) && !builtIn.IsEmpty();
  const std::string stem = std::to_string(id);
  for (const auto& folder : folders_) {
    for (const char* ext : {".bmp", ".png"}) {
      const std::filesystem::path file = folder / (stem + ext);
      std::error_code ec;
      if (!std::filesystem::is_regular_file(file, ec)) continue;
      PictureResult picture = ReadPictureFile(file);
      std::string why = picture.Message();
      if (picture.Ok()) {
        const Size size = picture.Value().Dimensions();
        if (!sizeFixed || size == builtIn.Dimensions()) return std::move(picture).Value();
        why = file.string() + " is " + std::to_string(size.width) + "x" + std::to_string(size.height) +
              ", the game's reference picture " + std::to_string(builtIn.Width()) + "x" +
              std::to_string(builtIn.Height());
      }
      DebugLog("picture %d: override skipped: %s", id, why.c_str());
      std::fprintf(stderr, "picture %d: override skipped: %s\n", id, why.c_str());
    }
  }
  return builtIn;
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
