#include "app/ui/DpiScaling.h"

namespace vz {

std::optional<Size> DpiScaledDialogSize(Size skin, int dpiSum) {
  if (dpiSum < 194) return std::nullopt;
  const double f = dpiSum >= 290 ? 1.39 : dpiSum >= 242 ? 1.21 : 1.18;
  return Size{static_cast<int32_t>(skin.width * 1.03), static_cast<int32_t>(skin.height * f)};
}

}  // namespace vz
