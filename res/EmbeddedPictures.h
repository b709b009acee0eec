#pragma once

#include <cstddef>
#include <span>

namespace vz {

// A numbered picture (res/<id>.bmp) compiled into the program.
struct EmbeddedPicture {
  int id;
  const unsigned char* bytes;
  size_t size;
};

// Every embedded picture, in ascending id order. The bytes live for the
// whole run. Thread-safe (constant data).
std::span<const EmbeddedPicture> EmbeddedPictures();

// The embedded picture with that number, or null.
const EmbeddedPicture* FindEmbeddedPicture(int id);

}  // namespace vz
