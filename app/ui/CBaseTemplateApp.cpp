#include "app/ui/CBaseTemplateApp.h"

namespace vz {

bool CBaseTemplateApp::InitInstance() {
  CBaseTemplateDlg dialog(options_);
  dialog.exec();
  summary_ = dialog.Cycle().SummaryLine();
  return false;
}

}  // namespace vz
