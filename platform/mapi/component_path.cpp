/*
 * Tells a setup where MAPI lies, provided a registered mail client names the component asked for.
 * The registry only decides between yes and no; the path itself is built from the Windows
 * directory. The entry point is registered under both library names during static initialisation,
 * the second only if the first registration succeeds.
 */
#include "platform/mapi/component_path.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "platform/base/profile.h"
#include "platform/base/system_libraries.h"
#include "platform/registry/registry.h"

namespace {

constexpr const char* kMailClients = "Software\\Clients\\Mail";

// A value that is missing, not REG_SZ or too long for the buffer gives an empty string, which
// SomeClientNames counts as no match.
std::string TextValue(HKEY key, const char* name) {
  char buffer[512] = {};
  DWORD size = sizeof buffer - 1, type = 0;
  if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS ||
      type != REG_SZ)
    return {};
  // The stored size may include the terminator, so the text ends at the first zero within it.
  return std::string(buffer, strnlen(buffer, size));
}

bool SomeClientNames(const char* component) {
  HKEY clients = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kMailClients, 0, KEY_READ, &clients) != ERROR_SUCCESS) return false;
  bool found = false;
  for (DWORD i = 0; !found; ++i) {
    char name[256];
    // Set again on each turn, because RegEnumKeyEx replaces it with the length of the name it
    // found.
    DWORD chars = sizeof name;
    if (RegEnumKeyEx(clients, i, name, &chars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    HKEY client = nullptr;
    if (RegOpenKeyEx(clients, name, 0, KEY_READ, &client) != ERROR_SUCCESS) continue;
    const std::string id = TextValue(client, "MSIComponentID");
    found = !id.empty() && strcasecmp(id.c_str(), component) == 0;
    RegCloseKey(client);
  }
  RegCloseKey(clients);
  return found;
}

}  // namespace

BOOL FGetComponentPath(LPSTR component, LPSTR, LPSTR path, DWORD size, BOOL) {
  if (!component || !*component || !path || size == 0 || !SomeClientNames(component)) return FALSE;
  const std::string answer = WindowsDirectory() + "/mapi32.dll";
  // The terminator needs room too; when it does not fit, path stays untouched.
  if (answer.size() + 1 > size) return FALSE;
  std::memcpy(path, answer.c_str(), answer.size() + 1);
  return TRUE;
}

namespace {

// Setups take the look-up from either library name.
[[maybe_unused]] const bool kEntries =
    SystemLibraryAdd("mapi32.dll", "FGetComponentPath", reinterpret_cast<void*>(&FGetComponentPath)) &&
    SystemLibraryAdd("mapistub.dll", "FGetComponentPath", reinterpret_cast<void*>(&FGetComponentPath));

}  // namespace
