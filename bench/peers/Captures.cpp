/*
 * Gathers the .png and .bmp paths of the given folders, then decodes them in sorted order into
 * captures named after their files.
 */
#include "bench/peers/Captures.h"

#include <algorithm>
#include <cstdio>

#include "image/PictureFile.h"

namespace vz::peers {

std::vector<Capture> LoadCaptures(const std::vector<std::filesystem::path>& folders) {
  std::vector<std::filesystem::path> files;
  for (const auto& folder : folders) {
    // With an error code, a folder that can't be opened yields the end iterator instead of
    // throwing, so it adds nothing.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
      const std::string ext = e.path().extension().string();
      if (e.is_regular_file() && (ext == ".png" || ext == ".bmp")) files.push_back(e.path());
    }
  }
  std::sort(files.begin(), files.end());
  std::vector<Capture> out;
  for (const auto& f : files) {
    PictureResult r = ReadPictureFile(f);
    if (!r.Ok()) {
      std::fprintf(stderr, "skipping %s: %s\n", f.c_str(), r.Message().c_str());
      continue;
    }
    out.push_back({f.filename().string(), std::move(r.Value())});
  }
  return out;
}

}  // namespace vz::peers
