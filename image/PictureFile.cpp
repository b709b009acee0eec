/*
 * Turns picture files or raw bytes into Bitmaps and back, leaving the pixel formats to the BMP and
 * PNG codecs. Reading picks the codec from the leading bytes, while writing picks it from the
 * path's extension, so a BMP file named .png still reads. Failures on the file paths carry the
 * path as context.
 */
#include "image/PictureFile.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

#include "platform/AtomicFileWriter.h"

namespace vz {

PictureResult DecodePicture(std::span<const uint8_t> bytes) {
  if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return DecodeBmp(bytes);
  // Four signature bytes are enough to choose the codec, since DecodePng compares all eight
  // itself. The size test comes first so that no index runs past a short input.
  if (bytes.size() >= 8 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G')
    return DecodePng(bytes);
  return Status::Error("not a BMP or PNG picture");
}

PictureResult ReadPictureFile(const std::filesystem::path& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return Status::SystemError(ec.value(), ec.message()).WithContext(path.string());
  // Even the largest picture we accept is far smaller than this.
  if (size > (uint64_t{1} << 30)) return Status::Error("file too large").WithContext(path.string());
  std::ifstream in(path, std::ios::binary);
  if (!in) return Status::SystemError(errno, "cannot open").WithContext(path.string());
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Keeps just the bytes that were read: if the file shrank after its size was taken, the decoder
  // sees the shorter input and not a tail of zeros.
  bytes.resize(static_cast<size_t>(in.gcount()));
  PictureResult result = DecodePicture(bytes);
  if (!result.Ok()) return result.GetStatus().WithContext(path.string());
  return result;
}

Status WritePictureFile(const std::filesystem::path& path, const Bitmap& bitmap) {
  if (bitmap.IsEmpty()) return Status::Error("empty picture").WithContext(path.string());
  const bool png = path.extension() == ".png" || path.extension() == ".PNG";
  const std::vector<uint8_t> bytes = png ? EncodePng(bitmap) : EncodeBmp(bitmap);
  if (bytes.empty()) return Status::Error("cannot encode picture").WithContext(path.string());
  const std::string_view content(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return WriteFileAtomically(path, content).WithContext(path.string());
}

}  // namespace vz
