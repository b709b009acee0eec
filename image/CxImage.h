#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Bitmap.h"
#include "platform/Colour.h"

namespace vz {

class CxFile;

// Blue, green, red, reserved: one colour-table entry or one pixel read.
struct RgbQuad {
  uint8_t blue = 0;
  uint8_t green = 0;
  uint8_t red = 0;
  uint8_t reserved = 0;
  friend bool operator==(const RgbQuad&, const RgbQuad&) = default;
};

// The 40-byte bitmap information header, as stored at the start of the
// pixel block and in BMP files (little-endian on disk).
struct BitmapInfoHeader {
  static constexpr size_t kBytes = 40;
  uint32_t size = kBytes;
  int32_t width = 0;
  int32_t height = 0;  // positive: rows stored bottom-up
  uint16_t planes = 1;
  uint16_t bitCount = 0;
  uint32_t compression = 0;
  uint32_t sizeImage = 0;
  int32_t xPelsPerMeter = 0;
  int32_t yPelsPerMeter = 0;
  uint32_t clrUsed = 0;
  uint32_t clrImportant = 0;

  // Little-endian serialisation into exactly kBytes bytes.
  void Store(uint8_t* out) const;
};

// A device-independent picture: one owned block holding a copy of the
// header, the colour table (1, 4, 8 bits per pixel) and the pixel rows,
// bottom-up, each padded to a multiple of 4 bytes.
//
// Ownership: the block belongs to the image unless the image is a ghost
// (it borrows another image's block, which must outlive it, and never
// frees it). Move-only.
// Thread-safety: none; one thread at a time.
// Failure: operations return null/false and leave a message in LastError();
// nothing throws.
class CxImage {
 public:
  // Format codes of Create/Encode/SaveFile.
  static constexpr uint32_t kFormatNone = 0;
  static constexpr uint32_t kFormatBmp = 1;
  // Larger blocks are refused as an allocation failure, so a hostile size
  // cannot overflow the arithmetic or exhaust memory.
  static constexpr uint64_t kMaxBlockBytes = uint64_t{1} << 30;

  explicit CxImage(uint32_t formatCode = kFormatNone);
  virtual ~CxImage();
  CxImage(CxImage&&) noexcept;
  CxImage& operator=(CxImage&&) noexcept;
  CxImage(const CxImage&) = delete;
  CxImage& operator=(const CxImage&) = delete;

  // A fresh block of the given size; bitsPerPixel up to 1, 4, 8 gives that
  // palette depth, anything larger gives 24 bits. Pixels start zeroed.
  // Returns the block, or null on failure (ghost, zero side, too large).
  uint8_t* Create(uint32_t width, uint32_t height, uint32_t bitsPerPixel, uint32_t formatCode = kFormatNone);
  // Frees the block; a ghost refuses and returns false.
  bool Destroy();

  bool IsValid() const { return block_ != nullptr; }
  bool IsGhost() const { return ghost_ != nullptr; }
  uint32_t Width() const { return static_cast<uint32_t>(head_.width); }
  uint32_t Height() const { return static_cast<uint32_t>(head_.height); }
  uint32_t Stride() const { return effWidth_; }
  uint32_t BitsPerPixel() const { return head_.bitCount; }
  bool IsPaletted() const { return head_.clrUsed != 0; }
  uint32_t FormatCode() const { return type_; }
  const BitmapInfoHeader& Header() const { return head_; }
  const std::string& LastError() const { return lastError_; }

  // Stored row n (0 = bottom row of the picture); null past the last row or
  // without a block.
  uint8_t* Row(uint32_t n);
  const uint8_t* Row(uint32_t n) const;

  // y counts from the bottom. Outside the picture the bottom-left pixel is
  // returned (the background colour when there is no block).
  RgbQuad ReadPixel(int64_t x, int64_t y) const;
  // 24-bit: stores the colour; palette: stores the nearest table entry.
  // Outside the picture nothing happens.
  void WritePixel(int64_t x, int64_t y, Colour colour);

  // Colour table access for palette images; out-of-range indices read as
  // zero and ignore writes.
  RgbQuad PaletteColour(uint32_t index) const;
  void SetPaletteColour(uint32_t index, RgbQuad entry);

  // Copies a top-down 32-bit picture into a 24-bit bottom-up image.
  // False (image left empty) for an empty bitmap or a failed Create.
  bool LoadFromBitmap(const Bitmap& bitmap);
  // An independent top-down picture of this image; empty without a block.
  Bitmap ToDibSection() const;

  // Writes the image to `path` (format kFormatBmp) through a temporary file
  // in the same folder that replaces `path` only when complete (see
  // AtomicFileWriter). False, with the reason in LastError() and no file
  // left behind, when the encoder or the write fails.
  bool SaveFile(const std::string& path, uint32_t formatCode);
  // Writes the image to a stream; only kFormatBmp is known.
  bool Encode(CxFile* stream, uint32_t formatCode);

  // The whole block: header copy, colour table, rows.
  const uint8_t* Block() const { return block_; }
  size_t BlockSize() const { return blockSize_; }

 protected:
  // Turns this empty image into a ghost of `owner`: same description, same
  // block, nothing freed on destruction.
  void BorrowFrom(CxImage& owner);
  // Copies the header over the start of the block (before writing it out).
  void StoreHeaderInBlock();
  void SetLastError(std::string message) { lastError_ = std::move(message); }
  uint8_t* MutableBlock() { return block_; }

 private:
  uint32_t ColourCount() const { return head_.clrUsed; }
  uint8_t IndexAt(uint32_t x, uint32_t y) const;
  uint8_t NearestIndex(RgbQuad c);
  void Reset();

  std::unique_ptr<uint8_t[]> owned_;
  uint8_t* block_ = nullptr;  // owned_.get(), or the ghost owner's block
  size_t blockSize_ = 0;
  BitmapInfoHeader head_;
  uint32_t effWidth_ = 0;
  uint8_t* firstRow_ = nullptr;
  CxImage* ghost_ = nullptr;
  uint32_t type_ = kFormatNone;
  std::string lastError_;
  int32_t backgroundIndex_ = -1;
  RgbQuad background_;
  int32_t xDpi_ = 96;
  int32_t yDpi_ = 96;
  // WritePixel's memory of the last colour asked for on a palette image.
  bool lastValid_ = false;
  Colour lastColour_ = 0;
  uint8_t lastIndex_ = 0;
};

}  // namespace vz
