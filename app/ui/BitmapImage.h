#pragma once

#include <QImage>

#include "platform/Bitmap.h"

namespace vz {

// Conversions between the program's pictures and Qt's. Both copy; an empty
// picture gives a null image and the reverse. UI thread or any thread.
QImage ToQImage(const Bitmap& bitmap);
Bitmap FromQImage(const QImage& image);

}  // namespace vz
