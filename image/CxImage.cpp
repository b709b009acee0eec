/*
 * Builds, reads, changes and saves pictures held in a single memory block. Create lays out the
 * block and sets head_, effWidth_ and firstRow_, from which the pixel methods compute addresses,
 * so these must change together. head_ is the working description, and StoreHeaderInBlock
 * refreshes the copy kept in the block. Saving runs from SaveFile through Encode, which lends the
 * block to a CxImageBMP writer, into a memory stream and then to disk. Create and LoadFromBitmap
 * drop an owned picture before they can fail.
 */
#include "image/CxImage.h"

#include <cmath>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "image/CxImageBMP.h"
#include "image/CxMemFile.h"
#include "platform/AtomicFileWriter.h"

namespace vz {

namespace {

// Shifts give low byte first on any host: 0x1234 is stored as 34 12.
void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Converts dots per inch to dots per metre, rounded to nearest: 96 gives 3779.53, stored as 3780.
int32_t PelsPerMeter(int32_t dpi) { return static_cast<int32_t>(std::floor(dpi * 10000.0 / 254.0 + 0.5)); }

}  // namespace

void BitmapInfoHeader::Store(uint8_t* out) const {
  Put32(out + 0, size);
  Put32(out + 4, static_cast<uint32_t>(width));
  Put32(out + 8, static_cast<uint32_t>(height));
  Put16(out + 12, planes);
  Put16(out + 14, bitCount);
  Put32(out + 16, compression);
  Put32(out + 20, sizeImage);
  Put32(out + 24, static_cast<uint32_t>(xPelsPerMeter));
  Put32(out + 28, static_cast<uint32_t>(yPelsPerMeter));
  Put32(out + 32, clrUsed);
  Put32(out + 36, clrImportant);
}

CxImage::CxImage(uint32_t formatCode) : type_(formatCode) {
  head_.bitCount = 0;
  head_.xPelsPerMeter = PelsPerMeter(xDpi_);
  head_.yPelsPerMeter = PelsPerMeter(yDpi_);
}

CxImage::~CxImage() { Destroy(); }

CxImage::CxImage(CxImage&& other) noexcept { *this = std::move(other); }

// Whatever this image held is replaced, even when it is a ghost and Destroy refuses, because every
// field is overwritten below. A moved ghost stays a ghost of the same owner.
CxImage& CxImage::operator=(CxImage&& other) noexcept {
  if (this == &other) return *this;
  Destroy();
  owned_ = std::move(other.owned_);
  block_ = std::exchange(other.block_, nullptr);
  blockSize_ = std::exchange(other.blockSize_, 0);
  head_ = other.head_;
  effWidth_ = std::exchange(other.effWidth_, 0);
  firstRow_ = std::exchange(other.firstRow_, nullptr);
  ghost_ = std::exchange(other.ghost_, nullptr);
  type_ = other.type_;
  lastError_ = std::move(other.lastError_);
  backgroundIndex_ = other.backgroundIndex_;
  background_ = other.background_;
  xDpi_ = other.xDpi_;
  yDpi_ = other.yDpi_;
  lastValid_ = std::exchange(other.lastValid_, false);
  lastColour_ = other.lastColour_;
  lastIndex_ = other.lastIndex_;
  // head_ was copied, so the source still describes a picture until this clears its size. Its
  // block has already moved out, so nothing is freed here.
  other.Reset();
  return *this;
}

// Clears what describes the picture but keeps resolution, background, format code and last error.
// ghost_ is left alone too, so callers deal with it first.
void CxImage::Reset() {
  owned_.reset();
  block_ = nullptr;
  blockSize_ = 0;
  firstRow_ = nullptr;
  effWidth_ = 0;
  head_.width = head_.height = 0;
  head_.bitCount = 0;
  head_.sizeImage = 0;
  head_.clrUsed = 0;
  lastValid_ = false;
}

bool CxImage::Destroy() {
  if (ghost_ != nullptr) return false;
  Reset();
  return true;
}

uint8_t* CxImage::Create(uint32_t width, uint32_t height, uint32_t bitsPerPixel, uint32_t formatCode) {
  // The old block goes first, so the old and new pictures never take memory together; a later
  // failure leaves the image empty.
  if (!Destroy()) return nullptr;
  if (width == 0 || height == 0) {
    lastError_ = "CxImage::Create : width and height must be greater than zero";
    return nullptr;
  }
  uint16_t bits;
  uint32_t colours;
  // Depths round up to the next supported one: 2 becomes 4, 5 becomes 8 and 16 becomes 24. Zero
  // colours marks a 24-bit image, which is what IsPaletted tests.
  if (bitsPerPixel <= 1) {
    bits = 1, colours = 2;
  } else if (bitsPerPixel <= 4) {
    bits = 4, colours = 16;
  } else if (bitsPerPixel <= 8) {
    bits = 8, colours = 256;
  } else {
    bits = 24, colours = 0;
  }
  // Both sides must also fit the header's signed fields; 64-bit arithmetic
  // keeps the stride and block size from wrapping.
  const uint64_t stride = ((uint64_t{width} * bits + 31) / 32) * 4;
  const uint64_t imageSize = stride * height;
  const uint64_t total = BitmapInfoHeader::kBytes + uint64_t{4} * colours + imageSize;
  // With both sides within INT32_MAX the product stays below 2^64, so the total can be trusted.
  // The block limit also makes the 32-bit casts of stride and image size below lossless.
  if (width > INT32_MAX || height > INT32_MAX || total > kMaxBlockBytes) {
    lastError_ = "CxImage::Create can't allocate memory";
    return nullptr;
  }
  std::unique_ptr<uint8_t[]> block;
  try {
    // Zeroed so that row padding never carries stale memory into files.
    block = std::make_unique<uint8_t[]>(total);
  } catch (const std::bad_alloc&) {
    lastError_ = "CxImage::Create can't allocate memory";
    return nullptr;
  }
  type_ = formatCode;
  head_.size = BitmapInfoHeader::kBytes;
  head_.width = static_cast<int32_t>(width);
  head_.height = static_cast<int32_t>(height);
  head_.planes = 1;
  head_.bitCount = bits;
  head_.compression = 0;
  head_.sizeImage = static_cast<uint32_t>(imageSize);
  head_.clrUsed = colours;
  head_.clrImportant = 0;
  effWidth_ = static_cast<uint32_t>(stride);
  owned_ = std::move(block);
  block_ = owned_.get();
  blockSize_ = static_cast<size_t>(total);
  StoreHeaderInBlock();
  // Rows start after the header and table: at byte 40 for 24 bits, at 40 + 1024 = 1064 for 8 bits.
  firstRow_ = block_ + BitmapInfoHeader::kBytes + size_t{4} * colours;
  lastValid_ = false;
  return block_;
}

void CxImage::StoreHeaderInBlock() {
  if (block_ != nullptr) head_.Store(block_);
}

// Copies the owner's description and pointers but leaves owned_ empty, which is why the ghost's
// destruction frees nothing. Later changes to the owner's size or block are not seen here.
void CxImage::BorrowFrom(CxImage& owner) {
  Destroy();
  block_ = owner.block_;
  blockSize_ = owner.blockSize_;
  head_ = owner.head_;
  effWidth_ = owner.effWidth_;
  firstRow_ = owner.firstRow_;
  xDpi_ = owner.xDpi_;
  yDpi_ = owner.yDpi_;
  backgroundIndex_ = owner.backgroundIndex_;
  background_ = owner.background_;
  ghost_ = &owner;
}

uint8_t* CxImage::Row(uint32_t n) {
  // The unsigned compare against Height also rejects every row of an empty image.
  if (block_ == nullptr || n >= Height()) return nullptr;
  return firstRow_ + size_t{n} * effWidth_;
}

const uint8_t* CxImage::Row(uint32_t n) const {
  if (block_ == nullptr || n >= Height()) return nullptr;
  return firstRow_ + size_t{n} * effWidth_;
}

// Does no range check: callers must have a block and pass x and y inside the picture, as ReadPixel
// does.
uint8_t CxImage::IndexAt(uint32_t x, uint32_t y) const {
  const uint8_t* row = Row(y);
  switch (head_.bitCount) {
    case 8: return row[x];
    case 4: {
      // Two pixels share a byte, the left one in the high half: x = 5 reads the low half of byte
      // 2.
      const uint8_t b = row[x >> 1];
      return (x & 1) ? (b & 0x0F) : (b >> 4);
    }
    // The leftmost pixel is the top bit: x = 10 reads byte 1 shifted right by 5.
    default: return (row[x >> 3] >> (7 - (x & 7))) & 1;
  }
}

RgbQuad CxImage::PaletteColour(uint32_t index) const {
  if (block_ == nullptr || index >= ColourCount()) return {};
  const uint8_t* p = block_ + BitmapInfoHeader::kBytes + size_t{4} * index;
  return {p[0], p[1], p[2], p[3]};
}

void CxImage::SetPaletteColour(uint32_t index, RgbQuad entry) {
  if (block_ == nullptr || index >= ColourCount()) return;
  uint8_t* p = block_ + BitmapInfoHeader::kBytes + size_t{4} * index;
  p[0] = entry.blue;
  p[1] = entry.green;
  p[2] = entry.red;
  p[3] = entry.reserved;
  lastValid_ = false;  // the remembered nearest entry may have changed
}

RgbQuad CxImage::ReadPixel(int64_t x, int64_t y) const {
  if (block_ == nullptr) return background_;
  if (x < 0 || y < 0 || x >= head_.width || y >= head_.height) {
    // Ends after one step, since an image with a block has at least one pixel at (0, 0).
    if (backgroundIndex_ == -1) return ReadPixel(0, 0);
    return background_;
  }
  const auto ux = static_cast<uint32_t>(x), uy = static_cast<uint32_t>(y);
  if (IsPaletted()) return PaletteColour(IndexAt(ux, uy));
  const uint8_t* p = Row(uy) + size_t{ux} * 3;
  return {p[0], p[1], p[2], background_.reserved};
}

uint8_t CxImage::NearestIndex(RgbQuad c) {
  // A non-zero clrImportant limits the search to the first entries; Create sets it to 0, meaning
  // the whole table.
  const uint32_t count = head_.clrImportant != 0 ? std::min(head_.clrImportant, ColourCount()) : ColourCount();
  // Above the largest possible squared distance, 3 * 255 * 255 = 195075, so the first entry is
  // always taken. On a tie the lower index stays.
  long best = 200000;
  uint8_t bestIndex = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const RgbQuad e = PaletteColour(i);
    const long db = long{e.blue} - c.blue, dg = long{e.green} - c.green, dr = long{e.red} - c.red;
    const long d = db * db + dg * dg + dr * dr;
    if (d == 0) return static_cast<uint8_t>(i);
    if (d < best) {
      best = d;
      bestIndex = static_cast<uint8_t>(i);
    }
  }
  return bestIndex;
}

