// A user's first start: the program's in-process COM servers are registered
// into that user's registry store from the folder they were installed in, as
// an installation would have done.
#ifndef ZT_ADMIN_GUI_STARTUP_SERVER_REGISTRATION_H
#define ZT_ADMIN_GUI_STARTUP_SERVER_REGISTRATION_H

#include <string>

namespace zt::admin::gui {

// The servers the program creates: ProgID and library file name.
struct InstalledServer {
  const char16_t* prog_id;
  const char* library;
};
inline constexpr InstalledServer kInstalledServers[] = {
    {u"Zentra.Administrator", "ZentraAX.so"},
    {u"ZTDynamicLoad.DynamicLoad", "ztdynload.so"},
};

// Registers each server whose ProgID the store does not resolve to an
// existing library, by the DllRegisterServer of the library in folder.
// False, with what failed in error, when one cannot be registered; the
// others are still tried.
bool RegisterInstalledServers(const std::string& folder, std::string& error);

}  // namespace zt::admin::gui

#endif
