// The control's registry script: its ProgIDs and its class key under
// HKEY_CLASSES_ROOT, with "%MODULE%" standing for the library's full path.
#ifndef ZT_ADMIN_LOADCTL_REGISTRATION_H
#define ZT_ADMIN_LOADCTL_REGISTRATION_H

#include <string>

#include "platform/com/hresult.h"

namespace zt::loadctl {

// Writes every key and value of the script; the class key is replaced
// whole. The type library goes in with it. SELFREG_E_CLASS when the
// registry cannot be written.
HRESULT RegisterControl(const std::string& module_path);
// Removes the two ProgID keys and the class key with everything below it;
// the type library stays registered. Always S_OK.
HRESULT UnregisterControl();

}  // namespace zt::loadctl

#endif
