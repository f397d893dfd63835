// The object tree's walk of the model (the servers, and of each server its
// roles, its printers and its devices, as the main window's tree asks for
// them) at four installation sizes, against a bare client that fetches the
// same lists with the fewest calls, back to back, on the same test server.
// Pairs are interleaved; the medians and the spread are printed, the time
// per node at each size, and the ratio of the largest size's time per node
// to the smallest's.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "admin/model/interfaces/administrator_interface.h"
#include "admin/model/interfaces/device_interfaces.h"
#include "admin/model/interfaces/printer_interfaces.h"
#include "admin/model/interfaces/server_interfaces.h"
#include "admin/model/stubs/vovor_stubs.h"
#include "common/rpc/rpc_client.h"
#include "common/rpc/rpc_program.h"
#include "common/rpc/rpc_runtime.h"
#include "common/stubs/program_numbers.h"
#include "platform/base/dynamic_library.h"
#include "platform/com/activation.h"
#include "platform/com/ansi.h"
#include "platform/com/com_ptr.h"
#include "tests/server/demo_seed.h"
#include "tests/server/sized_seed.h"

namespace {

using zt::com::ComPtr;
using Clock = std::chrono::steady_clock;

struct Size {
  int hosts, devices, printers, users;
};
constexpr Size kSizes[] = {{23, 100, 20, 100}, {53, 250, 50, 250}, {103, 500, 100, 500}, {203, 1000, 200, 1000}};
constexpr int kPairs = 7;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

struct Stats {
  double median, low, high;
};
Stats Of(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return {values[values.size() / 2], values.front(), values.back()};
}

std::string Text(BSTR text) {
  std::string value = zt::com::BstrToAnsi(text);
  SysFreeString(text);
  return value;
}

// The nodes of a server's printers or devices, walked through a view as the
// tree walks them; -1 when a call failed.
template <class Collection, class View, class Item>
int Members(IServer* server, HRESULT (IServer::*get)(Collection**), HRESULT (Item::*name_of)(BSTR*)) {
  ComPtr<Collection> collection;
  ComPtr<View> view;
  if (FAILED((server->*get)(collection.Put())) || FAILED(collection->get_CreateView(view.Put()))) return -1;
  int nodes = 0;
  ComPtr<Item> item;
  for (HRESULT hr = view->get_GetFirst(item.Put()); item; hr = view->get_GetNext(item.Put())) {
    BSTR name = nullptr;
    if (FAILED(hr) || FAILED((item.Get()->*name_of)(&name))) return -1;
    Text(name);
    ++nodes;
  }
  return nodes;
}

// The nodes the tree would show for the servers (the installation-wide ones
// left out); 0 when a call failed.
int WalkTree(IAdministrator* root) {
  int nodes = 0;
  ComPtr<IServers> servers;
  ComPtr<IServersView> view;
  if (FAILED(root->get_Servers(servers.Put())) || FAILED(servers->get_CreateView(view.Put()))) return 0;
  ComPtr<IServer> server;
  if (FAILED(view->get_GetFirst(server.Put()))) return 0;
  while (server) {
    BSTR host = nullptr;
    LONG user = 0, printer = 0, device = 0;
    if (FAILED(server->get_HostName(&host)) || FAILED(server->get_IsUserServer(&user)) ||
        FAILED(server->get_IsPrinterServer(&printer)) || FAILED(server->get_IsDeviceServer(&device)))
      return 0;
    Text(host);
    nodes += 3 + (user != 0) + (printer != 0) + (device != 0);  // with its processes and events
    const int printers =
        printer ? Members<IPrinters, IPrintersView, IPrinter>(server.Get(), &IServer::get_Printers,
                                                              &IPrinter::get_PrinterName)
                : 0;
    const int devices =
        device ? Members<IDevices, IDevicesView, IDevice>(server.Get(), &IServer::get_Devices,
                                                          &IDevice::get_DeviceName)
               : 0;
    if (printers < 0 || devices < 0 || FAILED(view->get_GetNext(server.Put()))) return 0;
    nodes += printers + devices;
  }
  return nodes;
}

// The same lists with the fewest calls: the three role lists, the printers,
// the device types and the devices, once each.
bool FewestCalls(RpcClient* master) {
  o_alpha_ll_o* alpha = o_get_alpha_ll_1(nullptr, master);
  o_theta_ll_o* theta = o_get_theta_ll_1(nullptr, master);
  o_get_pi_ll_o* pi = o_get_pi_ll_1(nullptr, master);
  a_get_printer_ll_o* printers = o_get_printer_ll_1(nullptr, master);
  a_get_faxg_ll_o* types = o_get_faxg_ll_1(nullptr, master);
  a_get_faxl_new_ll_i request{};
  a_get_faxl_new_ll_o* devices = o_get_faxl_new_ll_1(&request, master);
  const bool all = alpha && theta && pi && printers && types && devices;
  auto release = [](xdrproc_t routine, void* list) {
    if (list) xdr_free(routine, static_cast<char*>(list));
  };
  release(reinterpret_cast<xdrproc_t>(xdr_o_alpha_ll_o), alpha);
  release(reinterpret_cast<xdrproc_t>(xdr_o_theta_ll_o), theta);
  release(reinterpret_cast<xdrproc_t>(xdr_o_get_pi_ll_o), pi);
  release(reinterpret_cast<xdrproc_t>(xdr_a_get_printer_ll_o), printers);
  release(reinterpret_cast<xdrproc_t>(xdr_a_get_faxg_ll_o), types);
  release(reinterpret_cast<xdrproc_t>(xdr_a_get_faxl_new_ll_o), devices);
  return all;
}

ComPtr<IAdministrator> LoggedOnRoot() {
  CLSID clsid{};
  ComPtr<IAdministrator> root;
  if (CLSIDFromProgID(u"Zentra.Administrator", &clsid) != S_OK ||
      CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IAdministrator, root.PutVoid()) != S_OK)
    return {};
  BSTR host = zt::com::AnsiToBstr("127.0.0.1"), password = zt::com::AnsiToBstr(zttest::kDemoAdminPassword);
  const bool on = root->put_HostName(host) == S_OK && root->put_Password(password) == S_OK && root->LogOn() == S_OK;
  SysFreeString(host);
  SysFreeString(password);
  return on ? root : ComPtr<IAdministrator>{};
}

}  // namespace

