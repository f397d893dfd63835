#include "admin/gui/startup/frm_main_window.h"

#include "admin/gui/shell/errors.h"
#include "admin/gui/shell/globals.h"
#include "admin/gui/shell/localize.h"
#include "admin/gui/startup/frm_about.h"
#include "admin/gui/startup/frm_options.h"
#include "platform/ui/app.h"
#include "platform/ui/err.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;

// A dialog of the menus: loaded anew each time, modal over the main window;
// an error its load lets pass is reported here.
template <class Dialog>
void ShowDialog(Form& owner) {
  Dialog dialog;
  if (!Trap([&] { dialog.Show(vbModal, &owner); })) {
    ReportError(Err().Number, Err().Description, Err().Source);
    Err().Clear();
  }
}

}  // namespace

void frmMain::Design() {
  Move(0, 0, 9600, 7200);
  mnuView = Add<Menu>("mnuView", {});
  mnuView->Caption("&View");
  mnuViewOptions = Add<Menu>("mnuViewOptions", {}, mnuView);
  mnuViewOptions->Caption("&Options...");
  mnuViewOptions->Click = [this] { ShowDialog<frmOptions>(*this); };
  mnuHelp = Add<Menu>("mnuHelp", {});
  mnuHelp->Caption("&Help");
  mnuHelpAbout = Add<Menu>("mnuHelpAbout", {}, mnuHelp);
  mnuHelpAbout->Caption("&About");
  mnuHelpAbout->Click = [this] { ShowDialog<frmAbout>(*this); };
}

void frmMain::Form_Load() {
  LocalizeForm(*this);
  Caption(App().Title);
}

void frmMain::Form_Unload(int& Cancel) {
  (void)Cancel;
  if (gAdministrator) gAdministrator->LogOff();
  for (Form* form : Forms())
    if (form != this) form->Unload(vbAppWindows);
  QuitMessageLoop(0);
}

std::unique_ptr<Form> NewMainWindow() { return std::make_unique<frmMain>(); }

}  // namespace zt::admin::gui
