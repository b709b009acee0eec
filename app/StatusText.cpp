/*
 * Chooses status texts by testing flags in a fixed order and keeps no state; whatever
 * DictionaryStatusText returns takes precedence over MonitorStatusText's own choices.
 */
#include "app/StatusText.h"

#include <cstdio>

namespace vz {

std::string DictionaryStatusText(bool dictionaryMissing, bool finderBusy, bool dictionaryLoaded) {
  if (dictionaryMissing) return "Dictionary missing";
  // A finder that is busy once the dictionary is loaded is not loading it, so the result stays
  // empty.
  if (finderBusy && !dictionaryLoaded) return "Loading dictionary...";
  return {};
}

std::string MonitorStatusText(bool dictionaryMissing, bool finderBusy, bool dictionaryLoaded, bool playing) {
  std::string text = DictionaryStatusText(dictionaryMissing, finderBusy, dictionaryLoaded);
  if (!text.empty()) return text;
  if (finderBusy) return "Thinking...";
  if (playing) return "Playing...";
  return "Monitoring game...";
}

std::string SearchStatusText(bool zoomResetPending) {
  return zoomResetPending ? "searching for game area" : "Searching for game area";
}

std::string ElapsedText(int64_t seconds) {
  if (seconds < 0) seconds = 0;
  // Hours wrap at a day: 90061 seconds give 01:01:01.
  const int h = static_cast<int>((seconds / 3600) % 24);
  const int m = static_cast<int>((seconds / 60) % 60);
  const int s = static_cast<int>(seconds % 60);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", h, m, s);
  return text;
}

}  // namespace vz