int main() {
  char folder[] = "/tmp/zt_tree_bench_XXXXXX";
  if (!mkdtemp(folder)) return 2;
  setenv("ZT_REGISTRY_DIR", folder, 1);
  zttest::UseProcessOffset();
  RpcInit();
  void* library = DynamicLibraryOpen(ZT_ZENTRAAX_PATH);
  auto reg = library ? reinterpret_cast<DllRegisterServerFunc>(DynamicLibrarySymbol(library, "DllRegisterServer"))
                     : nullptr;
  if (!reg || reg() != S_OK) {
    std::fprintf(stderr, "the object model cannot be registered: %s\n", DynamicLibraryError().c_str());
    return 2;
  }

  std::printf("%-14s %6s %11s %11s %8s %13s %13s\n", "hosts/devices", "nodes", "walk ms", "fewest ms", "ratio",
              "ratio spread", "us per node");
  double first_per_node = 0, last_per_node = 0;
  int status = 0;
  for (const Size& size : kSizes) {
    std::string error;
    auto server = zttest::TestServer::Start(
        zttest::ServerOptions{zttest::SizedHosts(size.hosts), zttest::ProcessOffset()}, &error);
    if (!server) {
      std::fprintf(stderr, "the test server does not start: %s\n", error.c_str());
      return 2;
    }
    zttest::SeedSizedInstallation(*server, {size.hosts, size.devices, size.printers, size.users});
    ComPtr<IAdministrator> root = LoggedOnRoot();
    RpcClient* master = RpcClntCreate("127.0.0.1", RpcProgramNumber(VOVOR_PROGRAM), 1, "tcp");
    if (!root || !master) {
      std::fprintf(stderr, "no logon or no client at %d hosts\n", size.hosts);
      return 2;
    }
    int nodes = WalkTree(root.Get());  // warms both up
    FewestCalls(master);
    std::vector<double> walks, fewest, ratios;
    for (int pair = 0; pair < kPairs; ++pair) {
      auto start = Clock::now();
      if (WalkTree(root.Get()) != nodes || nodes == 0) status = 1;
      walks.push_back(Since(start));
      start = Clock::now();
      if (!FewestCalls(master)) status = 1;
      fewest.push_back(Since(start));
      ratios.push_back(walks.back() / fewest.back());
    }
    RpcClntDestroy(master);
    root.Reset();
    server.reset();
    const Stats walk = Of(walks), least = Of(fewest), ratio = Of(ratios);
    const double per_node = walk.median / nodes * 1e6;
    if (first_per_node == 0) first_per_node = per_node;
    last_per_node = per_node;
    std::printf("%6d/%-7d %6d %11.1f %11.1f %7.2fx %6.2f-%-6.2f %13.1f\n", size.hosts, size.devices, nodes,
                walk.median * 1e3, least.median * 1e3, ratio.median, ratio.low, ratio.high, per_node);
  }
  std::printf("time per node, largest over smallest: %.2fx\n", last_per_node / first_per_node);
  std::filesystem::remove_all(folder);
  return status;
}
