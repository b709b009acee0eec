/*
 * Writes a BMP as two pieces, a file header built here and then the image block unchanged, which
 * works because the block already has the file's layout.
 */
#include "image/CxImageBMP.h"

#include <cstring>

#include "image/CxFile.h"

namespace vz {

bool CxImageBMP::Encode(CxFile* stream) {
  if (stream == nullptr) {
    SetLastError("null file handler");
    return false;
  }
  if (!IsValid()) {
    SetLastError("null image!!!");
    return false;
  }
  // Where the rows start in the file: 14 + 40 + 4 * 256 = 1078 for 8 bits.
  const uint32_t offBits =
      static_cast<uint32_t>(kFileHeaderBytes + BitmapInfoHeader::kBytes + 4 * size_t{Header().clrUsed});
  const uint32_t fileSize = offBits + Header().sizeImage;
  uint8_t file[kFileHeaderBytes] = {'B', 'M'};
  for (int i = 0; i < 4; ++i) {
    file[2 + i] = static_cast<uint8_t>(fileSize >> (8 * i));
    file[10 + i] = static_cast<uint8_t>(offBits >> (8 * i));
  }
  // A short write would leave a picture that reads as damaged or not at all.
  if (stream->Write(file, sizeof file, 1) != 1) {
    SetLastError(kShortWrite);
    return false;
  }
  StoreHeaderInBlock();
  // Passed as one item, so any result but 1 means the block was not fully written.
  if (stream->Write(Block(), BlockSize(), 1) != 1) {
    SetLastError(kShortWrite);
    return false;
  }
  return true;
}

}  // namespace vz
