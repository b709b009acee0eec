/*
 * Decodes, validates and encodes UTF-8. Both validity tests share one scan, which steps over ASCII
 * bytes itself and passes other positions to DecodeUtf8At, advancing by the length that reports.
 * AppendUtf8 is the inverse for valid code points; it checks nothing, so the caller must pass one.
 */
#include "platform/Utf8.h"

namespace vz {

char32_t DecodeUtf8At(std::string_view text, size_t pos, size_t* length) {
  *length = 1;
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) return lead;
  size_t count = 0;
  char32_t c = 0;
  char32_t least = 0;
  // Leads 0xC0 and 0xC1 could only begin overlong forms of ASCII, so they fall through to the
  // malformed case.
  if (lead >= 0xC2 && lead <= 0xDF) {
    count = 2;
    c = lead & 0x1F;
    least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    count = 3;
    c = lead & 0x0F;
    least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    count = 4;
    c = lead & 0x07;
    least = 0x10000;
  } else {
    return kMalformedUtf8;
  }
  if (pos + count > text.size()) return kMalformedUtf8;
  for (size_t i = 1; i < count; ++i) {
    const unsigned char next = byte(pos + i);
    if ((next & 0xC0) != 0x80) return kMalformedUtf8;
    // Each continuation byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
    c = (c << 6) | (next & 0x3F);
  }
  // The lead byte alone cannot rule these out: E0 80 80 decodes to 0, below its least of 0x800,
  // and F4 90 80 80 to 0x110000.
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kMalformedUtf8;
  *length = count;
  return c;
}

namespace {

// 0: malformed, 1: ASCII only, 2: valid with multi-byte characters.
int Classify(std::string_view text) {
  int kind = 1;
  for (size_t pos = 0; pos < text.size();) {
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
      continue;
    }
    size_t length = 0;
    if (DecodeUtf8At(text, pos, &length) == kMalformedUtf8) return 0;
    // Later ASCII never lowers this again, so one multi-byte character settles the kind unless a
    // malformed byte follows.
    kind = 2;
    pos += length;
  }
  return kind;
}

}  // namespace

bool IsValidUtf8(std::string_view text) { return Classify(text) != 0; }

bool IsMultiByteUtf8(std::string_view text) { return Classify(text) == 2; }

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace vz
