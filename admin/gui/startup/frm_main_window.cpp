#include "admin/gui/startup/frm_main_window.h"

#include "admin/gui/mainwnd/frm_main.h"
#include "admin/gui/shell/errors.h"
#include "admin/gui/startup/frm_about.h"
#include "admin/gui/startup/frm_options.h"
#include "platform/ui/forms/err.h"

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

std::unique_ptr<Form> NewMainWindow() {
  auto window = std::make_unique<frmMain>();
  window->ShowOptions = ShowDialog<frmOptions>;
  window->ShowAbout = ShowDialog<frmAbout>;
  return window;
}

}  // namespace zt::admin::gui
