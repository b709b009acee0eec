/*
 * Implements file-style reading, writing and seeking on a byte vector, with one position, pos_,
 * shared by all of them.
 */
#include "image/CxMemFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vz {

size_t CxMemFile::Read(void* buffer, size_t size, size_t count) {
  if (size == 0 || pos_ >= bytes_.size()) return 0;
  // Only whole items are read: with 10 bytes left and size 4, two are copied and 2 bytes stay
  // unread.
  const size_t items = std::min(count, (bytes_.size() - pos_) / size);
  std::memcpy(buffer, bytes_.data() + pos_, items * size);
  pos_ += items * size;
  return items;
}

size_t CxMemFile::Write(const void* buffer, size_t size, size_t count) {
  if (size == 0 || count == 0) return 0;
  if (count > SIZE_MAX / size) return 0;
  const size_t n = size * count;
  // After a seek past the end, resize fills the gap with zeros.
  if (pos_ + n > bytes_.size()) bytes_.resize(pos_ + n);
  std::memcpy(bytes_.data() + pos_, buffer, n);
  pos_ += n;
  return count;
}

bool CxMemFile::Seek(int64_t offset, int origin) {
  int64_t base = 0;
  if (origin == SEEK_CUR) base = static_cast<int64_t>(pos_);
  else if (origin == SEEK_END) base = static_cast<int64_t>(bytes_.size());
  else if (origin != SEEK_SET) return false;
  const int64_t target = base + offset;
  // Targets before the start fail and leave the position unchanged.
  if (target < 0) return false;
  pos_ = static_cast<size_t>(target);
  return true;
}

long CxMemFile::GetC() {
  if (pos_ >= bytes_.size()) return -1;
  return bytes_[pos_++];
}

}  // namespace vz
