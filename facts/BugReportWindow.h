#pragma once

namespace vz {

// The program's own bug report window, as other windows see it: the bot
// pauses while it is open, and window discovery never takes it for the game.
constexpr char kBugReportWindowClass[] = "libBRDlg";  // X11 WM_CLASS
constexpr char kBugReportTitle[] = "Send Bug Report";

}  // namespace vz
