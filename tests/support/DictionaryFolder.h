#pragma once

#include <filesystem>

#include "engine/DictionaryStore.h"
#include "platform/Settings.h"
#include "tests/support/TempDir.h"

namespace vz::test {

// A private folder for a dictionary and a settings file, with the settings
// that name that dictionary and the store over them: the scene of the
// dictionary editor's tests, which derive from it. `busy_` is what their
// editor's busy check answers. One thread.
class DictionaryFolder {
 protected:
  DictionaryFolder() { settings_.Dictionary = DictPath().string(); }

  std::filesystem::path DictPath() const { return dir_ / "words.dat"; }
  std::filesystem::path IniPath() const { return dir_ / "Karvo.ini"; }

  TempDir dir_;
  Settings settings_;
  DictionaryStore store_{&settings_};
  bool busy_ = false;
};

}  // namespace vz::test
