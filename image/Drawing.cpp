/*
 * Loads the whole sheet for each tile, so repeated cuts from one picture repeat the
 * LoadResourceBitmap call.
 */
#include "image/Drawing.h"

#include "image/Capture.h"
#include "image/ResourceBitmap.h"

namespace vz {

Bitmap CutResourceTile(int left, int top, int right, int bottom, int resourceId) {
  const Bitmap sheet = LoadResourceBitmap(resourceId);
  if (sheet.IsEmpty()) return Bitmap();
  Bitmap tile;
  CutFromBitmap(sheet, Rect{left, top, right, bottom}, tile);
  return tile;
}

}  // namespace vz
