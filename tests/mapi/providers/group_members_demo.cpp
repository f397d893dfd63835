// group_members_demo <folder>: the details of a recipient group as a mail
// client shows them, on the display the environment names; for people to
// look at. It starts the test server in the process with two telebooks and
// a group, logs the address book on through a MAPI session (the connector's
// library from ZT_MAPI_LIBDIR), opens the group and shows its details,
// whose member button opens the address dialog; afterwards it prints the
// group's members as the server keeps them.
#include <cstdio>
#include <string>
#include <vector>

#include "common/rpc/rpc_runtime.h"
#include "mapi/providers/ab_entry_id.h"
#include "platform/mapi/session.h"
#include "platform/mapi/sheet/config_sheet.h"
#include "platform/ui/program.h"
#include "tests/mapi/providers/demo_profile.h"
#include "tests/mapi/providers/demo_server.h"
#include "tests/mapi/providers/service_inf.h"

namespace {

void AddBook(zttest::HostState& h, const char* id, const char* name,
             const std::vector<std::pair<const char*, const char*>>& entries) {
  zttest::Telebook& book = h.store.telebooks[id];
  zttest::SetText(book.record.tebu, id);
  zttest::SetText(book.record.name, name);
  zttest::SetText(book.record.owner_user, "ANNA");
  book.record.permissions[0] = 0x3F;
  int number = 100;
  for (const auto& [key, person] : entries) {
    ts_o_tebul& e = book.entries[key];
    zttest::SetText(e.tebu, id);
    zttest::SetText(e.entry, key);
    zttest::SetText(e.name, person);
    zttest::SetText(e.number, "0711 555" + std::to_string(number++));
    e.net_type = 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: group_members_demo <folder>\n");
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
    h.config["LOGOID"] = "LOGO";
    h.config["PHONEBOOKB"] = "25";
    AddBook(h, "PB1", "Customers", {{"AD1", "Miller"}, {"AD2", "Adams"}, {"AD3", "Baker"}, {"AD4", "Clark"}});
    AddBook(h, "PB2", "Suppliers", {{"AD5", "Hamilton"}, {"AD6", "Zeller"}});
    zttest::RecipientGroup& group = h.store.tgroups["PG1"];
    zttest::SetText(group.record.group, "PG1");
    zttest::SetText(group.record.name, "Sales");
    zttest::SetText(group.record.owner_user, "ANNA");
    group.record.permissions[0] = 0x3F;
    group.members = {{"PB1", "AD1"}, {"PB1", "AD2"}};
  });
  if (!server) return 2;

  HRESULT hr = S_OK;
  LPMAPISESSION session = zttest::LogOnDemo("ANNA", "secret", &hr);
  if (SUCCEEDED(hr)) hr = zttest::ShowDetailsOf(session, TGROUP_CONT, "PG1", "", "Sales");
  const auto members = server->ReadHost<std::vector<std::string>>("127.0.0.1", [](zttest::HostState& h) {
    std::vector<std::string> out;
    for (const auto& [book, entry] : h.store.tgroups["PG1"].members) out.push_back(book + ":" + entry);
    return out;
  });
  std::printf("result %08lx members", static_cast<unsigned long>(static_cast<ULONG>(hr)));
  for (const std::string& member : members) std::printf(" %s", member.c_str());
  std::printf("\n");
  zttest::LogOffDemo(session);
  server.reset();
  RpcCleanup();
  return 0;
}
