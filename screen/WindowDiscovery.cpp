#include "screen/WindowDiscovery.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "facts/BugReportWindow.h"
#include "platform/WindowHelpers.h"

namespace vz {

namespace {

// Classes of shells, docks, task switchers, dialogs and tool windows that
// never show the game, tested as case-sensitive substrings in this order.
// The list names Windows classes; it is kept verbatim because it is
// harmless elsewhere, and on X11 the same jobs are done by the window-type
// test (Desktop::Kind) in CandidateRejection.
// clang-format off
constexpr std::array<std::string_view, 40> kSkippedClassFragments = {
    "ThumbnailClass",        "Button",
    "Shell_TrayWnd",         "Progman",
    "SysListView32",         "SHELLDLL_DefView",
    "SysHeader",             "CabinetWClass",
    "Desktop User Picture",  "DV2ControlHost",
    "SideBar",               "tooltips_class",
    "WorkerW",               "Internet Explorer_Hidden",
    "ComboLBox",             "ThumbnailStackClass",
    "#32770",                kBugReportWindowClass,
    "TCallMonitorForm",      "HwndWrapper",
    "WindowsForms",          "ACMON",
    "YahooZindyMain",        "ROCKETDOCK",
    "wndclass NumLock OSD",  "BasicWindow",
    "TStarForm",             "RfFloatingBar",
    "TForm1",                "Afx:0000000000400000:0",
    "CompatWindowDesktop",   "StartMenuSearchPane",
    "MagnifierWindow",       "SymHTMLDialog",
    "Windows.UI.Core.CoreWindow", "PokkiSimpleAppClass",
    "OSKMainClass",          "CisMainWizard",
    "OtakuSoftware",         "Qt5QWindow",
};
// clang-format on
constexpr std::string_view kSkippedTitleFragment = "Microsoft Store";

// Titles and classes are read into fixed buffers of these sizes (the last
// character is the terminator), so only that much of each is tested.
constexpr size_t kTitleBuffer = 250;
constexpr size_t kClassBuffer = 100;
constexpr size_t kChildClassBuffer = 16768;

// The window must be strictly larger than this on both axes.
constexpr int kMinWidth = 450;
constexpr int kMinHeight = 400;

std::string Truncated(std::string s, size_t buffer) {
  if (s.size() > buffer - 1) s.resize(buffer - 1);
  return s;
}

bool ContainsIgnoringCase(std::string_view haystack, std::string_view needle) {
  auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(),
                     [&](char a, char b) { return lower(a) == lower(b); }) != haystack.end();
}

bool Contains(std::string_view haystack, std::string_view needle, bool caseSensitive) {
  return caseSensitive ? haystack.find(needle) != std::string_view::npos : ContainsIgnoringCase(haystack, needle);
}

}  // namespace

std::optional<std::string> CandidateRejection(WindowId window) {
  Desktop& d = ActiveDesktop();
  if (!d.IsVisible(window)) return "hidden";
  if (d.IsMinimised(window)) return "minimised";
  const std::string title = Truncated(d.Title(window).value_or(""), kTitleBuffer);
  if (title.empty()) return "no title";
  const std::string cls = Truncated(d.ClassName(window).value_or(""), kClassBuffer);
  for (std::string_view fragment : kSkippedClassFragments) {
    if (cls.find(fragment) != std::string::npos) return "skipped class \"" + std::string(fragment) + "\"";
  }
  if (title.find(kSkippedTitleFragment) != std::string::npos) {
    return "skipped title \"" + std::string(kSkippedTitleFragment) + "\"";
  }
  // X11: docks, panels, menus, dialogs and the like say so in their window
  // type, where Windows needed the class list above; and the program's own
  // windows never show the game.
  if (d.Kind(window) != WindowKind::kNormal) return "not a normal window";
  if (d.IsOwnWindow(window)) return "own window";
  const std::optional<Rect> r = d.WindowRect(window);
  if (!r) return "vanished";
  if (r->Width() <= kMinWidth || r->Height() <= kMinHeight) return "too small";
  return std::nullopt;
}

int EnumerateCandidateWindows(std::vector<WindowId>& list) {
  for (WindowId w : ActiveDesktop().TopLevelWindows()) {
    if (!CandidateRejection(w)) list.push_back(w);
  }
  return static_cast<int>(list.size());
}

WindowId FindChildWindowByClass(WindowId parent, const std::vector<std::string>& include,
                                const std::vector<std::string>& exclude, bool caseSensitive) {
  Desktop& d = ActiveDesktop();
  for (WindowId child : d.ChildWindows(parent)) {
    const std::string cls = Truncated(d.ClassName(child).value_or(""), kChildClassBuffer);
    if (cls.empty()) continue;
    const bool included = std::all_of(include.begin(), include.end(),
                                      [&](const std::string& f) { return Contains(cls, f, caseSensitive); });
    const bool excluded = std::any_of(exclude.begin(), exclude.end(),
                                      [&](const std::string& f) { return Contains(cls, f, caseSensitive); });
    if (included && !excluded) return child;
  }
  return kNoWindow;
}

}  // namespace vz
