#pragma once

#include <cstdint>
#include <string>

namespace vz {

// The status line (pane 0) while the game is located: the first text that
// applies of "Dictionary missing", "Loading dictionary...", "Thinking...",
// "Playing..." and "Monitoring game...".
std::string MonitorStatusText(bool dictionaryMissing, bool finderBusy, bool dictionaryLoaded, bool playing);

// Only the dictionary's part of that: "Dictionary missing" or "Loading
// dictionary...", empty when neither applies.
std::string DictionaryStatusText(bool dictionaryMissing, bool finderBusy, bool dictionaryLoaded);

// The status line while a game window shows but its game area is not
// located; lower case while the window waits for its zoom reset.
std::string SearchStatusText(bool zoomResetPending);

inline constexpr const char* kGameNotFoundText = "Game Not Found";
// The browser window cannot show the whole game (screen too small, or the
// window manager would not make it larger); nothing beyond it is clicked.
inline constexpr const char* kPageTooSmallText = "Browser window too small for the game";

// While AutoPlay runs but cannot click, in place of "Playing...": another
// window lies over the game; the main window lies over it and no side of
// the game leaves room to step aside; the window manager did not move the
// main window out of the way.
inline constexpr const char* kGameCoveredText = "Game covered";
inline constexpr const char* kNoRoomText = "No room beside game";
inline constexpr const char* kMoveRefusedText = "Window cannot move";

// The elapsed-time pane: "%H:%M:%S" of a span in whole seconds, hours
// counted within the day as the date-time span type does; negative spans
// (the wall clock set back) show as 00:00:00.
std::string ElapsedText(int64_t seconds);

}  // namespace vz
