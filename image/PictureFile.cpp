#include "image/PictureFile.h"

#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

#include "platform/AtomicFileWriter.h"

namespace vz {

PictureResult DecodePicture(std::span<const uint8_t> bytes) {
  if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return DecodeBmp(bytes);
  if (bytes.size() >= 8 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G')
    return DecodePng(bytes);
  return {Bitmap(), "not a BMP or PNG picture"};
}

PictureResult ReadPictureFile(const std::filesystem::path& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return {Bitmap(), path.string() + ": " + ec.message()};
  // Even the largest picture we accept is far smaller than this.
  if (size > (uint64_t{1} << 30)) return {Bitmap(), path.string() + ": file too large"};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {Bitmap(), path.string() + ": cannot open"};
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(in.gcount()));
  PictureResult result = DecodePicture(bytes);
  if (!result.Ok()) result.error = path.string() + ": " + result.error;
  return result;
}

bool WritePictureFile(const std::filesystem::path& path, const Bitmap& bitmap, std::string* error) {
  auto fail = [&](const std::string& message) {
    if (error != nullptr) *error = path.string() + ": " + message;
    return false;
  };
  if (bitmap.IsEmpty()) return fail("empty picture");
  const bool png = path.extension() == ".png" || path.extension() == ".PNG";
  const std::vector<uint8_t> bytes = png ? EncodePng(bitmap) : EncodeBmp(bitmap);
  if (bytes.empty()) return fail("cannot encode picture");
  std::string reason;
  const std::string_view content(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (WriteFileAtomically(path, content, &reason)) return true;
  return fail(reason.empty() ? "write failed" : reason);
}

}  // namespace vz
