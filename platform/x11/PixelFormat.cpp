#include "platform/x11/PixelFormat.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <bit>
#include <cstring>

namespace vz::x11 {

size_t PixelFormat::Stride(int width) const {
  const size_t bits = static_cast<size_t>(width) * bitsPerPixel;
  const size_t pad = scanlinePad > 0 ? static_cast<size_t>(scanlinePad) : 8;
  return (bits + pad - 1) / pad * pad / 8;
}

bool PixelFormat::IsBgrx() const {
  return bitsPerPixel == 32 && !msbFirst && redMask == 0xFF0000 && greenMask == 0x00FF00 && blueMask == 0x0000FF;
}

bool PixelFormat::IsSupported() const {
  return (bitsPerPixel == 16 || bitsPerPixel == 24 || bitsPerPixel == 32) && redMask != 0 && greenMask != 0 &&
         blueMask != 0;
}

namespace {

uint32_t ReadRaw(const uint8_t* p, int bytes, bool msbFirst) {
  uint32_t v = 0;
  if (msbFirst) {
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
  } else {
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  }
  return v;
}

// Scales the channel under `mask` to 0..255.
uint8_t Channel(uint32_t pixel, uint32_t mask) {
  const int shift = std::countr_zero(mask);
  const int bits = std::popcount(mask);
  const uint32_t v = (pixel & mask) >> shift;
  if (bits >= 8) return static_cast<uint8_t>(v >> (bits - 8));
  const uint32_t max = (1u << bits) - 1;
  return static_cast<uint8_t>((v * 255 + max / 2) / max);
}

// Copies `count` 32-bit pixels and clears each top byte, which may carry
// padding or alpha: in a copy that costs nothing more, and the copy then
// holds 0 there like the program's own pictures. Sixteen bytes at a time where the
// processor allows it: this loop is most of our share of a capture.
void MaskTopBytes(const uint8_t* in, uint8_t* out, int count) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i mask = _mm_set1_epi32(0x00FFFFFF);
  for (; x + 4 <= count; x += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + static_cast<size_t>(x) * 4));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + static_cast<size_t>(x) * 4), _mm_and_si128(v, mask));
  }
#endif
  for (; x < count; ++x) {
    uint32_t v;
    std::memcpy(&v, in + static_cast<size_t>(x) * 4, 4);
    v &= 0x00FFFFFFu;
    std::memcpy(out + static_cast<size_t>(x) * 4, &v, 4);
  }
}

}  // namespace

bool CopyToBitmap(const PixelFormat& format, const uint8_t* src, size_t srcBytes, int width, int height, Bitmap& dst,
                  int dx, int dy) {
  if (!format.IsSupported() || width <= 0 || height <= 0) return false;
  const size_t stride = format.Stride(width);
  const size_t rowBytes = static_cast<size_t>(width) * format.bitsPerPixel / 8;
  if (srcBytes < stride * (height - 1) + rowBytes) return false;

  if (format.IsBgrx()) {
    for (int y = 0; y < height; ++y) {
      const uint8_t* in = src + stride * y;
      uint8_t* out = dst.Row(dy + y) + static_cast<size_t>(dx) * 4;
      MaskTopBytes(in, out, width);
    }
    return true;
  }

  const int bytes = format.bitsPerPixel / 8;
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = src + stride * y;
    uint8_t* out = dst.Row(dy + y) + static_cast<size_t>(dx) * 4;
    for (int x = 0; x < width; ++x) {
      const uint32_t pixel = ReadRaw(in + static_cast<size_t>(x) * bytes, bytes, format.msbFirst);
      out[x * 4 + 0] = Channel(pixel, format.blueMask);
      out[x * 4 + 1] = Channel(pixel, format.greenMask);
      out[x * 4 + 2] = Channel(pixel, format.redMask);
      out[x * 4 + 3] = 0;
    }
  }
  return true;
}

}  // namespace vz::x11
