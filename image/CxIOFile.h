#pragma once

#include <cstdio>
#include <string>

#include "image/CxFile.h"

namespace vz {

// A CxFile over a C stdio handle.
//
// Ownership: a handle given to the constructor stays the caller's; one
// opened by Open() is closed by Close() or the destructor. With no handle,
// Read/Write/Tell give 0, Error/Size/GetC give -1, Seek/Flush/PutC give
// false and Eof gives true.
// Thread-safety: none. Failure: by result, never by exception.
class CxIOFile : public CxFile {
 public:
  explicit CxIOFile(std::FILE* fp = nullptr) : fp_(fp) {}
  ~CxIOFile() override;
  CxIOFile(const CxIOFile&) = delete;
  CxIOFile& operator=(const CxIOFile&) = delete;

  // Opens `path` with a stdio mode ("wb", "rb"...); false if a file is
  // already open here or fopen fails.
  bool Open(const std::string& path, const char* mode);
  std::FILE* Handle() const { return fp_; }

  bool Close() override;
  size_t Read(void* buffer, size_t size, size_t count) override;
  size_t Write(const void* buffer, size_t size, size_t count) override;
  bool Seek(int64_t offset, int origin) override;
  int64_t Tell() override;
  int64_t Size() override;
  bool Flush() override;
  bool Eof() override;
  long Error() override;
  bool PutC(uint8_t c) override;
  long GetC() override;

 private:
  std::FILE* fp_ = nullptr;
  bool closeFile_ = false;
};

}  // namespace vz
