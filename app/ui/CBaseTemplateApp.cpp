#include "app/ui/CBaseTemplateApp.h"

#include <QEventLoop>

namespace vz {

bool CBaseTemplateApp::InitInstance() {
  CBaseTemplateDlg dialog(options_);
  // Not QDialog::exec(): that returns as soon as the window hides, and the
  // window hides while it sits in the tray. The run ends when it is done.
  QEventLoop loop;
  QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
  dialog.show();
  loop.exec();
  summary_ = dialog.Cycle().SummaryLine();
  displayLost_ = dialog.Cycle().DisplayLost();
  return false;
}

}  // namespace vz
