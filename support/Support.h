#pragma once

#include <cstdint>
#include <functional>
#include <string>

class QUrl;

// The program's support library (libvzsupport.so beside the executable):
// the pages and help the menu offers and the bug report window. The program
// relies on no result of these calls.
//
// Threads: UI thread only; a QApplication must exist. Failure: a page or
// file that cannot be opened is not reported (the desktop may say so).

namespace vz {

// Opens the maker's feature-request page in the user's browser.
void RequestAFeature();
// Opens the maker's website.
void Forum();
// Opens the bundled manual (docs/manual.html beside the executable or in
// the installed data folder, share/vexle-zindy), or
// the website when the manual is not installed.
void HelpFile();

// Shows the modal "Send Bug Report" window (X11 class "libBRDlg") and
// returns when it closes. `text` names where the report was asked for;
// `window` is the game window (0: none), which the user may choose to
// picture in the report; `screenInfo` is the main window's screen line
// ("Screen: mode:x,y"), empty when the game is not located. Nothing leaves
// the machine unless the user saves the report or hands it to the mail
// program, and the window shows every line the report will hold.
void BugReport(const std::string& text, std::uint64_t window, const std::string& screenInfo = {});

// True while the bug report window is open (the watch step pauses then).
bool BugReportOpen();

// Pages and the manual open through this; QDesktopServices when unset.
// For tests and for a program that opens pages its own way.
void SetSupportUrlOpener(std::function<bool(const QUrl&)> opener);

}  // namespace vz
