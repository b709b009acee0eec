#pragma once

#include <array>

namespace vz {

// Which single bytes count as letters in a dictionary file: the letter
// classification of Windows code page 1252 (IsCharAlphaA there), fixed as a
// table so the result does not depend on the machine's locale.
// Immutable; safe from any thread.
const std::array<bool, 256>& AnsiLetterTable();

inline bool IsAnsiLetter(unsigned char c) { return AnsiLetterTable()[c]; }

}  // namespace vz
