#pragma once

#include <QString>

#include <string>
#include <string_view>

#include "engine/DictionaryText.h"

namespace vz {

// Conversions between Qt text and the single-byte code page 1252 text of
// the dictionary. A character that code page lacks becomes '?', so it can
// never pass for a letter. Any thread.
std::string ToAnsi(const QString& text);
QString FromAnsi(std::string_view text);

// Words of a dictionary in its encoding: code page 1252 as above, or UTF-8.
std::string ToDictionaryText(const QString& text, DictionaryEncoding encoding);
QString FromDictionaryText(std::string_view text, DictionaryEncoding encoding);

}  // namespace vz
