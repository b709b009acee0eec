#pragma once

#include "platform/Bitmap.h"

namespace vz {

// The numbered bitmap resource `id` (res/<id>.bmp, embedded at build time),
// or the override picture of that number when the user supplied one.
// A missing number gives an empty Bitmap, which no search ever finds.
Bitmap LoadResourceBitmap(int id);

}  // namespace vz
