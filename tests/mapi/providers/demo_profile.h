// What the connector's demos on a display share: a folder of their own for
// the registry, the Windows folder with the service's mapisvc.inf, the
// keys and the runtime files, and a profile "demo" with the service made
// from the given values.
#ifndef ZT_TESTS_MAPI_PROVIDERS_DEMO_PROFILE_H
#define ZT_TESTS_MAPI_PROVIDERS_DEMO_PROFILE_H

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "mapi/providers/ab_entry_id.h"
#include "mapi/providers/profile_config.h"
#include "mapi/providers/prop_values.h"
#include "platform/mapi/profile_admin.h"
#include "platform/mapi/session.h"
#include "platform/mapi/sheet/config_sheet.h"

namespace zttest {

// The folder and its parts, pointed to by the environment; the service as
// the inf text describes it.
inline void PrepareDemoFolder(const std::string& folder, const std::string& inf) {
  for (const char* sub : {"", "/registry", "/windows", "/keys", "/runtime"}) mkdir((folder + sub).c_str(), 0700);
  setenv("ZT_REGISTRY_DIR", (folder + "/registry").c_str(), 1);
  setenv("ZT_WINDIR", (folder + "/windows").c_str(), 1);
  setenv("ZT_MAPI_KEY_DIR", (folder + "/keys").c_str(), 1);
  setenv("ZT_RUNTIME_DIR", (folder + "/runtime").c_str(), 1);
  std::ofstream(folder + "/windows/mapisvc.inf") << inf;
}

// The profile "demo", new, with the service made from the values; the
// service's uid in *uid.
inline HRESULT MakeDemoProfile(std::vector<SPropValue> values, MAPIUID* uid) {
  LPPROFADMIN profiles = nullptr;
  LPSERVICEADMIN services = nullptr;
  HRESULT hr = MAPIAdminProfiles(0, &profiles);
  if (FAILED(hr)) return hr;
  profiles->DeleteProfile(const_cast<char*>("demo"), 0);
  profiles->CreateProfile(const_cast<char*>("demo"), nullptr, 0, 0);
  hr = profiles->AdminServices(const_cast<char*>("demo"), nullptr, 0, 0, &services);
  if (SUCCEEDED(hr)) {
    hr = zt::mapi::CreateMsgServiceWithProps(services, "ZTFAX", nullptr, 0, 0, static_cast<ULONG>(values.size()),
                                             values.data(), uid);
    services->Release();
  }
  profiles->Release();
  return hr;
}

// MAPI initialised, the profile "demo" for the user of the test server at
// 127.0.0.1, and a mail client's session over it; null, with the failure in
// *hr, when there is none.
inline LPMAPISESSION LogOnDemo(const char* user, const char* password, HRESULT* hr) {
  MAPIUID uid{};
  *hr = MakeDemoProfile({TextValue(PR_ZT_SERVER, "127.0.0.1"), TextValue(PR_ZT_USER, user),
                         TextValue(PR_ZT_PASSWORD, password)},
                        &uid);
  MAPIInitialize(nullptr);
  LPMAPISESSION session = nullptr;
  if (SUCCEEDED(*hr)) *hr = MAPILogonEx(0, const_cast<char*>("demo"), nullptr, 0, &session);
  return session;
}

// The address-book object of the kind and keys, opened through the session,
// with its details shown as a property sheet under the caption; the first
// failure, or the sheet's result.
inline HRESULT ShowDetailsOf(LPMAPISESSION session, ULONG kind, const char* key, const char* parent,
                             const char* caption) {
  ABEntryID id = MakeABEntryID(kind);
  SetABKeys(&id, key, parent);
  ULONG type = 0;
  LPUNKNOWN opened = nullptr, table = nullptr;
  HRESULT hr = session->OpenEntry(sizeof id, reinterpret_cast<LPENTRYID>(&id), nullptr, 0, &type, &opened);
  auto* object = reinterpret_cast<LPMAPIPROP>(opened);
  if (SUCCEEDED(hr)) hr = object->OpenProperty(PR_DETAILS_TABLE, &IID_IMAPITable, 0, 0, &table);
  if (SUCCEEDED(hr))
    hr = zt::mapi::ShowConfigSheet(0, 0, const_cast<char*>(caption), reinterpret_cast<LPMAPITABLE>(table), object, 0);
  if (table) table->Release();
  if (opened) opened->Release();
  return hr;
}

// The session's end, then MAPI's.
inline void LogOffDemo(LPMAPISESSION session) {
  if (session) {
    session->Logoff(0, 0, 0);
    session->Release();
  }
  MAPIUninitialize();
}

}  // namespace zttest

#endif
