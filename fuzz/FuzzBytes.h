#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// A fuzz input read front to back. Past its end every byte reads as 0 and
// every run as empty, so a target never reads outside the input.
class FuzzBytes {
 public:
  FuzzBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Empty() const { return pos_ >= size_; }
  uint8_t Next() { return pos_ < size_ ? data_[pos_++] : 0; }
  // Two bytes, low one first.
  int Next16() { return Next() | (Next() << 8); }
  // The next `n` bytes, or as many as are left.
  std::string_view Take(size_t n) {
    n = std::min(n, size_ - std::min(pos_, size_));
    const std::string_view s(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return s;
  }
  std::span<const uint8_t> Rest() const { return {data_ + std::min(pos_, size_), size_ - std::min(pos_, size_)}; }
  std::string_view RestText() const {
    const std::span<const uint8_t> rest = Rest();
    return {reinterpret_cast<const char*>(rest.data()), rest.size()};
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};
