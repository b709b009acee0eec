#pragma once

#include <string>

#include "app/ui/CBaseTemplateDlg.h"

namespace vz {

// The application object: runs the main window modally; the program ends
// when it closes. The desktop (ActiveDesktop) and the QApplication must be
// installed before InitInstance.
//
// Threads: UI thread only. Failure: none of its own.
class CBaseTemplateApp {
 public:
  explicit CBaseTemplateApp(DialogOptions options = {}) : options_(std::move(options)) {}

  // Creates the main window, runs it until it closes and destroys it.
  // Always false: there is nothing to run after the window.
  bool InitInstance();

  // The cycle's one-line summary of the finished run.
  const std::string& SummaryLine() const { return summary_; }
  // The run ended because the connection to the display was lost.
  bool DisplayLost() const { return displayLost_; }

 private:
  DialogOptions options_;
  std::string summary_;
  bool displayLost_ = false;
};

}  // namespace vz
