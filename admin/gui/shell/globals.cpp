#include "admin/gui/shell/globals.h"

namespace zt::admin::gui {

zt::com::ComPtr<IAdministrator> gAdministrator;
char gDecimalSeparator = '.';
std::string gDecimalDigits = "0123456789.";
std::vector<ParameterPair> gParameters;

}  // namespace zt::admin::gui
