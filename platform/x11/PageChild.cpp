/*
 * Lowercases a copy of the window class, then accepts it if it starts with a known browser prefix.
 */
#include "platform/x11/PageChild.h"

#include <cctype>
#include <string>

namespace vz::x11 {

bool IsChromiumBrowserClass(std::string_view resClass) {
  std::string lower(resClass);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Release channels add suffixes ("google-chrome-beta", "Vivaldi-stable").
  static constexpr std::string_view kPrefixes[] = {
      "chromium", "google-chrome", "chrome", "microsoft-edge", "brave-browser", "vivaldi", "opera"};
  for (std::string_view p : kPrefixes) {
    // compare() clips to the text available, so an empty or shorter class simply fails to match.
    if (lower.compare(0, p.size(), p) == 0) return true;
  }
  return false;
}

}  // namespace vz::x11
