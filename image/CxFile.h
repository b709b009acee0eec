#pragma once

#include <cstddef>
#include <cstdint>

namespace vz {

// An abstract byte stream for the image writers.
//
// Ownership and failure are those of the implementation; no operation
// throws. Thread-safety: none.
class CxFile {
 public:
  virtual ~CxFile() = default;
  virtual bool Close() = 0;
  // Item-wise like fread/fwrite: returns the number of whole items moved.
  virtual size_t Read(void* buffer, size_t size, size_t count) = 0;
  virtual size_t Write(const void* buffer, size_t size, size_t count) = 0;
  // origin is SEEK_SET, SEEK_CUR or SEEK_END.
  virtual bool Seek(int64_t offset, int origin) = 0;
  virtual int64_t Tell() = 0;
  virtual int64_t Size() = 0;
  virtual bool Flush() = 0;
  virtual bool Eof() = 0;
  virtual long Error() = 0;
  virtual bool PutC(uint8_t c) = 0;
  virtual long GetC() = 0;
};

}  // namespace vz
