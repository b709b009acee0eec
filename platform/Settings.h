#pragma once

#include <string>

namespace vz {

// The user's settings, one program-wide value loaded from Karvo.ini (where
// FileLocations puts it). Field names keep the file's key names (without the colon).
// Read on the UI thread; a worker that needs settings copies what it needs
// before it starts.
struct Settings {
  // The PlayTime index of "Never Stop": AutoPlay runs until it is stopped.
  static constexpr int kNeverStop = 6;

  int PlaySpeed = 2;                          // [SPEED] PlaySpeed: 1..10
  bool AlwaysHint = true;                     // [GENERAL] AlwaysHint:
  bool MinimizeToTray = false;                // [GENERAL] MinimizeToTray:
  bool AlwaysOnTop = true;                    // [GENERAL] AlwaysOnTop:
  bool AlwaysPlayAgain = true;                // [AUTO-PLAY] AlwaysPlayAgain:
  int PlayTime = kNeverStop;                  // [AUTO-PLAY] PlayTime: index 0..6, 6 = "Never Stop"
  bool RandList = false;                      // [AUTO-PLAY] RandList:
  bool AlphaList = true;                      // [AUTO-PLAY] AlphaList:
  bool LenList = false;                       // [AUTO-PLAY] LenList:
  bool A_Ascend = false;                      // [AUTO-PLAY] A_Ascend: 1 lists z to a
  bool L_Ascend = false;                      // [AUTO-PLAY] L_Ascend: 1 lists longest first
  bool PlaySoundOnStart2 = false;             // [SOUND] PlaySoundOnStart2:
  std::string SoundFile = "Karvo.wav";        // [SOUND] SoundFile:
  bool newgamevsrelist = false;               // [GAME] newgamevsrelist
  bool goldwordsonly = false;                 // [GAME] goldwordsonly
  std::string Dictionary = "dictionary.dat";  // [GENERAL] Dictionary:
  bool RemPlayed = false;                     // [AUTO-PLAY] RemPlayed:
};

// The program-wide settings value.
Settings& ProgramSettings();

// Reads every key from the settings file into ProgramSettings(), in the
// file's documented order, applying the load-time normalisations. A missing
// or unreadable file gives the defaults.
void LoadSettings();
// The same from the program's settings file into any Settings value.
void LoadSettings(Settings& out);
// The same into any Settings value, from an explicit file (for tests and tools).
void LoadSettingsFrom(const std::string& iniPath, Settings& out);

}  // namespace vz
