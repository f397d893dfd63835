// config_sheet_demo: the test pages as the connector shows them, label keys
// replaced by a catalog's texts, in the support objects' property sheet on
// the display the environment names; for people to look at. It prints the
// sheet's result and the values the store then holds.
#include <cstdio>
#include <fstream>
#include <string>

#include "common/catalog/lang.h"
#include "mapi/providers/display_tables.h"
#include "mapi/providers/prop_store.h"
#include "platform/base/dynamic_library.h"
#include "platform/mapi/sheet/config_sheet.h"
#include "platform/ui/program.h"
#include "tests/platform/mapi/display/test_pages.h"

namespace {

constexpr const char* kCatalog =
    "LabelTitle: Verbindung zum Faxserver\n"
    "PageLogin: Anmeldung\n"
    "PageDebug: Fehlersuche\n"
    "LoginStatic1: Server:\n"
    "LoginStatic2: Benutzer:\n"
    "LoginPrinter: Drucker:\n"
    "IncomingCopy: Empfangene Dokumente abholen\n"
    "LoginOnline: Online...\n"
    "DebugStatic1: Protokoll:\n";

void SetString(CMyPropData* store, ULONG tag, const char* text) {
  SPropValue v{};
  v.ulPropTag = tag;
  v.Value.lpszA = const_cast<char*>(text);
  HrSetOneProp(store, &v);
}

}  // namespace

int main(int argc, char** argv) {
  if (!zt::ui::InitializeWindows(argc, argv, false)) {
    std::fprintf(stderr, "no display\n");
    return 2;
  }
  const std::string catalog = "/tmp/config_sheet_demo.apd";
  std::ofstream(catalog) << kCatalog;
  LangLoad(catalog.c_str());
  void* module = DynamicLibraryOpen(ZT_DISPLAY_PAGES);
  if (!module) {
    std::fprintf(stderr, "%s\n", DynamicLibraryError().c_str());
    return 2;
  }
  CMyPropData* store = nullptr;
  if (FAILED(CreateMyPropData(&store))) return 2;
  store->AddRef();
  SetString(store, zttest::kServerTag, "127.0.0.1");
  SetString(store, zttest::kUserTag, "ANNA");
  zttest::TestPages pages;
  LPMAPITABLE table = nullptr;
  if (FAILED(MyBuildDisplayTable(module, 2, pages.pages, 0, &table, nullptr))) return 2;
  const HRESULT hr = zt::mapi::ShowConfigSheet(0, 0, const_cast<char*>("Fax Server Properties"), table, store,
                                               argc > 1 ? static_cast<ULONG>(std::atoi(argv[1])) : 0);
  LPSPropValue server = nullptr, user = nullptr;
  HrGetOneProp(store, zttest::kServerTag, &server);
  HrGetOneProp(store, zttest::kUserTag, &user);
  std::printf("result %08lx server %s user %s\n", static_cast<unsigned long>(static_cast<ULONG>(hr)),
              server ? server->Value.lpszA : "-", user ? user->Value.lpszA : "-");
  MAPIFreeBuffer(server);
  MAPIFreeBuffer(user);
  table->Release();
  store->Release();
  return 0;
}
