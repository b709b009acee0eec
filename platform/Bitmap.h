#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/Colour.h"
#include "platform/Geometry.h"

namespace vz {

// An owned picture: our stand-in for a platform bitmap handle.
//
// Pixel format: 32 bits per pixel, bytes in memory order blue, green, red,
// unused (the layout of a 24-bit TrueColor X11 ZPixmap on a little-endian
// machine). The unused byte carries nothing: pictures the program draws,
// decodes or rebuilds hold 0 there, but a screen capture holds whatever the
// server's frame buffer held (a window drawn with an alpha channel leaves its
// alpha there), so every reader of pixels ignores it and == compares the
// colours alone. Rows run top-down; Stride() is the distance between rows in
// bytes and is at least Width() * 4.
//
// A default-constructed Bitmap is empty (a null handle). Bitmaps are
// move-only so a large picture is never copied by accident; Clone() copies,
// and a moved-from Bitmap is empty.
// Storage: a heap block of its own, or memory lent by its producer (a screen
// capture's shared memory) that the Bitmap keeps alive until it goes.
// Not thread-safe: one thread at a time may use a Bitmap.
class Bitmap {
 public:
  static constexpr int kBytesPerPixel = 4;
  // Larger pictures are refused (the result is empty) rather than risking
  // an overflowing allocation on a hostile size.
  static constexpr int64_t kMaxPixels = int64_t{1} << 28;

  Bitmap() = default;
  // A black picture of the given size; empty when either side is not
  // positive or the picture would exceed kMaxPixels.
  Bitmap(int width, int height);
  // The same size rules, but the pixels are left unset: for producers such
  // as a screen capture that write every byte of every row themselves and
  // would otherwise pay for clearing a picture they overwrite at once.
  static Bitmap WithoutClearing(int width, int height);

  // A picture over `memory`, whose rows are `stride` bytes apart and already
  // hold pixels in this class's format. The Bitmap holds its
  // share of `memory` until it goes. Empty when the sizes are refused as
  // above, the stride is below width * 4 or `memory` is null.
  static Bitmap Over(int width, int height, int stride, std::shared_ptr<uint8_t> memory);

  Bitmap(Bitmap&& other) noexcept;
  Bitmap& operator=(Bitmap&& other) noexcept;
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  Bitmap Clone() const;

  bool IsEmpty() const { return width_ == 0; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Stride() const { return stride_; }
  Size Dimensions() const { return {width_, height_}; }

  // Row y, 0 at the top. y must be in [0, Height()).
  uint8_t* Row(int y) { return data_ + static_cast<size_t>(y) * stride_; }
  const uint8_t* Row(int y) const { return data_ + static_cast<size_t>(y) * stride_; }
  uint8_t* Data() { return data_; }
  const uint8_t* Data() const { return data_; }

  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // Pixels outside the picture read as black and ignore writes.
  Colour GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Colour c);
  void Fill(Colour c);
  // Right and bottom exclusive; the part outside the picture is ignored.
  void FillRect(const Rect& r, Colour c);

  // Same size and the same colour at every pixel.
  friend bool operator==(const Bitmap& a, const Bitmap& b);

 private:
  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;
  uint8_t* data_ = nullptr;  // into owned_ or lent_
  std::unique_ptr<uint8_t[]> owned_;
  std::shared_ptr<uint8_t> lent_;
};

}  // namespace vz
