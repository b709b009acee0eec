#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/BrowserClass.h"
#include "platform/Desktop.h"

namespace vz {

// Finding the browser window that may show the game, by window titles,
// classes, kinds and rectangles only (never pixels), through ActiveDesktop().
// Failure: a window that vanishes mid-way simply fails the tests.
// Threads: UI thread only.

// Why a top-level window can never show the game, or std::nullopt when it
// can. The reason is a short phrase for diagnostics ("hidden", "too small",
// "skipped class \"Button\"", ...).
std::optional<std::string> CandidateRejection(WindowId window);

// Appends every qualifying top-level window to `list`, topmost first, and
// returns the list's size afterwards. Clears nothing.
int EnumerateCandidateWindows(std::vector<WindowId>& list);

// The first descendant of `parent` (parents before children) whose class
// name is not empty, contains every fragment of `include` and none of
// `exclude`; kNoWindow when there is none. An empty `include` matches the
// first descendant with a class name.
WindowId FindChildWindowByClass(WindowId parent, const std::vector<std::string>& include,
                                const std::vector<std::string>& exclude, bool caseSensitive);

}  // namespace vz
