#include "image/LearningPaths.h"

#include "platform/FileLocations.h"
#include "platform/ProgramFolder.h"

namespace vz {

std::filesystem::path UnknownGlyphFolder(const std::string& programPath) {
  const size_t cut = programPath.rfind('R');
  if (cut != std::string::npos) return std::filesystem::path(programPath.substr(0, cut) + "unknown/");
  // Without an "R" the rule has no cut point; keep the pictures beside the
  // program instead of building a path from nothing.
  const std::filesystem::path folder = std::filesystem::path(programPath).parent_path();
  return folder / "unknown/";
}

std::filesystem::path UnknownGlyphFolder() {
  const std::filesystem::path folder = ProgramFolder();
  if (folder.empty()) return {};
  // An installed program cannot write beside itself.
  const FileLocations at = LocateFiles(folder);
  if (!at.portable) return at.state.empty() ? std::filesystem::path() : at.state / "unknown/";
  // A trailing separator so that a capital R in the folder is cut the same
  // way as in the full program path; our executable names hold none.
  return UnknownGlyphFolder((folder / "").string());
}

}  // namespace vz
