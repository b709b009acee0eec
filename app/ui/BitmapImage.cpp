/*
 * Copies pictures row by row between Bitmap and 32-bit QImage, filling the pad byte on the way to
 * Qt and clearing it on the way back.
 */
#include "app/ui/BitmapImage.h"

#include <cstring>

namespace vz {

QImage ToQImage(const Bitmap& bitmap) {
  if (bitmap.IsEmpty()) return QImage();
  QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
  for (int y = 0; y < bitmap.Height(); ++y) {
    // Same byte order (blue, green, red, pad); Qt wants the pad byte at 0xff.
    auto* out = reinterpret_cast<uint32_t*>(image.scanLine(y));
    // Copies only the pixels, four bytes each, so the two row strides need not match.
    std::memcpy(out, bitmap.Row(y), static_cast<size_t>(bitmap.Width()) * 4);
    for (int x = 0; x < bitmap.Width(); ++x) out[x] |= 0xFF000000u;
  }
  return image;
}

Bitmap FromQImage(const QImage& image) {
  if (image.isNull()) return Bitmap();
  // Brings every source format to one 32-bit layout that the loop can read.
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  Bitmap bitmap(rgb.width(), rgb.height());
  if (bitmap.IsEmpty()) return bitmap;
  for (int y = 0; y < bitmap.Height(); ++y) {
    const auto* in = reinterpret_cast<const uint32_t*>(rgb.constScanLine(y));
    auto* out = reinterpret_cast<uint32_t*>(bitmap.Row(y));
    for (int x = 0; x < bitmap.Width(); ++x) out[x] = in[x] & 0x00FFFFFFu;
  }
  return bitmap;
}

}  // namespace vz