void CxImage::WritePixel(int64_t x, int64_t y, Colour colour) {
  if (block_ == nullptr || x < 0 || y < 0 || x >= head_.width || y >= head_.height) return;
  const auto ux = static_cast<uint32_t>(x), uy = static_cast<uint32_t>(y);
  uint8_t* row = Row(uy);
  if (!IsPaletted()) {
    uint8_t* p = row + size_t{ux} * 3;
    p[0] = BlueOf(colour);
    p[1] = GreenOf(colour);
    p[2] = RedOf(colour);
    return;
  }
  // A run of one colour searches the table once. SetPaletteColour, Create and Reset clear
  // lastValid_, since the index is right only for the table it was found in.
  if (!lastValid_ || lastColour_ != colour) {
    lastIndex_ = NearestIndex({BlueOf(colour), GreenOf(colour), RedOf(colour), 0});
    lastColour_ = colour;
    lastValid_ = true;
  }
  const uint8_t index = lastIndex_;
  switch (head_.bitCount) {
    case 8: row[ux] = index; break;
    case 4: {
      uint8_t& b = row[ux >> 1];
      // Replaces one half and keeps the neighbour's: index 3 at an odd x turns 0xAB into 0xA3.
      b = (ux & 1) ? static_cast<uint8_t>((b & 0xF0) | (index & 0x0F))
                   : static_cast<uint8_t>((b & 0x0F) | (index << 4));
      break;
    }
    default: {
      // Picks the pixel's bit from the top: x = 10 gives mask 0x20 in byte 1, and the other seven
      // pixels stay as they are.
      const uint8_t mask = static_cast<uint8_t>(0x80 >> (ux & 7));
      uint8_t& b = row[ux >> 3];
      b = (index & 1) ? (b | mask) : static_cast<uint8_t>(b & ~mask);
    }
  }
}

