/*
 * Reads the connector's DisplayName from the registry and turns it into a splash dialog's number.
 */
#include "print/mailer/splash_choice.h"

#include <strings.h>

#include <string>

#include "common/trace/trace.h"
#include "platform/registry/registry.h"

int ChooseSplash() {
  HKEY key = nullptr;
  LONG error = RegOpenKeyEx(HKEY_LOCAL_MACHINE, kConnectorUninstallKey, 0, 0, &key);
  if (error != ERROR_SUCCESS) {
    TracePrintf("ztprnwnd", __LINE__, TRACE_ERROR, "RegOpenKey() failed, err = %lx\n", static_cast<unsigned long>(error));
    return kProductSplash;
  }
  char name[256] = {};
  // One byte is held back from the zeroed buffer, so the name ends in a NUL even if the stored
  // string has none.
  DWORD size = sizeof name - 1;
  DWORD type = 0;
  error = RegQueryValueEx(key, "DisplayName", nullptr, &type, reinterpret_cast<BYTE*>(name), &size);
  RegCloseKey(key);
  if (error != ERROR_SUCCESS || type != REG_SZ) {
    TracePrintf("ztprnwnd", __LINE__, TRACE_ERROR, "RegQueryValueEx() failed, err = %lx\n",
                static_cast<unsigned long>(error));
    return kProductSplash;
  }
  // Only the first six letters count, in either case: "Zentra Fax" gives 101, "Other Fax" 108.
  return strncasecmp(name, "zentra", 6) == 0 ? kProductSplash : kPlainSplash;
}
