// BMP reading and writing for PictureFile.h.
#include <cstring>

#include "image/CxImage.h"
#include "image/CxMemFile.h"
#include "image/PictureFile.h"

namespace vz {

namespace {

// Both readers assemble little-endian values byte by byte, so neither host byte order nor
// alignment matters: 36 00 00 00 gives 54.
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Get32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

PictureResult Fail(std::string message) { return Status::Error("BMP: " + std::move(message)); }

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;

}  // namespace

// Validates the headers from front to back, each check making the next reads safe to perform, then
// copies rows into a top-down Bitmap.
PictureResult DecodeBmp(std::span<const uint8_t> bytes) {
  constexpr size_t kFileHeader = 14;
  // These 18 bytes cover just the signature, the pixel offset and the header size; the remaining
  // fields wait for the longer check below.
  if (bytes.size() < kFileHeader + 4 || bytes[0] != 'B' || bytes[1] != 'M') return Fail("not a BMP file");
  const uint8_t* data = bytes.data();
  const uint32_t offBits = Get32(data + 10);
  const uint32_t headerSize = Get32(data + 14);
  if (headerSize == 12) return Fail("OS/2 core headers are not supported");
  if (headerSize < BitmapInfoHeader::kBytes) return Fail("unknown header size " + std::to_string(headerSize));
  if (bytes.size() < kFileHeader + BitmapInfoHeader::kBytes) return Fail("file truncated in its header");
  const uint8_t* info = data + kFileHeader;
  const int32_t width = static_cast<int32_t>(Get32(info + 4));
  const int32_t rawHeight = static_cast<int32_t>(Get32(info + 8));
  const uint16_t bitCount = Get16(info + 14);
  const uint32_t compression = Get32(info + 16);

  if (bitCount != 24 && bitCount != 32)
    return Fail(std::to_string(bitCount) + "-bit pictures are not supported (only 24 and 32)");
  if (compression == kBiBitfields && bitCount == 32) {
    // Masks follow a 40-byte header, or sit inside a larger one.
    if (kFileHeader + BitmapInfoHeader::kBytes + 12 > bytes.size()) return Fail("file truncated in its bit fields");
    const uint8_t* masks = info + BitmapInfoHeader::kBytes;
    // These masks mean blue, green, red in byte order, which is how the copy loop takes the bytes.
    if (Get32(masks) != 0x00FF0000 || Get32(masks + 4) != 0x0000FF00 || Get32(masks + 8) != 0x000000FF)
      return Fail("only the blue-green-red bit field layout is supported");
  } else if (compression != kBiRgb) {
    return Fail("compressed pictures are not supported");
  }
  // INT32_MIN is refused because its magnitude, 2147483648, does not fit the int passed to Bitmap.
  if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN) return Fail("bad dimensions");
  const bool topDown = rawHeight < 0;
  const int64_t height = topDown ? -int64_t{rawHeight} : rawHeight;
  if (int64_t{width} * height > kMaxPicturePixels) return Fail("picture too large");

  // Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3 words, so 12
  // bytes.
  const uint64_t stride = ((uint64_t{static_cast<uint32_t>(width)} * bitCount + 31) / 32) * 4;
  const uint64_t pixelBytes = stride * static_cast<uint64_t>(height);
  if (offBits < kFileHeader + headerSize || offBits > bytes.size()) return Fail("bad pixel data offset");
  // The last row needs only its pixels, not its padding.
  const uint64_t lastRow = (uint64_t{static_cast<uint32_t>(width)} * bitCount + 7) / 8;
  // For 3 x 2 pixels of 24 bits this asks for 24 - 12 + 9 = 21 bytes. The offset check above keeps
  // the subtraction from wrapping.
  if (bytes.size() - offBits < pixelBytes - stride + lastRow) return Fail("file truncated in its pixel data");

  Bitmap out(width, static_cast<int>(height));
  if (out.IsEmpty()) return Fail("picture too large");
  const size_t step = bitCount / 8;
  for (int64_t y = 0; y < height; ++y) {
    // A positive height means the bottom row is stored first: with height 2, output row 0 comes
    // from stored row 1.
    const int64_t stored = topDown ? y : height - 1 - y;
    const uint8_t* src = data + offBits + static_cast<size_t>(stored) * stride;
    uint8_t* dst = out.Row(static_cast<int>(y));
    for (int32_t x = 0; x < width; ++x, src += step, dst += Bitmap::kBytesPerPixel) {
      dst[0] = src[0];
      dst[1] = src[1];
      dst[2] = src[2];
      // The fourth byte of a 32-bit pixel is dropped, so 24-bit and 32-bit files of the same
      // colours decode alike.
      dst[3] = 0;
    }
  }
  return out;
}

// Goes through CxImage into a memory stream and hands over its bytes; an empty vector means that
// loading or encoding failed.
std::vector<uint8_t> EncodeBmp(const Bitmap& bitmap) {
  CxImage image;
  if (!image.LoadFromBitmap(bitmap)) return {};
  CxMemFile stream;
  if (!image.Encode(&stream, CxImage::kFormatBmp)) return {};
  return stream.TakeBytes();
}

}  // namespace vz
