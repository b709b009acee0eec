// Reads arbitrary bytes as a settings file, then writes one key and checks
// that it reads back and that no other key changed.
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz/Check.h"
#include "fuzz/ScratchFolder.h"
#include "platform/ProfileFile.h"
#include "platform/Settings.h"

namespace {

struct Key {
  const char* section;
  const char* key;
};

// clang-format off
constexpr std::array<Key, 17> kKeys = {{
    {"SPEED", "PlaySpeed:"},          {"GENERAL", "AlwaysHint:"},     {"GENERAL", "MinimizeToTray:"},
    {"GENERAL", "AlwaysOnTop:"},      {"AUTO-PLAY", "AlwaysPlayAgain:"}, {"AUTO-PLAY", "PlayTime:"},
    {"AUTO-PLAY", "RandList:"},       {"AUTO-PLAY", "AlphaList:"},    {"AUTO-PLAY", "LenList:"},
    {"AUTO-PLAY", "A_Ascend:"},       {"AUTO-PLAY", "L_Ascend:"},     {"SOUND", "PlaySoundOnStart2:"},
    {"SOUND", "SoundFile:"},          {"GAME", "newgamevsrelist"},    {"GAME", "goldwordsonly"},
    {"GENERAL", "Dictionary:"},       {"AUTO-PLAY", "RemPlayed:"},
}};
// clang-format on

const std::filesystem::path& ScratchFile() {
  // One scratch file serves every run in the process. The folder is built before the path that
  // needs it and, as statics are destroyed in reverse order, outlives it.
  static const ScratchFolder folder("settings-fuzz");
  static const std::filesystem::path file = folder.path / "Karvo.ini";
  return file;
}

// Cuts up to n bytes off the front of `in`. Clamping n first matters because remove_prefix past
// the end is undefined; short input just gives a shorter or empty piece.
std::string_view Take(std::string_view& in, size_t n) {
  n = std::min(n, in.size());
  std::string_view out = in.substr(0, n);
  in.remove_prefix(n);
  return out;
}

// Folds only A-Z, whatever the locale, so bytes above 127 must match exactly.
bool SameName(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

// Input is a selector, a length byte, optional names, the value, and the rest as file text.
// Selector 20 picks table entry 20 % 17 = 3; selector 0x93 has its top bit set and takes a 3-byte
// section and a 2-byte key from the input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  if (in.size() < 2) return 0;
  const uint8_t selector = static_cast<uint8_t>(in[0]);
  const size_t valueLength = static_cast<uint8_t>(in[1]) % 40;
  in.remove_prefix(2);

  std::string section, key;
  if (selector & 0x80) {  // names from the input too, to exercise their checks
    section = std::string(Take(in, selector & 7));
    key = std::string(Take(in, (selector >> 3) & 7));
  } else {
    section = kKeys[selector % kKeys.size()].section;
    key = kKeys[selector % kKeys.size()].key;
  }
  const std::string value(Take(in, valueLength));
  const std::string text(in);

  const std::filesystem::path& file = ScratchFile();
  WriteScratchFile(file, text);
  vz::Settings settings;
  vz::LoadSettingsFrom(file.string(), settings);
  Check(settings.PlaySpeed >= 1 && settings.PlaySpeed <= 10, "speed out of range");
  // A PlayTime below 6 may come out of loading only together with AlwaysPlayAgain.
  Check(settings.PlayTime >= 6 || settings.AlwaysPlayAgain, "play time without play again");

  // The old values come from the same text as the file, read before any change.
  const vz::ProfileFile before(text);
  std::array<std::optional<std::string>, kKeys.size()> old;
  for (size_t i = 0; i < kKeys.size(); ++i) old[i] = before.Get(kKeys[i].section, kKeys[i].key);

  // The same write is made to a copy in memory and to the file, and both must accept or refuse it
  // alike.
  vz::ProfileFile after = before;
  const bool accepted = after.Set(section, key, value);
  const bool written = vz::WriteProfileString(file, section, key, value);
  Check(accepted == written, "file write and document disagree");
  if (!accepted) {
    Check(after.Text() == text, "refused write changed the document");
    return 0;
  }
  // Quotes and blanks included: the writer quotes what reading would change.
  Check(after.Get(section, key) == std::string(value), "written value does not read back");
  for (size_t i = 0; i < kKeys.size(); ++i) {
    // The key just written is exempt from the comparison. Names from the input have at most 7
    // characters and the shortest key in the table has 8, so there all 17 values must stay.
    const bool same = SameName(kKeys[i].section, section) && SameName(kKeys[i].key, key);
    if (!same) Check(after.Get(kKeys[i].section, kKeys[i].key) == old[i], "another key changed");
  }
  // This reads the file itself, where the checks above used the copy in memory; the expected value
  // is cut to the reader's length limit.
  Check(vz::ReadProfileString(file, section, key, "\x01") == std::string(value).substr(0, vz::kMaxProfileString),
        "file does not hold the written value");
  return 0;
}
