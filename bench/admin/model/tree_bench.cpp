// The object tree's walk of the model (the servers, and of each server its
// roles, its printers and its devices, as the main window's tree asks for
// them) at four installation sizes, against a bare client that fetches the
// same lists with the fewest calls, back to back, on the same test server.
// Pairs are interleaved; the medians and the spread are printed, the time
// per node at each size, and the ratio of the largest size's time per node
// to the smallest's. The test server runs on a thread of this process and
// encodes every reply as the reference codec does, a character at a time:
// the same is printed again in the walking thread's own CPU time, which
// leaves the server's share out.
#include <cstdio>
#include <string>

#include "admin/model/interfaces/administrator_interface.h"
#include "admin/model/interfaces/device_interfaces.h"
#include "admin/model/interfaces/printer_interfaces.h"
#include "admin/model/interfaces/server_interfaces.h"
#include "admin/model/stubs/vovor_stubs.h"
#include "bench/admin/model/model_setup.h"
#include "bench/paired_runs.h"
#include "common/rpc/rpc_client.h"
#include "common/rpc/rpc_program.h"
#include "common/stubs/program_numbers.h"
#include "platform/com/ansi.h"
#include "platform/com/com_ptr.h"
#include "tests/server/sized_seed.h"

namespace {

using zt::com::ComPtr;

struct Size {
  int hosts, devices, printers, users;
};
constexpr Size kSizes[] = {{23, 100, 20, 100}, {53, 250, 50, 250}, {103, 500, 100, 500}, {203, 1000, 200, 1000}};
constexpr int kPairs = 7;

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

}  // namespace

int main() {
  zt::bench::ModelSetup setup;
  if (!setup.Ready()) return 2;

  std::printf("%-14s %6s %11s %11s %8s %13s %13s %11s %11s %8s %13s\n", "hosts/devices", "nodes", "walk ms",
              "fewest ms", "ratio", "ratio spread", "us per node", "walk cpu", "fewest cpu", "ratio", "cpu us/node");
  double first_per_node = 0, last_per_node = 0, first_cpu_per_node = 0, last_cpu_per_node = 0;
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
    ComPtr<IAdministrator> root = zt::bench::NewRoot(true);
    RpcClient* master = RpcClntCreate("127.0.0.1", RpcProgramNumber(VOVOR_PROGRAM), 1, "tcp");
    if (!root || !master) {
      std::fprintf(stderr, "no logon or no client at %d hosts\n", size.hosts);
      return 2;
    }
    const int nodes = WalkTree(root.Get());  // warms both up
    FewestCalls(master);
    auto walk = [&] { status |= WalkTree(root.Get()) != nodes || nodes == 0; };
    auto fewest = [&] { status |= !FewestCalls(master); };
    const zt::bench::Pairs wall = zt::bench::TimePairs(kPairs, walk, fewest);
    const zt::bench::Pairs cpu = zt::bench::TimePairs(kPairs, walk, fewest, zt::bench::ThreadClock{});
    RpcClntDestroy(master);
    root.Reset();
    server.reset();
    const double per_node = wall.a.median / nodes * 1e6, cpu_per_node = cpu.a.median / nodes * 1e6;
    if (first_per_node == 0) first_per_node = per_node, first_cpu_per_node = cpu_per_node;
    last_per_node = per_node;
    last_cpu_per_node = cpu_per_node;
    std::printf("%6d/%-7d %6d %11.1f %11.1f %7.2fx %6.2f-%-6.2f %13.1f %11.1f %11.1f %7.2fx %13.1f\n", size.hosts,
                size.devices, nodes, wall.a.median * 1e3, wall.b.median * 1e3, wall.ratio.median, wall.ratio.low,
                wall.ratio.high, per_node, cpu.a.median * 1e3, cpu.b.median * 1e3, cpu.ratio.median, cpu_per_node);
  }
  std::printf("time per node, largest over smallest: %.2fx (walking thread's CPU: %.2fx)\n",
              last_per_node / first_per_node, last_cpu_per_node / first_cpu_per_node);
  return status;
}
