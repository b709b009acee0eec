#include "platform/BrowserClass.h"

#include <algorithm>
#include <cctype>

namespace vz {

namespace {

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// `name` alone or followed by a '-' suffix, without regard to case.
bool NamesProduct(std::string_view s, std::string_view name) {
  return s.size() >= name.size() &&
         std::equal(name.begin(), name.end(), s.begin(), [](char a, char b) { return Lower(a) == Lower(b); }) &&
         (s.size() == name.size() || s[name.size()] == '-');
}

bool ContainsIgnoringCase(std::string_view haystack, std::string_view needle) {
  return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(),
                     [](char a, char b) { return Lower(a) == Lower(b); }) != haystack.end();
}

}  // namespace

bool IsChromiumBrowserClass(std::string_view className) {
  if (className.find("Chrome_WidgetWin_1") != std::string_view::npos) return true;
  // X11 classes are the product's name; release channels and packagers
  // add suffixes ("google-chrome-beta", "Vivaldi-stable", "chromium-browser",
  // "Brave-browser"), and the case varies between versions. Windows'
  // "Chrome_WidgetWin_0" (a helper window) is not a browser.
  static constexpr std::string_view kProducts[] = {
      "chromium", "google-chrome", "chrome", "microsoft-edge", "brave", "vivaldi", "opera", "yandex-browser",
  };
  return std::any_of(std::begin(kProducts), std::end(kProducts),
                     [&](std::string_view p) { return NamesProduct(className, p); });
}

bool IsBrowserWindowClass(std::string_view className) {
  if (className.find("IEFrame") != std::string_view::npos) return true;
  if (className.find("MozillaWindowClass") != std::string_view::npos) return true;
  if (IsChromiumBrowserClass(className)) return true;
  // Firefox on X11: class "firefox" or "firefox-esr", instance "Navigator".
  static constexpr std::string_view kMozilla[] = {"firefox", "navigator", "librewolf", "waterfox"};
  return std::any_of(std::begin(kMozilla), std::end(kMozilla),
                     [&](std::string_view f) { return ContainsIgnoringCase(className, f); });
}

}  // namespace vz
