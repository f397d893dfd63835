// entry_details_demo <folder>: the details page of a telebook entry as a
// mail client shows it, on the display the environment names; for people to
// look at. It starts the test server in the process with a user and a
// telebook entry, logs the address book on through a MAPI session (the
// connector's library from ZT_MAPI_LIBDIR), opens the entry, shows its
// details and prints the entry as the server keeps it afterwards.
#include <cstdio>
#include <string>
#include <vector>

#include "common/rpc/rpc_runtime.h"
#include "mapi/providers/ab_entry_id.h"
#include "mapi/providers/fax_user.h"
#include "platform/mapi/session.h"
#include "platform/mapi/sheet/config_sheet.h"
#include "platform/ui/program.h"
#include "tests/mapi/providers/demo_profile.h"
#include "tests/mapi/providers/demo_server.h"
#include "tests/mapi/providers/service_inf.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: entry_details_demo <folder>\n");
    return 2;
  }
  zttest::PrepareDemoFolder(argv[1], zttest::BookServiceInf());
  if (!zt::ui::InitializeWindows(argc, argv, false)) {
    std::fprintf(stderr, "no display\n");
    return 2;
  }
  zt::mapi::InstallConfigSheet();

  auto server = zttest::StartDemoServer([](zttest::HostState& h) {
    h.AddUser("ANNA", "secret");
    h.compat_highest = 12;
    zttest::Telebook& book = h.store.telebooks["PB1"];
    zttest::SetText(book.record.tebu, "PB1");
    zttest::SetText(book.record.owner_user, "ANNA");
    book.record.permissions[0] = 0x3F;
    ts_o_tebul& e = book.entries["AD1"];
    zttest::SetText(e.tebu, "PB1");
    zttest::SetText(e.entry, "AD1");
    zttest::SetText(e.name, "Miller");
    zttest::SetText(e.number, "0301234");
    e.net_type = 1;
  });
  if (!server) return 2;

  HRESULT hr = S_OK;
  LPMAPISESSION session = zttest::LogOnDemo("ANNA", "secret", &hr);
  if (SUCCEEDED(hr)) hr = zttest::ShowDetailsOf(session, TBOOK_ENTRY, "AD1", "PB1", "Miller");
  const ts_o_tebul stored = server->ReadHost<ts_o_tebul>(
      "127.0.0.1", [](zttest::HostState& h) { return h.store.telebooks["PB1"].entries["AD1"]; });
  std::printf("result %08lx name %s number %s net %d internal %d\n", static_cast<unsigned long>(static_cast<ULONG>(hr)),
              stored.name, stored.number, stored.net_type, stored.flag ? 1 : 0);
  zttest::LogOffDemo(session);
  server.reset();
  RpcCleanup();
  return 0;
}
