/*
 * Forwards the CxFile operations to a stdio handle, answering with a fixed value when there is
 * none, and closes only a handle that Open() obtained.
 */
#include "image/CxIOFile.h"

namespace vz {

CxIOFile::~CxIOFile() { CxIOFile::Close(); }

bool CxIOFile::Open(const std::string& path, const char* mode) {
  if (fp_ != nullptr) return false;
  fp_ = std::fopen(path.c_str(), mode);
  if (fp_ == nullptr) return false;
  closeFile_ = true;
  return true;
}

// A borrowed handle is neither closed nor forgotten, and the result is still true.
bool CxIOFile::Close() {
  if (fp_ == nullptr || !closeFile_) return true;
  const int rc = std::fclose(fp_);
  // Cleared even when fclose fails, since the handle may not be used again either way.
  fp_ = nullptr;
  closeFile_ = false;
  return rc == 0;
}

size_t CxIOFile::Read(void* buffer, size_t size, size_t count) {
  return fp_ == nullptr ? 0 : std::fread(buffer, size, count, fp_);
}

size_t CxIOFile::Write(const void* buffer, size_t size, size_t count) {
  return fp_ == nullptr ? 0 : std::fwrite(buffer, size, count, fp_);
}

bool CxIOFile::Seek(int64_t offset, int origin) {
  return fp_ != nullptr && std::fseek(fp_, static_cast<long>(offset), origin) == 0;
}

int64_t CxIOFile::Tell() { return fp_ == nullptr ? 0 : std::ftell(fp_); }

// Measures by seeking to the end, then returns to the earlier position.
int64_t CxIOFile::Size() {
  if (fp_ == nullptr) return -1;
  const long here = std::ftell(fp_);
  std::fseek(fp_, 0, SEEK_END);
  const long end = std::ftell(fp_);
  std::fseek(fp_, here, SEEK_SET);
  return end;
}

bool CxIOFile::Flush() { return fp_ != nullptr && std::fflush(fp_) == 0; }

bool CxIOFile::Eof() { return fp_ == nullptr || std::feof(fp_) != 0; }

long CxIOFile::Error() { return fp_ == nullptr ? -1 : std::ferror(fp_); }

// fputc returns the byte written, or EOF on failure, which no uint8_t equals.
bool CxIOFile::PutC(uint8_t c) { return fp_ != nullptr && std::fputc(c, fp_) == c; }

long CxIOFile::GetC() { return fp_ == nullptr ? -1 : std::fgetc(fp_); }

}  // namespace vz
