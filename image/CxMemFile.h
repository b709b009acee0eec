#pragma once

#include <cstdint>
#include <vector>

#include "image/CxFile.h"

namespace vz {

// A CxFile over a growable byte buffer it owns; writes past the end extend
// it. Used to encode pictures in memory. Thread-safety: none.
class CxMemFile : public CxFile {
 public:
  CxMemFile() = default;
  explicit CxMemFile(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  std::vector<uint8_t> TakeBytes() {
    pos_ = 0;
    return std::move(bytes_);
  }

  bool Close() override { return true; }
  size_t Read(void* buffer, size_t size, size_t count) override;
  size_t Write(const void* buffer, size_t size, size_t count) override;
  bool Seek(int64_t offset, int origin) override;
  int64_t Tell() override { return static_cast<int64_t>(pos_); }
  int64_t Size() override { return static_cast<int64_t>(bytes_.size()); }
  bool Flush() override { return true; }
  bool Eof() override { return pos_ >= bytes_.size(); }
  long Error() override { return 0; }
  bool PutC(uint8_t c) override { return Write(&c, 1, 1) == 1; }
  long GetC() override;

 private:
  std::vector<uint8_t> bytes_;
  size_t pos_ = 0;
};

}  // namespace vz
