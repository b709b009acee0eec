#include "engine/AnsiLetters.h"

namespace vz {
namespace {

constexpr std::array<bool, 256> MakeTable() {
  std::array<bool, 256> t{};
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = true;
  for (int c = 'a'; c <= 'z'; ++c) t[c] = true;
  // Code page 1252 letters above ASCII: f with hook, S/s, OE/oe, Z/z with
  // caron, Y with diaeresis, the ordinal indicators, micro sign, and the
  // Latin-1 letters except the multiplication and division signs.
  for (int c : {0x83, 0x8A, 0x8C, 0x8E, 0x9A, 0x9C, 0x9E, 0x9F, 0xAA, 0xB5, 0xBA}) t[c] = true;
  for (int c = 0xC0; c <= 0xFF; ++c) t[c] = c != 0xD7 && c != 0xF7;
  return t;
}

constexpr std::array<bool, 256> kTable = MakeTable();

}  // namespace

const std::array<bool, 256>& AnsiLetterTable() { return kTable; }

}  // namespace vz
