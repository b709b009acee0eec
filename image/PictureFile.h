#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Status.h"

namespace vz {

// Reading and writing picture files (BMP and PNG) as Bitmaps.
//
// Readers take any bytes: a file that is truncated, damaged, of an
// unsupported kind or of absurd dimensions gives a failed Status saying so
// (and an empty picture), never a read outside the input. Pure functions,
// thread-safe.

// The picture read, or why there is none.
using PictureResult = StatusOr<Bitmap>;

// Pictures larger than this are refused by the readers.
constexpr int64_t kMaxPicturePixels = int64_t{1} << 25;

// BMP: 24- and 32-bit uncompressed (32-bit also with the plain BGRX bit
// fields), bottom-up or top-down.
PictureResult DecodeBmp(std::span<const uint8_t> bytes);
// PNG of any colour type and depth; alpha is dropped, colours kept.
PictureResult DecodePng(std::span<const uint8_t> bytes);
// By the first bytes (signature), not by name.
PictureResult DecodePicture(std::span<const uint8_t> bytes);
PictureResult ReadPictureFile(const std::filesystem::path& path);

// 24-bit bottom-up BMP; empty for an empty picture.
std::vector<uint8_t> EncodeBmp(const Bitmap& bitmap);
// 8-bit RGB PNG; empty for an empty picture or on an encoder failure.
std::vector<uint8_t> EncodePng(const Bitmap& bitmap);

// Writes a ".png" path as PNG and any other as BMP, through a temporary
// file in the same folder that replaces the target only once it is whole
// (see AtomicFileWriter): an existing picture is never cut short, a
// symbolic link is followed and the file it names replaced, and a target
// that is not a regular file (a folder, a device, a pipe) is refused.
// On failure leaves everything as it was and says why, after the path
// ("PATH: reason"), keeping the failing call's errno value.
Status WritePictureFile(const std::filesystem::path& path, const Bitmap& bitmap);

}  // namespace vz
