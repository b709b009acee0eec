#include "engine/DictionaryText.h"

#include <locale.h>
#include <wctype.h>

#include <array>

#include "engine/AnsiLetters.h"
#include "platform/Utf8.h"

namespace vz {
namespace {

// The C library's Unicode character classes, independent of the user's
// locale. Every glibc system has "C.UTF-8"; null where it is missing.
locale_t UnicodeLocale() {
  static const locale_t locale = [] {
    locale_t l = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (l == static_cast<locale_t>(nullptr)) l = ::newlocale(LC_CTYPE_MASK, "C.utf8", static_cast<locale_t>(nullptr));
    return l;
  }();
  return locale;
}

bool IsCombiningMark(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
         (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F);
}

// Without the C library's tables: the Latin-1 letters, and everything
// beyond Latin-1 but the punctuation and symbol blocks.
bool FallbackIsLetter(char32_t c) {
  if (c < 0x100)
    return c < 0x80 ? ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') : IsAnsiLetter(static_cast<unsigned char>(c));
  if (c >= 0x2000 && c <= 0x2BFF) return false;  // punctuation, symbols, arrows, box drawing
  if (c >= 0x3000 && c <= 0x303F) return false;  // CJK punctuation
  if (c >= 0xFE10 && c <= 0xFE6F) return false;  // vertical and small forms
  if (c >= 0xFF00 && c <= 0xFF20) return false;  // full-width punctuation and digits
  if (c >= 0xD800 && c <= 0xF8FF) return false;  // surrogates and private use
  return c != 0xFEFF && c != 0xFFFD;
}

// Code page 1252 lower case, as the platform's ANSI lower-casing does it.
char Lower1252(char ch) {
  const unsigned char c = static_cast<unsigned char>(ch);
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<char>(c + 0x20);
  if (c == 0x8A || c == 0x8C || c == 0x8E) return static_cast<char>(c + 0x10);
  if (c == 0x9F) return static_cast<char>(0xFF);
  return ch;
}

char32_t LowerUnicode(char32_t c) {
  const locale_t locale = UnicodeLocale();
  if (locale != static_cast<locale_t>(nullptr))
    return static_cast<char32_t>(::towlower_l(static_cast<wint_t>(c), locale));
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
  return c;
}

}  // namespace

DictionaryEncoding DetectDictionaryEncoding(std::string_view bytes) {
  return IsMultiByteUtf8(bytes) ? DictionaryEncoding::kUtf8 : DictionaryEncoding::kCodePage1252;
}

bool IsUnicodeLetter(char32_t c) {
  if (IsCombiningMark(c)) return true;
  const locale_t locale = UnicodeLocale();
  if (locale == static_cast<locale_t>(nullptr)) return FallbackIsLetter(c);
  return ::iswalpha_l(static_cast<wint_t>(c), locale) != 0;
}

void ZeroNonLetters(unsigned char* bytes, size_t size, DictionaryEncoding encoding) {
  if (encoding == DictionaryEncoding::kCodePage1252) {
    // A mask table keeps the loop free of branches over large files.
    static const std::array<unsigned char, 256> keep = [] {
      std::array<unsigned char, 256> m{};
      for (int c = 0; c < 256; ++c) m[c] = IsAnsiLetter(static_cast<unsigned char>(c)) ? 0xFF : 0x00;
      return m;
    }();
    for (size_t i = 0; i < size; ++i) bytes[i] &= keep[bytes[i]];
    return;
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  for (size_t pos = 0; pos < size;) {
    const unsigned char lead = bytes[pos];
    if (lead < 0x80) {
      if (!IsAnsiLetter(lead)) bytes[pos] = 0;
      ++pos;
      continue;
    }
    size_t length = 0;
    const char32_t c = DecodeUtf8At(text, pos, &length);
    if (c == kMalformedUtf8 || !IsUnicodeLetter(c)) {
      for (size_t k = 0; k < length; ++k) bytes[pos + k] = 0;
    }
    pos += length;
  }
}

std::string LowerWord(std::string_view word, DictionaryEncoding encoding) {
  std::string out;
  out.reserve(word.size());
  if (encoding == DictionaryEncoding::kCodePage1252) {
    for (const char ch : word) out.push_back(Lower1252(ch));
    return out;
  }
  for (size_t pos = 0; pos < word.size();) {
    size_t length = 0;
    const char32_t c = DecodeUtf8At(word, pos, &length);
    if (c == kMalformedUtf8) {
      out.append(word.substr(pos, length));
    } else {
      AppendUtf8(out, LowerUnicode(c));
    }
    pos += length;
  }
  return out;
}

size_t LetterCount(std::string_view word, DictionaryEncoding encoding) {
  if (encoding == DictionaryEncoding::kCodePage1252) return word.size();
  size_t count = 0;
  for (const char ch : word) count += (static_cast<unsigned char>(ch) & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

}  // namespace vz
