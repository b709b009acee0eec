// The BMP and PNG readers over arbitrary bytes. A picture that decodes must
// also survive the writers and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "image/PictureFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  // Each decoder on its own, whatever the signature says: only a crash counts.
  (void)vz::DecodeBmp(bytes);
  (void)vz::DecodePng(bytes);
  vz::PictureResult picture = vz::DecodePicture(bytes);
  if (picture.Ok() && picture.Value().Width() * int64_t{picture.Value().Height()} <= 4096) {
    if (!(vz::DecodeBmp(vz::EncodeBmp(picture.Value())).Value() == picture.Value())) std::abort();
    if (!(vz::DecodePng(vz::EncodePng(picture.Value())).Value() == picture.Value())) std::abort();
  }
  return 0;
}
