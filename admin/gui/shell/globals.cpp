#include "admin/gui/shell/globals.h"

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

}  // namespace zt::admin::gui
