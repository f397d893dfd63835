/*
 * Builds the main window and connects it to the dialogs and details forms it can open.
 * NewMainWindow sets the two menu handlers and has AddDetailsForms fill the form table, all before
 * the caller loads the window. The table's entries come in two kinds: a callable that shows one
 * kept form, or a factory that makes a new form for each showing. The classes are named only here,
 * so Main can work with a plain Form.
 */
#include "admin/gui/startup/frm_main_window.h"

#include <memory>

#include "admin/gui/mainwnd/frm_main.h"
#include "admin/gui/routing/destination_details.h"
#include "admin/gui/routing/number_mapping_details.h"
#include "admin/gui/routing/printer_details.h"
#include "admin/gui/routing/rate_details.h"
#include "admin/gui/routing/route_details.h"
#include "admin/gui/routing/zone_details.h"
#include "admin/gui/shell/errors.h"
#include "admin/gui/startup/frm_about.h"
#include "admin/gui/startup/frm_options.h"
#include "admin/gui/system/frm_administrator_details.h"
#include "admin/gui/system/frm_device_details.h"
#include "admin/gui/system/frm_events.h"
#include "admin/gui/system/frm_processes.h"
#include "admin/gui/system/frm_server_details.h"
#include "admin/gui/users/frm_gateway_user.h"
#include "admin/gui/users/frm_group_details.h"
#include "admin/gui/users/frm_user_details.h"
#include "platform/ui/forms/err.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;

// A dialog of the menus: loaded anew each time, modal over the main window;
// an error its load lets pass is reported here.
template <class Dialog>
void ShowDialog(Form& owner) {
  // The dialog lives on the stack and is destroyed when this function returns, so nothing of its
  // state reaches the next showing; what should last has to be stored elsewhere, as frmOptions
  // does with its settings.
  Dialog dialog;
  if (!Trap([&] { dialog.Show(vbModal, &owner); })) {
    ReportError(Err().Number, Err().Description, Err().Source);
    Err().Clear();
  }
}

// A details form of the table: one instance, shared by every showing.
template <class Details>
frmMain::DetailsForm SharedForm() {
  // The form is constructed when the entry is made, not at its first showing. Copies of the
  // callable share it through the shared_ptr, and its members keep their values between showings.
  // The null second member marks the entry as having no factory.
  return {[form = std::make_shared<Details>()](Form& owner) { form->Show(vbModal, &owner); }, nullptr};
}

// A viewer of the table: a new instance for each showing.
template <class Viewer>
frmMain::DetailsForm NewEachShowing() {
  // The first member is null here, and the factory hands ownership of the new viewer to whoever
  // calls it.
  return {nullptr, [] { return std::unique_ptr<Form>(std::make_unique<Viewer>()); }};
}

}  // namespace

void AddDetailsForms(frmMain& window) {
  window.DetailsForms["frmGatewayUser"] = SharedForm<frmGatewayUser>();
  window.DetailsForms["frmServerDetails"] = SharedForm<frmServerDetails>();
  window.DetailsForms["frmDeviceDetails"] = SharedForm<frmDeviceDetails>();
  window.DetailsForms["frmGroupDetails"] = SharedForm<frmGroupDetails>();
  window.DetailsForms["frmUserDetails"] = SharedForm<frmUserDetails>();
  window.DetailsForms["frmNumberMappingsDetails"] = SharedForm<frmNumberMappingsDetails>();
  window.DetailsForms["frmPrinterDetails"] = SharedForm<frmPrinterDetails>();
  window.DetailsForms["frmRouteDetails"] = SharedForm<frmRouteDetails>();
  // This entry and frmProcesses are the factories; the other twelve each keep one shared form.
  window.DetailsForms["frmEvents"] = NewEachShowing<frmEvents>();
  window.DetailsForms["frmProcesses"] = NewEachShowing<frmProcesses>();
  window.DetailsForms["frmAdministratorDetails"] = SharedForm<frmAdministratorDetails>();
  window.DetailsForms["frmZoneDetails"] = SharedForm<frmZoneDetails>();
  window.DetailsForms["frmRateDetails"] = SharedForm<frmRateDetails>();
  window.DetailsForms["frmDestination"] = SharedForm<frmDestination>();
}

std::unique_ptr<Form> NewMainWindow() {
  auto window = std::make_unique<frmMain>();
  window->ShowOptions = ShowDialog<frmOptions>;
  window->ShowAbout = ShowDialog<frmAbout>;
  AddDetailsForms(*window);
  return window;
}

}  // namespace zt::admin::gui
