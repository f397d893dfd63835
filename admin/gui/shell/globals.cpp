/*
 * Holds the state the windows share and hands out the two objects behind it: Root guards the root
 * object, and ServersView builds the shared view through Root on demand.
 */
#include "admin/gui/shell/globals.h"

#include "platform/ui/forms/com_error.h"
#include "platform/ui/forms/err.h"

namespace zt::admin::gui {

zt::com::ComPtr<IAdministrator> gAdministrator;
char gDecimalSeparator = '.';
std::string gDecimalDigits = "0123456789.";
std::vector<ParameterPair> gParameters;
zt::com::ComPtr<IServersView> gServersView;
bool gServersViewValid = false;

IAdministrator& Root() {
  if (!gAdministrator) zt::ui::RaiseError(zt::ui::vbErrObjectNotSet);
  return *gAdministrator.Get();
}

IServersView& ServersView() {
  if (!gServersViewValid || !gServersView) {
    zt::com::ComPtr<IServers> servers;
    zt::ui::CheckHresult(Root().get_Servers(servers.Put()));
    zt::com::ComPtr<IServersView> view;
    zt::ui::CheckHresult(servers->get_CreateView(view.Put()));
    // View and flag are set after both calls succeed, so a raised error leaves the flag as it was
    // and the next call tries again.
    gServersView = view;
    gServersViewValid = true;
  }
  return *gServersView.Get();
}

}  // namespace zt::admin::gui
