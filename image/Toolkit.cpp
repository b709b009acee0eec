#include "image/Toolkit.h"

namespace vz {

namespace {
int g_matchTolerance = kRestingMatchTolerance;
}  // namespace

int MatchTolerance() { return g_matchTolerance; }
void SetMatchTolerance(int tolerance) { g_matchTolerance = tolerance; }

Bitmap& WindowSnapshot() {
  static Bitmap snapshot;
  return snapshot;
}

const Pen& MarkerPen() {
  static const Pen pen{kMarkerColour};
  return pen;
}

}  // namespace vz
