/*
 * Saves a Bitmap as a BMP file by way of a CxImage.
 */
#include "image/SaveBitmapFile.h"

#include "image/CxImage.h"

namespace vz {

bool SaveBitmapFile(const Bitmap& bitmap, const std::string& path) {
  CxImage image;
  if (!image.LoadFromBitmap(bitmap)) return false;
  return image.SaveFile(path, CxImage::kFormatBmp);
}

}  // namespace vz
