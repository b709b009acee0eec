/*
 * Turns one board capture into six small letter pictures. The anchor search fixes the origin,
 * every tile rectangle is an offset from it, and each cut goes to its own file. The first failure
 * ends the work, and tiles already written stay on disk.
 */
#include "bench/peers/TileCutter.h"

#include <cctype>

#include "image/Capture.h"
#include "image/ImageSearch.h"
#include "image/PictureFile.h"
#include "image/ResourceBitmap.h"
#include "image/Toolkit.h"

namespace vz::peers {
namespace {

// The board's anchor sits at the game's origin; the locator finds it with
// this tolerance.
constexpr int kBoardAnchor = 157;
constexpr int kBoardAnchorTolerance = 35;

}  // namespace

bool CutTiles(const std::filesystem::path& capture, const std::string& letters, const std::filesystem::path& outDir,
              std::string* error) {
  if (letters.size() != 6) {
    *error = "six letters needed, got \"" + letters + "\"";
    return false;
  }
  PictureResult picture = ReadPictureFile(capture);
  if (!picture.Ok()) {
    *error = picture.Message();
    return false;
  }
  Point origin;
  {
    ScopedMatchTolerance tolerance(kBoardAnchorTolerance);
    if (!FindResourceImage(picture.Value(), kBoardAnchor, origin)) {
      *error = capture.string() + ": no board found";
      return false;
    }
  }
  for (int i = 0; i < 6; ++i) {
    // The screen reader's reading rectangle of tile i.
    const int cx = origin.x - 569 + 106 * i;
    Bitmap tile;
    // With the origin at (700, 400), tile 0 has cx 131 and is cut from (77, 302) to (129, 350);
    // tile 1 lies 106 pixels further right.
    CutFromBitmap(picture.Value(), Rect{cx - 54, origin.y - 98, cx - 2, origin.y - 50}, tile);
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letters[static_cast<size_t>(i)])));
    // The position keeps repeated letters apart: "A" at 0 and 3 becomes a-0.png and a-3.png.
    const std::filesystem::path file = outDir / (std::string(1, letter) + "-" + std::to_string(i) + ".png");
    if (const Status written = WritePictureFile(file, tile); !written.Ok()) {
      *error = written.Message();
      return false;
    }
  }
  return true;
}

}  // namespace vz::peers
