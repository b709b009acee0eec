#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace vz {

// The one rule for the settings file's text values that name files
// (SoundFile:, Dictionary:), wherever a dialog shows or stores them. The
// file holds bytes, as Linux file names are: a value that is valid UTF-8
// shows as UTF-8, any other value as code page 1252 (settings files from
// the original program). A shown value stored back unchanged keeps its
// bytes exactly, so it still names the same file; a changed one is stored
// as UTF-8, the desktop's file-name encoding. Any thread.
QString FromSettingsText(std::string_view bytes);
std::string ToSettingsText(const QString& text, std::string_view shownFrom = {});

}  // namespace vz
