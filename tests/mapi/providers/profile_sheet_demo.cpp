// profile_sheet_demo <folder> [server user password]: the connector's
// configuration sheet as the MAPI host shows it, on the display the
// environment names; for people to look at. The folder holds the registry,
// the Windows folder with the service's mapisvc.inf and the keys; the
// connector's library and its catalog come from ZT_MAPI_LIBDIR. It makes a
// profile with the given values, configures it with the sheet (its button
// logs on to the server named there) and prints the result and the stored
// server and user.
#include <cstdio>
#include <string>
#include <vector>

#include "mapi/providers/profile_config.h"
#include "platform/mapi/profile_admin.h"
#include "platform/mapi/sheet/config_sheet.h"
#include "platform/ui/program.h"
#include "tests/mapi/providers/demo_profile.h"
#include "tests/mapi/providers/service_inf.h"

namespace {

std::string Stored(LPSERVICEADMIN services, MAPIUID* uid, ULONG tag) {
  LPPROFSECT section = nullptr;
  if (FAILED(services->OpenProfileSection(uid, nullptr, 0, &section))) return "-";
  LPSPropValue value = nullptr;
  std::string text = SUCCEEDED(HrGetOneProp(section, tag, &value)) ? value->Value.lpszA : "-";
  MAPIFreeBuffer(value);
  section->Release();
  return text;
}

SPropValue Text(ULONG tag, const char* text) {
  SPropValue v{};
  v.ulPropTag = tag;
  v.Value.lpszA = const_cast<char*>(text);
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: profile_sheet_demo <folder> [server user password]\n");
    return 2;
  }
  zttest::PrepareDemoFolder(argv[1], zttest::kServiceInf);
  if (!zt::ui::InitializeWindows(argc, argv, false)) {
    std::fprintf(stderr, "no display\n");
    return 2;
  }
  zt::mapi::InstallConfigSheet();
  LPPROFADMIN profiles = nullptr;
  LPSERVICEADMIN services = nullptr;
  MAPIUID uid{};
  if (FAILED(MAPIAdminProfiles(0, &profiles))) return 2;
  profiles->DeleteProfile(const_cast<char*>("demo"), 0);
  profiles->CreateProfile(const_cast<char*>("demo"), nullptr, 0, 0);
  if (FAILED(profiles->AdminServices(const_cast<char*>("demo"), nullptr, 0, 0, &services))) return 2;
  std::vector<SPropValue> values;
  if (argc > 4)
    values = {Text(PR_ZT_SERVER, argv[2]), Text(PR_ZT_USER, argv[3]),
              Text(PR_ZT_PASSWORD, argv[4])};
  HRESULT hr = zt::mapi::CreateMsgServiceWithProps(services, "ZTFAX", nullptr, 0, 0, static_cast<ULONG>(values.size()),
                                                   values.data(), &uid);
  if (SUCCEEDED(hr)) hr = services->ConfigureMsgService(&uid, 0, SERVICE_UI_ALWAYS, 0, nullptr);
  std::printf("result %08lx server %s user %s\n", static_cast<unsigned long>(static_cast<ULONG>(hr)),
              Stored(services, &uid, PR_ZT_SERVER).c_str(), Stored(services, &uid, PR_ZT_USER).c_str());
  services->Release();
  profiles->Release();
  return 0;
}
