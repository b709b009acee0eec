/*
 * Chains one running 32-bit value through a picture's pixel rows, using a byte-indexed table built
 * at compile time. A Bitmap is first loaded into a CxImage, whose overload then does the hashing.
 */
#include "image/ImageSignature.h"

#include <array>

#include "image/CxImage.h"

namespace vz {

namespace {

constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

}  // namespace

uint32_t SignatureUpdate(uint32_t value, const uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) value = ~((value >> 8) ^ kCrcTable[(value ^ bytes[i]) & 0xFF]);
  return value;
}

bool ImageSignature(const CxImage& image, uint32_t& value) {
  value = 0xFFFFFFFF;
  if (!image.IsValid()) return false;
  if (image.IsPaletted()) return true;
  const size_t rowBytes = size_t{image.Width()} * 3;
  // Starts at the highest index because row 0 is the picture's bottom row. The value carries over
  // between rows, and bytes past width * 3 stay out.
  for (uint32_t n = image.Height(); n-- > 0;) value = SignatureUpdate(value, image.Row(n), rowBytes);
  return true;
}

bool ImageSignature(const Bitmap& bitmap, uint32_t& value) {
  value = 0xFFFFFFFF;
  CxImage image;
  if (!image.LoadFromBitmap(bitmap)) return false;
  return ImageSignature(image, value);
}

}  // namespace vz
