/*
 * Collects the work of the separate drawing functions into two lists: numbered bitmaps without an
 * alpha channel, and named icons that stay canvases and so keep their transparency.
 */
#include "tools/artgen/Artwork.h"

#include <algorithm>

#include "tools/artgen/Theme.h"

namespace vz::art {

std::vector<Picture> DrawAllPictures(const Fonts& fonts) {
  std::vector<Picture> all;
  // The program's own icon as a plain picture; white is transparent.
  all.push_back({128, "application icon", DrawAppIcon(32, fonts).ToTransparentWhiteBitmap(theme::kDialogGrey)});
  all.push_back({133, "small icon: play the sound file", DrawPlayIcon().ToTransparentWhiteBitmap(theme::kDialogGrey)});
  all.push_back(
      {134, "small icon: browse for a sound file", DrawBrowseIcon().ToTransparentWhiteBitmap(theme::kDialogGrey)});
  // Kept as a canvas because it is used twice: flattened as picture 156, and cropped by
  // DrawButtons for the backdrop of the buttons.
  const Canvas skin = DrawSkin(fonts);
  all.push_back({156, "main dialog skin", skin.ToBitmap()});
  for (Picture& p : DrawButtons(skin, fonts)) all.push_back(std::move(p));
  all.push_back(DrawMarker());
  all.push_back(DrawGlyphSheet(fonts));
  for (Picture& p : DrawEditorStrips(fonts)) all.push_back(std::move(p));
  // Pictures are appended by subject, so 156 goes in ahead of the buttons, which start at 138. The
  // ascending order comes from this sort.
  std::sort(all.begin(), all.end(), [](const Picture& a, const Picture& b) { return a.id < b.id; });
  return all;
}

std::vector<IconFile> DrawIconFiles(const Fonts& fonts) {
  std::vector<IconFile> icons;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    icons.push_back({"vexle-zindy-" + std::to_string(size) + ".png", DrawAppIcon(size, fonts)});
  }
  icons.push_back({"133.png", DrawPlayIcon()});
  icons.push_back({"134.png", DrawBrowseIcon()});
  return icons;
}

}  // namespace vz::art