bool CxImage::LoadFromBitmap(const Bitmap& bitmap) {
  if (!Destroy() || bitmap.IsEmpty()) return false;
  const auto w = static_cast<uint32_t>(bitmap.Width()), h = static_cast<uint32_t>(bitmap.Height());
  if (Create(w, h, 24, kFormatNone) == nullptr) return false;
  for (uint32_t n = 0; n < h; ++n) {
    // Flips the row order: with h = 3, stored row 0 comes from bitmap row 2. The fourth source
    // byte is dropped.
    const uint8_t* src = bitmap.Row(static_cast<int>(h - 1 - n));
    uint8_t* dst = Row(n);
    for (uint32_t x = 0; x < w; ++x, src += Bitmap::kBytesPerPixel, dst += 3) {
      dst[0] = src[0];
      dst[1] = src[1];
      dst[2] = src[2];
    }
  }
  return true;
}

Bitmap CxImage::ToDibSection() const {
  if (block_ == nullptr) return {};
  Bitmap out(head_.width, head_.height);
  if (out.IsEmpty()) return out;
  for (uint32_t n = 0; n < Height(); ++n) {
    uint8_t* dst = out.Row(static_cast<int>(Height() - 1 - n));
    for (uint32_t x = 0; x < Width(); ++x, dst += Bitmap::kBytesPerPixel) {
      // Reading through ReadPixel resolves palette indices, so every depth comes out as true
      // colour.
      const RgbQuad q = ReadPixel(x, n);
      dst[0] = q.blue;
      dst[1] = q.green;
      dst[2] = q.red;
      dst[3] = 0;
    }
  }
  return out;
}

bool CxImage::SaveFile(const std::string& path, uint32_t formatCode) {
  // Encoded whole first, then written through a temporary file that takes
  // the name only once it is complete: a full disk or a size limit leaves
  // no cut-short picture behind, and nothing but that temporary file is
  // ever removed.
  CxMemFile stream;
  // On failure Encode has already set lastError_, and the file at path has not been touched.
  if (!Encode(&stream, formatCode)) return false;
  const std::vector<uint8_t>& bytes = stream.Bytes();
  const Status written =
      WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (!written.Ok()) lastError_ = written.Message();
  return written.Ok();
}

bool CxImage::Encode(CxFile* stream, uint32_t formatCode) {
  if (formatCode == kFormatBmp) {
    CxImageBMP writer;
    // The writer shares this block instead of copying the pixels, and must not outlive this call.
    // Its error text is copied out before it is destroyed.
    writer.BorrowFrom(*this);
    if (writer.Encode(stream)) return true;
    lastError_ = writer.LastError();
    return false;
  }
  lastError_ = "Encode: Unknown format";
  return false;
}

}  // namespace vz
