#pragma once

#include <cstdint>
#include <string_view>

#include "platform/BrowserClass.h"
#include "platform/Desktop.h"

namespace vz::x11 {

// A Chromium-family browser draws its page straight into its top-level X
// window, while callers look for the page as a child window of class
// "Chrome_RenderWidgetHostHWND". Such a browser window gets one synthetic
// child that stands for its client area. Its handle is the browser's XID
// with bit 32 set; XIDs are 32-bit, so it never collides with a real window.
constexpr WindowId kPageChildTag = WindowId{1} << 32;
constexpr std::string_view kPageChildClass = kChromePageClass;

constexpr WindowId MakePageChild(uint32_t browser) { return kPageChildTag | browser; }
constexpr bool IsPageChild(WindowId w) { return (w >> 32) == 1 && (w & 0xFFFFFFFFu) != 0; }
constexpr bool IsRealWindow(WindowId w) { return w != 0 && (w >> 32) == 0; }
constexpr uint32_t XidOf(WindowId w) { return static_cast<uint32_t>(w & 0xFFFFFFFFu); }

// Whether a WM_CLASS class names a browser built on Chromium (which draws
// its page without a child window): the program-wide rule.
using vz::IsChromiumBrowserClass;

}  // namespace vz::x11
