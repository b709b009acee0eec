#pragma once

#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "tools/artgen/Canvas.h"
#include "tools/artgen/FontFace.h"

namespace vz::art {

// The faces every picture draws its text with.
struct Fonts {
  FontFace sans;
  FontFace bold;
};

// One numbered bitmap resource of the program (res/<id>.bmp).
struct Picture {
  int id = 0;
  std::string what;
  Bitmap bitmap;
};

// A picture with transparency, written as PNG (res/icons/<name>).
struct IconFile {
  std::string name;
  Canvas canvas;
};

// Drawing is deterministic: the same fonts give the same pixels.
Canvas DrawSkin(const Fonts& fonts);
// AutoPlay, Play Hint, Show Hint and Collapse in their four states, each
// drawn over the part of the skin it covers so its rounded corners match.
std::vector<Picture> DrawButtons(const Canvas& skin, const Fonts& fonts);
Picture DrawGlyphSheet(const Fonts& fonts);
Picture DrawMarker();
Canvas DrawLetterTile(const Fonts& fonts, char letter);
// The application icon at a square size (16 to 256 pixels).
Canvas DrawAppIcon(int size, const Fonts& fonts);
Canvas DrawBrowseIcon();
Canvas DrawPlayIcon();
std::vector<Picture> DrawEditorStrips(const Fonts& fonts);

// Every numbered picture, in ascending number.
std::vector<Picture> DrawAllPictures(const Fonts& fonts);
std::vector<IconFile> DrawIconFiles(const Fonts& fonts);

// One overview picture: the dialog put together, expanded and collapsed,
// then every picture enlarged with its number and size.
Bitmap DrawContactSheet(const std::vector<Picture>& pictures, const std::vector<IconFile>& icons, const Fonts& fonts);

}  // namespace vz::art
