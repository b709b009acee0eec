#pragma once

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "image/SaveBitmapFile.h"
#include "platform/Bitmap.h"
#include "tests/support/TempDir.h"

namespace vz::test {

// Serves chosen pictures as numbered resources for one test: they are
// written to a private folder that the resource loader reads first.
class ResourceOverride {
 public:
  ResourceOverride() { ::setenv("VEXLE_ZINDY_RES", dir_.Path().c_str(), 1); }
  ~ResourceOverride() { ::unsetenv("VEXLE_ZINDY_RES"); }
  ResourceOverride(const ResourceOverride&) = delete;
  ResourceOverride& operator=(const ResourceOverride&) = delete;

  void Add(int id, const Bitmap& picture) {
    ASSERT_TRUE(SaveBitmapFile(picture, (dir_ / (std::to_string(id) + ".bmp")).string()));
  }

 private:
  TempDir dir_;
};

}  // namespace vz::test
