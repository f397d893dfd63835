// The test plug-in's setting, written through the registry store the host
// reads. (The registry's error codes and the kernel objects' share names,
// so this lies apart from plugin.cpp.)
#include <cstring>

#include "platform/export.h"
#include "platform/registry/registry.h"

extern "C" ZT_EXPORT LONG PluginWriteGreeting(const char* text) {
  HKEY key = nullptr;
  LONG rc = RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Plug-in", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
  if (rc != ERROR_SUCCESS) return rc;
  rc = RegSetValueEx(key, "Greeting", 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                     static_cast<DWORD>(std::strlen(text) + 1));
  RegCloseKey(key);
  return rc;
}
