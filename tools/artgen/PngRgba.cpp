/*
 * Copies a canvas to 8-bit RGBA bytes and hands them to libpng's simplified write interface,
 * turning its result into a bool and an optional message.
 */
#include "tools/artgen/PngRgba.h"

#include <png.h>

#include <vector>

namespace vz::art {

bool WriteRgbaPng(const std::filesystem::path& path, const Canvas& canvas, std::string* error) {
  const std::vector<uint8_t> rgba = canvas.ToRgba8();
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(canvas.Width());
  image.height = static_cast<png_uint_32>(canvas.Height());
  image.format = PNG_FORMAT_RGBA;
  // A row stride of 0 tells libpng the rows are tightly packed.
  const bool ok = png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
  if (!ok && error) *error = "cannot write " + path.string() + ": " + image.message;
  png_image_free(&image);
  return ok;
}

}  // namespace vz::art
