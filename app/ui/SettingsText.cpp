/*
 * Turns settings bytes into text and back; going back, it decodes the old bytes again to tell
 * whether the text was changed.
 */
#include "app/ui/SettingsText.h"

#include "app/ui/AnsiText.h"
#include "platform/Utf8.h"

namespace vz {

QString FromSettingsText(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
  return FromAnsi(bytes);
}

std::string ToSettingsText(const QString& text, std::string_view shownFrom) {
  if (FromSettingsText(shownFrom) == text) return std::string(shownFrom);
  return text.toStdString();
}

}  // namespace vz
