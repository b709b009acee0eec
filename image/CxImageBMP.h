#pragma once

#include "image/CxImage.h"

namespace vz {

// The BMP writer of the image family: a 14-byte file header, then the pixel
// block as held (information header, colour table, bottom-up padded rows).
// Ownership, thread-safety and failure as CxImage.
class CxImageBMP : public CxImage {
 public:
  static constexpr size_t kFileHeaderBytes = 14;
  static constexpr const char* kShortWrite = "write failed";

  CxImageBMP() : CxImage(kFormatBmp) {}
  ~CxImageBMP() override = default;

  // Makes this empty writer share `owner`'s block without copying it.
  void BorrowFrom(CxImage& owner) { CxImage::BorrowFrom(owner); }

  // Writes the file; fails with "null file handler", "null image!!!" or,
  // when the stream takes fewer bytes than given, kShortWrite.
  bool Encode(CxFile* stream);
};

}  // namespace vz
