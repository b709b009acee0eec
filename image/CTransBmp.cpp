#include "image/CTransBmp.h"

#include <algorithm>
#include <cstdint>

namespace vz {

namespace {

inline bool IsWhite(const uint8_t* p) { return p[0] == 0xFF && p[1] == 0xFF && p[2] == 0xFF; }

}  // namespace

Bitmap CTransBmp::MakeMask() const {
  Bitmap mask(bitmap_.Width(), bitmap_.Height());
  for (int y = 0; y < bitmap_.Height(); ++y) {
    const uint8_t* s = bitmap_.Row(y);
    uint8_t* m = mask.Row(y);
    for (int x = 0; x < bitmap_.Width(); ++x, s += Bitmap::kBytesPerPixel, m += Bitmap::kBytesPerPixel) {
      const uint8_t v = IsWhite(s) ? 0xFF : 0x00;
      m[0] = m[1] = m[2] = v;
    }
  }
  return mask;
}

void CTransBmp::DrawTransparent(Bitmap* target, int x, int y) const {
  if (target == nullptr || bitmap_.IsEmpty()) return;
  // The mask is rebuilt on every draw; nothing is cached between draws.
  const Bitmap mask = MakeMask();
  // XOR picture, AND mask, XOR picture leaves the target where the mask is
  // white and the picture elsewhere; only the visible part is touched.
  const int64_t x0 = std::max<int64_t>(0, x), y0 = std::max<int64_t>(0, y);
  const int64_t x1 = std::min<int64_t>(target->Width(), int64_t{x} + bitmap_.Width());
  const int64_t y1 = std::min<int64_t>(target->Height(), int64_t{y} + bitmap_.Height());
  for (int64_t ty = y0; ty < y1; ++ty) {
    const int sy = static_cast<int>(ty - y);
    const uint8_t* s = bitmap_.Row(sy);
    const uint8_t* m = mask.Row(sy);
    uint8_t* d = target->Row(static_cast<int>(ty));
    for (int64_t tx = x0; tx < x1; ++tx) {
      const int64_t sx = (tx - x) * Bitmap::kBytesPerPixel;
      uint8_t* dp = d + tx * Bitmap::kBytesPerPixel;
      for (int ch = 0; ch < 3; ++ch) dp[ch] = static_cast<uint8_t>(((dp[ch] ^ s[sx + ch]) & m[sx + ch]) ^ s[sx + ch]);
    }
  }
}

}  // namespace vz
