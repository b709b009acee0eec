// Stands in for the program in an installed tree: writes one setting and
// removes one word from the dictionary the way the desktop program does,
// then prints where each file went, one "name path" line each.
//   locations-probe WORD
// Exit 0 when both writes succeeded, 1 otherwise (the reason on stderr).
#include <cstdio>
#include <string>

#include "engine/DictionaryStore.h"
#include "image/DebugLog.h"
#include "image/LearningPaths.h"
#include "platform/CConfig.h"
#include "platform/Settings.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: locations-probe WORD\n", stderr);
    return 2;
  }
  vz::Settings settings;
  vz::LoadSettings(settings);
  const vz::CConfig config;
  std::printf("speed %d\n", settings.PlaySpeed);
  std::printf("settings %s\n", config.Path().c_str());
  if (!config.WriteInt("AUTO-PLAY", "LenList:", 1)) {
    std::fprintf(stderr, "settings not written: %s\n", config.WriteFailure().c_str());
    return 1;
  }

  vz::DictionaryStore store(&settings);
  std::printf("dictionary-read %s\n", store.ResolvePath().c_str());
  if (!store.LoadDictionary()) {
    std::fputs("dictionary not loaded\n", stderr);
    return 1;
  }
  if (!store.RemoveWord(argv[1]) || !store.SaveDictionary("")) {
    std::fprintf(stderr, "word not removed or dictionary not saved to %s\n", store.ResolveSavePath().c_str());
    return 1;
  }
  std::printf("dictionary-saved %s\n", store.ResolveSavePath().c_str());
  std::printf("log %s\n", vz::DefaultDebugLogPath().c_str());
  std::printf("unknown %s\n", vz::UnknownGlyphFolder().c_str());
  return 0;
}
