#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Bitmap.h"

namespace vz::x11 {

// How the X server lays out the pixels of a ZPixmap image of the root
// window's depth: bits per pixel, row padding, byte order and the root
// visual's channel masks.
struct PixelFormat {
  int bitsPerPixel = 32;
  int scanlinePad = 32;
  bool msbFirst = false;
  uint32_t redMask = 0xFF0000;
  uint32_t greenMask = 0x00FF00;
  uint32_t blueMask = 0x0000FF;

  // Bytes from one row to the next in an image `width` pixels wide.
  size_t Stride(int width) const;
  // True when the rows are already blue, green, red, unused in memory,
  // which is the layout of vz::Bitmap.
  bool IsBgrx() const;
  bool IsSupported() const;
};

// Copies a width x height image laid out in `format` from `src` (`srcBytes`
// long) into `dst` with its top-left at (dx, dy); the unused byte of every
// pixel becomes 0. The rectangle must lie inside `dst`. Returns false,
// writing nothing, when the format is not supported or `src` is too short.
bool CopyToBitmap(const PixelFormat& format, const uint8_t* src, size_t srcBytes, int width, int height, Bitmap& dst,
                  int dx, int dy);

}  // namespace vz::x11
