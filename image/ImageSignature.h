#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Bitmap.h"

namespace vz {

class CxImage;

// A 32-bit signature of a picture's pixels, the key under which the letter
// reader remembers glyphs it has already dumped.
//
// The bytes blue, green, red of every pixel, rows from the top of the
// picture down, go through a CRC-32 table step whose result is complemented
// after every byte (starting at 0xFFFFFFFF, no final complement); so it is
// not the standard CRC-32 ("abc" gives 0xA6FFBCB0).
//
// `value` is set to 0xFFFFFFFF first. Returns false for an empty picture;
// a palette image returns true with the value left at 0xFFFFFFFF.
// Thread-safe (pure function).
bool ImageSignature(const Bitmap& bitmap, uint32_t& value);
bool ImageSignature(const CxImage& image, uint32_t& value);

// The byte step of the signature over a plain buffer.
uint32_t SignatureUpdate(uint32_t value, const uint8_t* bytes, size_t count);

}  // namespace vz
