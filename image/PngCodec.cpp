// PNG reading and writing for PictureFile.h, through libpng's simplified API
// (which keeps libpng's longjmp error handling inside libpng).
#include <png.h>

#include <cstring>

#include "image/PictureFile.h"

namespace vz {

namespace {

PictureResult Fail(std::string message) { return Status::Error("PNG: " + std::move(message)); }

// Frees libpng's read state on every path out.
struct PngImage {
  // libpng wants the structure zeroed and its version set before the first call. The zeroed state
  // pointer also lets the destructor run when nothing was ever opened, as png_image_free then does
  // nothing.
  png_image image{};
  PngImage() { image.version = PNG_IMAGE_VERSION; }
  ~PngImage() { png_image_free(&image); }
  // A copy would share libpng's state pointer, and both destructors would free it.
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;
};

}  // namespace

PictureResult DecodePng(std::span<const uint8_t> bytes) {
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return Fail("not a PNG file");
  PngImage png;
  if (!png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size())) return Fail(png.image.message);
  const int64_t w = png.image.width, h = png.image.height;
  // The side limits make the product fit int64_t: a width below 2^29 times a height below 2^31
  // stays under 2^60. They also keep a row of four-byte pixels, and both casts below, within int.
  if (w <= 0 || h <= 0 || w > INT32_MAX / 4 || h > INT32_MAX || w * h > kMaxPicturePixels)
    return Fail("picture too large");
  // Must be set between the two read calls: the first fills in the file's own format, the second
  // converts to this one. Asking for alpha stops libpng from blending transparent pixels with a
  // background.
  png.image.format = PNG_FORMAT_BGRA;
  Bitmap out(static_cast<int>(w), static_cast<int>(h));
  if (out.IsEmpty()) return Fail("picture too large");
  if (!png_image_finish_read(&png.image, nullptr, out.Data(), out.Stride(), nullptr)) return Fail(png.image.message);
  // Our pictures carry no alpha: the colours stay, the fourth byte is 0.
  for (int y = 0; y < out.Height(); ++y) {
    uint8_t* row = out.Row(y);
    for (int x = 0; x < out.Width(); ++x) row[x * Bitmap::kBytesPerPixel + 3] = 0;
  }
  return out;
}

std::vector<uint8_t> EncodePng(const Bitmap& bitmap) {
  if (bitmap.IsEmpty()) return {};
  const size_t w = static_cast<size_t>(bitmap.Width()), h = static_cast<size_t>(bitmap.Height());
  std::vector<uint8_t> rgb(w * 3 * h);
  for (size_t y = 0; y < h; ++y) {
    const uint8_t* src = bitmap.Row(static_cast<int>(y));
    uint8_t* dst = rgb.data() + y * w * 3;
    for (size_t x = 0; x < w; ++x, src += Bitmap::kBytesPerPixel, dst += 3) {
      // Bitmap pixels start with blue and PNG rows with red, so bytes 0 and 2 trade places.
      dst[0] = src[2];
      dst[1] = src[1];
      dst[2] = src[0];
    }
  }
  PngImage png;
  png.image.width = static_cast<png_uint_32>(w);
  png.image.height = static_cast<png_uint_32>(h);
  png.image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // With no buffer this call only works out the encoded size; the second call writes. Row stride 0
  // means tightly packed rows, as `rgb` is laid out.
  if (!png_image_write_to_memory(&png.image, nullptr, &size, 0, rgb.data(), 0, nullptr)) return {};
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&png.image, out.data(), &size, 0, rgb.data(), 0, nullptr)) return {};
  out.resize(size);
  return out;
}

}  // namespace vz
