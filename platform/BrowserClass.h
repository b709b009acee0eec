#pragma once

#include <string_view>

namespace vz {

// Which browser a top-level window belongs to, by its class name: the
// Windows class the program was designed around ("Chrome_WidgetWin_1",
// "MozillaWindowClass", "IEFrame") or an X11 WM_CLASS class ("Chromium",
// "Google-chrome", "Opera", "firefox-esr", ...). Pure functions; any thread.

// The class of the child window a Chromium-built browser draws its page in.
inline constexpr std::string_view kChromePageClass = "Chrome_RenderWidgetHostHWND";

// Whether the class belongs to a browser built on Chromium (Chrome,
// Chromium, Edge, Brave, Vivaldi, Opera, ...). The one place that decides
// it: the page child, the zoom reset and the page fit all ask here.
bool IsChromiumBrowserClass(std::string_view className);

// Whether the class belongs to a browser that takes Control+0 as a reset
// of its page zoom: the Chromium-built ones, Firefox and its relatives,
// Internet Explorer.
bool IsBrowserWindowClass(std::string_view className);

}  // namespace vz
