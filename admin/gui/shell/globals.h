// The program-wide state every form of the administration program shares.
#ifndef ZT_ADMIN_GUI_SHELL_GLOBALS_H
#define ZT_ADMIN_GUI_SHELL_GLOBALS_H

#include <string>
#include <vector>

#include "admin/model/interfaces/administrator_interface.h"
#include "admin/model/interfaces/server_interfaces.h"
#include "platform/com/com_ptr.h"

namespace zt::admin::gui {

// The source of errors the program raises itself.
inline constexpr const char* kProgramName = "MORVELIN";

// The one root object of the object model, made by the logon dialog and kept
// for the life of the program.
extern zt::com::ComPtr<IAdministrator> gAdministrator;
// The root for a call on it; raises "Object variable not set" while there is
// none.
IAdministrator& Root();

// The user's decimal separator and the digits allowed with it, read at
// start-up from the regional settings.
extern char gDecimalSeparator;
extern std::string gDecimalDigits;

// A request a window hands to a modal form, or the form's reply.
struct ParameterPair {
  std::string Key;
  std::string Value;
};
// The one request and reply array between a window and the modal form it
// opens; each form's reply replaces it as a whole.
extern std::vector<ParameterPair> gParameters;

// The servers view the tree, the servers list and the other forms' server
// lists share; used again until whoever changes the servers clears the flag.
extern zt::com::ComPtr<IServersView> gServersView;
extern bool gServersViewValid;
// The shared view, created through the root's servers when it is not valid;
// errors go to the caller.
IServersView& ServersView();

}  // namespace zt::admin::gui

#endif
