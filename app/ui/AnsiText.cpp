/*
 * Converts one UTF-16 unit or byte at a time, using kHigh for bytes 0x80 to 0x9F and copying the
 * values that code page 1252 shares with Latin-1, while the dictionary functions switch between
 * this and UTF-8.
 */
#include "app/ui/AnsiText.h"

#include <array>

namespace vz {
namespace {

// Code page 1252's bytes 0x80..0x9F; 0 marks the five unassigned ones.
// clang-format off
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
// clang-format on

}  // namespace

std::string ToAnsi(const QString& text) {
  std::string out;
  out.reserve(static_cast<size_t>(text.size()));
  for (const QChar ch : text) {
    const char16_t u = ch.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      out.push_back(static_cast<char>(u));
      continue;
    }
    char mapped = '?';
    for (size_t i = 0; i < kHigh.size(); ++i) {
      // The table index is the offset from 0x80: U+20AC at index 0 becomes byte 0x80.
      if (kHigh[i] != 0 && kHigh[i] == u) mapped = static_cast<char>(0x80 + i);
    }
    out.push_back(mapped);
  }
  return out;
}

QString FromAnsi(std::string_view text) {
  QString out;
  out.reserve(static_cast<qsizetype>(text.size()));
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up would be negative and miss the range test below.
    const unsigned char b = static_cast<unsigned char>(c);
    if (b >= 0x80 && b < 0xA0) {
      out.append(QChar(kHigh[b - 0x80] != 0 ? kHigh[b - 0x80] : u'?'));
    } else {
      out.append(QChar(static_cast<char16_t>(b)));
    }
  }
  return out;
}

std::string ToDictionaryText(const QString& text, DictionaryEncoding encoding) {
  if (encoding == DictionaryEncoding::kCodePage1252) return ToAnsi(text);
  return text.toStdString();
}

QString FromDictionaryText(std::string_view text, DictionaryEncoding encoding) {
  if (encoding == DictionaryEncoding::kCodePage1252) return FromAnsi(text);
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace vz
