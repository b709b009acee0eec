/*
 * Fills a Settings value key by key from an INI reader, then corrects values that are out of range
 * or conflict with each other. The public loaders share that one routine and differ only in the
 * reader they build and the value they fill. The program-wide value is a local static, so it is
 * built on first use and holds the struct's defaults until a load.
 */
#include "platform/Settings.h"

#include "platform/CConfig.h"

namespace vz {
namespace {

// Each read overwrites its field, so the fallbacks here decide the result for a missing key; keep
// them equal to the defaults in Settings.
void LoadWith(const CConfig& ini, Settings& s) {
  auto flag = [&ini](const char* section, const char* key, bool fallback) {
    return ini.GetInt(section, key, fallback ? 1 : 0) != 0;
  };
  // The order of the reads is the documented order of the keys.
  s.PlaySpeed = ini.GetInt("SPEED", "PlaySpeed:", 2);
  s.AlwaysHint = flag("GENERAL", "AlwaysHint:", true);
  s.MinimizeToTray = flag("GENERAL", "MinimizeToTray:", false);
  s.AlwaysOnTop = flag("GENERAL", "AlwaysOnTop:", true);
  s.AlwaysPlayAgain = flag("AUTO-PLAY", "AlwaysPlayAgain:", true);
  s.PlayTime = ini.GetInt("AUTO-PLAY", "PlayTime:", 6);
  s.RandList = flag("AUTO-PLAY", "RandList:", false);
  s.AlphaList = flag("AUTO-PLAY", "AlphaList:", true);
  s.LenList = flag("AUTO-PLAY", "LenList:", false);
  s.A_Ascend = flag("AUTO-PLAY", "A_Ascend:", false);
  s.L_Ascend = flag("AUTO-PLAY", "L_Ascend:", false);
  s.PlaySoundOnStart2 = flag("SOUND", "PlaySoundOnStart2:", false);
  s.SoundFile = ini.GetString("SOUND", "SoundFile:", "Karvo.wav");
  s.newgamevsrelist = flag("GAME", "newgamevsrelist", false);
  s.goldwordsonly = flag("GAME", "goldwordsonly", false);
  s.Dictionary = ini.GetString("GENERAL", "Dictionary:", "dictionary.dat");
  s.RemPlayed = flag("AUTO-PLAY", "RemPlayed:", false);

  // A bad speed returns to the default, not to the nearest bound: 11 becomes 2, not 10.
  if (s.PlaySpeed < 1 || s.PlaySpeed > 10) s.PlaySpeed = 2;
  // A play-time limit only works if the bot keeps starting new games.
  if (s.PlayTime < 6) s.AlwaysPlayAgain = true;
}

}  // namespace

Settings& ProgramSettings() {
  static Settings settings;
  return settings;
}

void LoadSettings() { LoadWith(CConfig(), ProgramSettings()); }

void LoadSettings(Settings& out) { LoadWith(CConfig(), out); }

void LoadSettingsFrom(const std::string& iniPath, Settings& out) { LoadWith(CConfig(iniPath), out); }

}  // namespace vz
