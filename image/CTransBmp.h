#pragma once

#include <utility>

#include "platform/Bitmap.h"
#include "platform/Colour.h"
#include "platform/Geometry.h"

namespace vz {

// A picture drawn with white (0x00FFFFFF) as its transparent colour. Only
// exact white is transparent: (254, 255, 255) is drawn.
//
// Ownership: owns its Bitmap; move-only like Bitmap.
// Threads: one thread at a time.
class CTransBmp {
 public:
  static constexpr Colour kTransparent = 0x00FFFFFF;

  CTransBmp() = default;
  explicit CTransBmp(Bitmap bitmap) : bitmap_(std::move(bitmap)) {}

  // Replaces the wrapped picture.
  void Attach(Bitmap bitmap) { bitmap_ = std::move(bitmap); }
  const Bitmap& GetBitmap() const { return bitmap_; }
  bool IsEmpty() const { return bitmap_.IsEmpty(); }
  Size GetSize() const { return bitmap_.Dimensions(); }

  // A two-colour mask of the picture's size: white where the picture is
  // exactly white, black everywhere else. Built afresh on each call.
  Bitmap MakeMask() const;

  // Draws the picture onto `target` with its top-left corner at (x, y):
  // where the mask is white the target keeps its pixels, elsewhere the
  // picture's pixels replace them. Pixels falling outside the target are
  // dropped. A null target draws nothing.
  void DrawTransparent(Bitmap* target, int x, int y) const;

 private:
  Bitmap bitmap_;
};

}  // namespace vz
