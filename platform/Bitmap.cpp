/*
 * Builds pictures over memory of their own or lent memory, and copies, draws on and compares them.
 * Both factories pass the size through SizeAllowed and return an empty Bitmap when it is refused.
 * Pixel access goes through data_ and stride_ alone, so it works alike for owned_ and lent_
 * storage.
 */
#include "platform/Bitmap.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vz {

Bitmap::Bitmap(int width, int height) {
  *this = WithoutClearing(width, height);
  if (data_) std::memset(data_, 0, static_cast<size_t>(stride_) * height_);
}

namespace {
bool SizeAllowed(int width, int height) {
  // Multiplied in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass.
  return width > 0 && height > 0 && static_cast<int64_t>(width) * height <= Bitmap::kMaxPixels;
}
}  // namespace

Bitmap Bitmap::WithoutClearing(int width, int height) {
  Bitmap b;
  if (!SizeAllowed(width, height)) return b;
  b.width_ = width;
  b.height_ = height;
  // Cannot overflow: a height of at least 1 limits the width to 2^28, so the stride is at most
  // 2^30.
  b.stride_ = width * kBytesPerPixel;
  b.owned_ = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(b.stride_) * height);
  b.data_ = b.owned_.get();
  return b;
}

Bitmap Bitmap::Over(int width, int height, int stride, std::shared_ptr<uint8_t> memory) {
  Bitmap b;
  // Dividing the stride avoids overflow in width * 4, and a negative stride is refused too.
  if (!SizeAllowed(width, height) || !memory || stride / kBytesPerPixel < width) return b;
  b.width_ = width;
  b.height_ = height;
  b.stride_ = stride;
  // Read before the move below, which leaves `memory` null.
  b.data_ = memory.get();
  b.lent_ = std::move(memory);
  return b;
}

// Plain numbers and pointers keep their values when moved, so they are exchanged for zero to leave
// `other` empty.
Bitmap::Bitmap(Bitmap&& other) noexcept
    : width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      stride_(std::exchange(other.stride_, 0)),
      data_(std::exchange(other.data_, nullptr)),
      owned_(std::move(other.owned_)),
      lent_(std::move(other.lent_)) {}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
  if (this != &other) {
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    stride_ = std::exchange(other.stride_, 0);
    data_ = std::exchange(other.data_, nullptr);
    owned_ = std::move(other.owned_);
    lent_ = std::move(other.lent_);
  }
  return *this;
}

Bitmap Bitmap::Clone() const {
  Bitmap copy = WithoutClearing(width_, height_);
  const size_t rowBytes = static_cast<size_t>(width_) * kBytesPerPixel;
  // Copied row by row because the source's stride may be larger than the copy's, which has no
  // padding.
  for (int y = 0; y < height_; ++y) std::memcpy(copy.Row(y), Row(y), rowBytes);
  return copy;
}

Colour Bitmap::GetPixel(int x, int y) const {
  if (!Contains(x, y)) return 0;
  const uint8_t* p = Row(y) + static_cast<size_t>(x) * kBytesPerPixel;
  return MakeColour(p[2], p[1], p[0]);
}

void Bitmap::SetPixel(int x, int y, Colour c) {
  if (!Contains(x, y)) return;
  uint8_t* p = Row(y) + static_cast<size_t>(x) * kBytesPerPixel;
  p[0] = BlueOf(c);
  p[1] = GreenOf(c);
  p[2] = RedOf(c);
  p[3] = 0;
}

void Bitmap::Fill(Colour c) { FillRect({0, 0, width_, height_}, c); }

void Bitmap::FillRect(const Rect& r, Colour c) {
  // Clipped to the picture: in one 100 wide, -5 to 200 becomes 0 to 100. A rectangle wholly
  // outside leaves a range with no steps.
  const int left = std::max(0, r.left), right = std::min(width_, r.right);
  const int top = std::max(0, r.top), bottom = std::min(height_, r.bottom);
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) SetPixel(x, y, c);
}

bool operator==(const Bitmap& a, const Bitmap& b) {
  // Strides are not compared, so an owned and a lent picture can be equal.
  if (a.width_ != b.width_ || a.height_ != b.height_) return false;
  const size_t rowBytes = static_cast<size_t>(a.width_) * Bitmap::kBytesPerPixel;
  for (int y = 0; y < a.height_; ++y) {
    const uint8_t* p = a.Row(y);
    const uint8_t* q = b.Row(y);
    // Rows alike to the byte are the rule; only the others are looked at
    // pixel by pixel, for their unused bytes.
    if (std::memcmp(p, q, rowBytes) == 0) continue;
    for (size_t i = 0; i < rowBytes; i += Bitmap::kBytesPerPixel) {
      if (p[i] != q[i] || p[i + 1] != q[i + 1] || p[i + 2] != q[i + 2]) return false;
    }
  }
  return true;
}

}  // namespace vz
