// send_options_demo <folder>: a fax recipient's send options as a mail
// client opens them, on the display the environment names; for people to
// look at. It starts the test server at 127.0.0.1 with a user, makes a
// profile of the connector's transport in the folder (the connector's
// library from ZT_MAPI_LIBDIR), logs the transport on through a MAPI
// session, opens the options of a recipient with a stored send time and
// shows their page; it prints what the page saved.
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "common/rpc/rpc_runtime.h"
#include "mapi/providers/profile_config.h"
#include "mapi/providers/send_options.h"
#include "platform/mapi/profile_admin.h"
#include "platform/mapi/session.h"
#include "platform/mapi/sheet/config_sheet.h"
#include "platform/mapi/support.h"
#include "platform/ui/program.h"
#include "tests/mapi/providers/service_inf.h"
#include "tests/server/test_server.h"

namespace {

SPropValue Long(ULONG tag, LONG value) {
  SPropValue v{};
  v.ulPropTag = tag;
  v.Value.l = value;
  return v;
}

SPropValue Text(ULONG tag, const char* text) {
  SPropValue v{};
  v.ulPropTag = tag;
  v.Value.lpszA = const_cast<char*>(text);
  return v;
}

std::string Shown(LPMAPIPROP object, ULONG tag) {
  LPSPropValue value = nullptr;
  std::string text = "-";
  if (SUCCEEDED(HrGetOneProp(object, tag, &value))) text = std::to_string(value->Value.l);
  MAPIFreeBuffer(value);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: send_options_demo <folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  for (const char* sub : {"", "/registry", "/windows", "/keys", "/runtime"}) mkdir((folder + sub).c_str(), 0700);
  setenv("ZT_REGISTRY_DIR", (folder + "/registry").c_str(), 1);
  setenv("ZT_WINDIR", (folder + "/windows").c_str(), 1);
  setenv("ZT_MAPI_KEY_DIR", (folder + "/keys").c_str(), 1);
  setenv("ZT_RUNTIME_DIR", (folder + "/runtime").c_str(), 1);
  std::ofstream(folder + "/windows/mapisvc.inf") << zttest::kTransportServiceInf;
  zttest::UseProcessOffset();
  RpcInit();
  std::string error;
  auto server = zttest::TestServer::Start(zttest::ServerOptions{{"127.0.0.1"}, zttest::ProcessOffset()}, &error);
  if (!server) {
    std::fprintf(stderr, "no test server: %s\n", error.c_str());
    return 2;
  }
  server->WithHost("127.0.0.1", [](zttest::HostState& h) {
    h.AddUser("ANNA", "secret");
    h.compat_highest = 13;
  });
  if (!zt::ui::InitializeWindows(argc, argv, false)) {
    std::fprintf(stderr, "no display\n");
    return 2;
  }
  zt::mapi::InstallConfigSheet();
  MAPIInitialize(nullptr);
  LPPROFADMIN profiles = nullptr;
  LPSERVICEADMIN services = nullptr;
  MAPIUID uid{};
  if (FAILED(MAPIAdminProfiles(0, &profiles))) return 2;
  profiles->DeleteProfile(const_cast<char*>("demo"), 0);
  profiles->CreateProfile(const_cast<char*>("demo"), nullptr, 0, 0);
  if (FAILED(profiles->AdminServices(const_cast<char*>("demo"), nullptr, 0, 0, &services))) return 2;
  SPropValue values[] = {Text(PR_ZT_SERVER, "127.0.0.1"), Text(PR_ZT_USER, "ANNA"),
                         Text(PR_ZT_PASSWORD, "secret")};
  HRESULT hr = zt::mapi::CreateMsgServiceWithProps(services, "ZTFAX", nullptr, 0, 0, 3, values, &uid);
  LPMAPISESSION session = nullptr;
  if (SUCCEEDED(hr))
    hr = MAPILogonEx(0, const_cast<char*>("demo"), nullptr, MAPI_EXTENDED | MAPI_NEW_SESSION, &session);
  LPPROPDATA recipient = nullptr;
  CreateIProp(nullptr, MAPIAllocateBuffer, MAPIAllocateMore, MAPIFreeBuffer, nullptr, &recipient);
  SPropValue recipientValues[] = {Text(PR_DISPLAY_NAME, "Bau GmbH"), Text(PR_ADDRTYPE, "FAX"),
                                  Text(PR_EMAIL_ADDRESS, "+49301234"), Long(PR_ZT_SEND_TIME, 1700000000),
                                  Long(PR_ZT_RETRY_COUNT, 3), Long(PR_ZT_RESOLUTION, 2)};
  recipient->SetProps(6, recipientValues, nullptr);
  LPMAPIPROP options = nullptr;
  if (SUCCEEDED(hr)) hr = zt::mapi::OpenRecipientOptions(session, "FAX", recipient, &options);
  LPUNKNOWN table = nullptr;
  if (SUCCEEDED(hr)) hr = options->OpenProperty(PR_DETAILS_TABLE, &IID_IMAPITable, 0, 0, &table);
  zt::mapi::SupportObject* support = nullptr;
  if (SUCCEEDED(hr)) hr = zt::mapi::CreateSupportObject(zt::mapi::SupportScope{"demo"}, nullptr, &support);
  if (SUCCEEDED(hr))
    hr = zt::mapi::AsSupport(support)->DoConfigPropsheet(0, 0, const_cast<char*>("Send Options"),
                                                         static_cast<LPMAPITABLE>(static_cast<IUnknown*>(table)),
                                                         options, 0);
  std::printf("result %08lx send time %s retries %s resolution %s\n", static_cast<unsigned long>(static_cast<ULONG>(hr)),
              options ? Shown(options, PR_ZT_SEND_TIME).c_str() : "-",
              options ? Shown(options, PR_ZT_RETRY_COUNT).c_str() : "-",
              options ? Shown(options, PR_ZT_RESOLUTION).c_str() : "-");
  if (support) zt::mapi::AsSupport(support)->Release();
  if (table) table->Release();
  if (options) options->Release();
  recipient->Release();
  if (session) {
    session->Logoff(0, 0, 0);
    session->Release();
  }
  services->Release();
  profiles->Release();
  MAPIUninitialize();
  return 0;
}
