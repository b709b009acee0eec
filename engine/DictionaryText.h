#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vz {

// How a dictionary file spells its words, decided per file when it is
// loaded: a file that is valid UTF-8 and holds multi-byte characters is
// UTF-8, with letters by their Unicode class; any other file is single-byte
// code page 1252 text with the letters of that code page (the files the
// program has always read). Both are kept and saved byte for byte.
// Pure functions, any thread.
enum class DictionaryEncoding { kCodePage1252, kUtf8 };

DictionaryEncoding DetectDictionaryEncoding(std::string_view bytes);

// Sets every byte that is not part of a letter to 0, so the words are the
// runs of bytes between zeros. In UTF-8 a combining mark counts as a letter
// (a decomposed "é" stays one word).
void ZeroNonLetters(unsigned char* bytes, size_t size, DictionaryEncoding encoding);

// Whether the character is a letter in a UTF-8 dictionary.
bool IsUnicodeLetter(char32_t c);

// The word in lower case: code page 1252's own lower-casing, or Unicode's
// simple lower-case mapping.
std::string LowerWord(std::string_view word, DictionaryEncoding encoding);

// The number of letters (characters) of a word: its bytes in code page
// 1252, its characters in UTF-8.
size_t LetterCount(std::string_view word, DictionaryEncoding encoding);

}  // namespace vz
