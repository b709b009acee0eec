#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/Desktop.h"
#include "platform/Geometry.h"

namespace vz::game {

// The practice game's Chromium window on ActiveDesktop() and its console
// log, for the tools that drive it. UI thread only; failures are values.

// The visible top-level window titled "Tulo Word Vexle", waiting up to
// `timeoutMs`; kNoWindow if none showed.
WindowId WaitForGameWindow(int timeoutMs);

// Where the page starts in window coordinates: the client area's top-left
// less the outer rectangle's. nullopt when the window is gone.
std::optional<Point> PageOffset(WindowId window);

// The JSON of the `index`-th event (0-based) named `ev` in the log, waiting
// up to `timeoutMs` for it to be written.
std::optional<std::string> WaitForEvent(const std::filesystem::path& log, const std::string& ev, size_t index,
                                        int timeoutMs);

// Number of events named `ev` in the log now.
size_t CountEvents(const std::filesystem::path& log, const std::string& ev);

}  // namespace vz::game
