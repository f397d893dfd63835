// send_options_demo <folder>: a fax recipient's send options as a mail
// client opens them, on the display the environment names; for people to
// look at. It starts the test server in the process with a user, makes a
// profile of the connector's transport in the folder (the connector's
// library from ZT_MAPI_LIBDIR), logs the transport on through a MAPI
// session, opens the options of a recipient with a stored send time, shows
// their page and prints what the page saved.
#include <cstdio>
#include <string>

#include "mapi/providers/profile_config.h"
#include "mapi/providers/prop_values.h"
#include "mapi/providers/send_options.h"
#include "platform/mapi/session.h"
#include "platform/mapi/sheet/config_sheet.h"
#include "platform/ui/program.h"
#include "tests/mapi/providers/demo_profile.h"
#include "tests/mapi/providers/demo_server.h"
#include "tests/mapi/providers/service_inf.h"

namespace {

std::string Shown(LPMAPIPROP object, ULONG tag) {
  LPSPropValue value = nullptr;
  std::string text = "-";
  if (object && SUCCEEDED(HrGetOneProp(object, tag, &value))) text = std::to_string(value->Value.l);
  MAPIFreeBuffer(value);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: send_options_demo <folder>\n");
    return 2;
  }
  zttest::PrepareDemoFolder(argv[1], zttest::kTransportServiceInf);
  if (!zt::ui::InitializeWindows(argc, argv, false)) {
    std::fprintf(stderr, "no display\n");
    return 2;
  }
  zt::mapi::InstallConfigSheet();
  auto server = zttest::StartDemoServer([](zttest::HostState& h) {
    h.AddUser("ANNA", "secret");
    h.compat_highest = 13;
  });
  if (!server) return 2;
  MAPIUID uid{};
  HRESULT hr = zttest::MakeDemoProfile({TextValue(PR_ZT_SERVER, "127.0.0.1"), TextValue(PR_ZT_USER, "ANNA"),
                                        TextValue(PR_ZT_PASSWORD, "secret")},
                                       &uid);
  MAPIInitialize(nullptr);
  LPMAPISESSION session = nullptr;
  if (SUCCEEDED(hr))
    hr = MAPILogonEx(0, const_cast<char*>("demo"), nullptr, MAPI_EXTENDED | MAPI_NEW_SESSION, &session);
  LPPROPDATA recipient = nullptr;
  CreateIProp(nullptr, MAPIAllocateBuffer, MAPIAllocateMore, MAPIFreeBuffer, nullptr, &recipient);
  SPropValue values[] = {TextValue(PR_DISPLAY_NAME, "Bau GmbH"), TextValue(PR_ADDRTYPE, "FAX"),
                         TextValue(PR_EMAIL_ADDRESS, "+49301234"), LongValue(PR_ZT_SEND_TIME, 1700000000),
                         LongValue(PR_ZT_RETRY_COUNT, 3), LongValue(PR_ZT_RESOLUTION, 2)};
  recipient->SetProps(6, values, nullptr);
  LPMAPIPROP options = nullptr;
  if (SUCCEEDED(hr)) hr = zt::mapi::OpenRecipientOptions(session, "FAX", recipient, &options);
  LPUNKNOWN table = nullptr;
  if (SUCCEEDED(hr)) hr = options->OpenProperty(PR_DETAILS_TABLE, &IID_IMAPITable, 0, 0, &table);
  if (SUCCEEDED(hr))
    hr = zt::mapi::ShowConfigSheet(0, 0, const_cast<char*>("Send Options"), reinterpret_cast<LPMAPITABLE>(table),
                                   options, 0);
  std::printf("result %08lx send time %s retries %s resolution %s\n", static_cast<unsigned long>(static_cast<ULONG>(hr)),
              Shown(options, PR_ZT_SEND_TIME).c_str(), Shown(options, PR_ZT_RETRY_COUNT).c_str(),
              Shown(options, PR_ZT_RESOLUTION).c_str());
  if (table) table->Release();
  if (options) options->Release();
  recipient->Release();
  if (session) {
    session->Logoff(0, 0, 0);
    session->Release();
  }
  MAPIUninitialize();
  server.reset();
  RpcCleanup();
  return 0;
}
