#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vz {

// UTF-8 as the desktop writes file names and text files. Strict decoding:
// overlong forms, surrogates, code points beyond U+10FFFF, stray
// continuation bytes and cut-short sequences are malformed. Pure functions,
// any thread.

inline constexpr char32_t kMalformedUtf8 = 0xFFFFFFFF;

// The character starting at text[pos] (pos < size), its byte count in
// *length (1 for a malformed byte, so a scan always moves on), or
// kMalformedUtf8.
char32_t DecodeUtf8At(std::string_view text, size_t pos, size_t* length);

bool IsValidUtf8(std::string_view text);

// Valid UTF-8 that holds at least one character of two or more bytes: text
// that is UTF-8 for sure, where plain ASCII could be any code page.
bool IsMultiByteUtf8(std::string_view text);

void AppendUtf8(std::string& out, char32_t c);

}  // namespace vz
