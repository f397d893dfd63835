/*
 * Fills the master's tables in the first host's state, then adds each user's account to the state
 * of the host the master lists for that user. Both steps work out host and name from the user's
 * number, so the two formulas must stay equal. The server must have been started with the
 * addresses SizedHosts returns, because WithHost aborts the process on an unknown one.
 */
#include "tests/server/sized_seed.h"

#include <cstdio>

#include "tests/server/demo_seed.h"
#include "tests/server/program_table.h"

namespace zttest {
namespace {

// A name with a running number that fits the 11-character keys.
std::string Numbered(const char* prefix, int n) {
  // Leading zeros keep the order of names equal to the order of numbers up to 99999; user 7
  // becomes user00007, nine characters.
  char digits[16];
  std::snprintf(digits, sizeof digits, "%05d", n);
  return prefix + std::string(digits);
}

void SeedMaster(MasterStore& m, const std::vector<std::string>& hosts, const InstallationSize& size) {
  std::vector<std::string> device_hosts, printer_hosts;
  for (size_t i = 0; i < hosts.size(); ++i) {
    const std::string& host = hosts[i];
    ts_o_alpha user_server{};
    SetText(user_server.host, host);
    SetText(user_server.net_type, "rpc");
    SetText(user_server.comment, "Host " + std::to_string(i + 1));
    m.user_servers[host] = user_server;
    // Host 0 passes this test and the one for printer servers, so neither list is empty and the
    // modulo operations below never divide by zero.
    if (i % 2 == 0) {
      ts_o_theta device_server{};
      SetText(device_server.host, host);
      m.device_servers[host] = device_server;
      device_hosts.push_back(host);
    }
    if (i % 4 == 0) {
      ts_o_pi printer_server{};
      SetText(printer_server.host, host);
      m.printer_servers[host] = printer_server;
      printer_hosts.push_back(host);
    }
  }
  ts_o_faxg type{};
  SetText(type.type_name, "ISDN");
  type.min_lines = 1;
  type.max_lines = 30;
  m.device_types["ISDN"] = type;

  std::string primary;
  size_t next_host = 0;
  for (int d = 0; d < size.devices; ++d) {
    const std::string name = Numbered("dev", d);
    const bool second_line = d % 4 == 3;
    if (!second_line) primary = name;
    // A second line goes where its primary went and does not advance next_host. With two device
    // hosts, devices 0, 1 and 2 go to entries 0, 1 and 0; at device 3 next_host is 3, and (3 + 2 -
    // 1) % 2 gives 0 again.
    const std::string& host = device_hosts[second_line ? (next_host + device_hosts.size() - 1) % device_hosts.size()
                                                       : next_host++ % device_hosts.size()];
    ts_a_faxl_v1 device{};
    SetText(device.line_id, name);
    // Both lines of a pair carry the first one's name here: dev00003 has dev00002.
    SetText(device.box_id, primary);
    SetText(device.theta_id, host);
    SetText(device.alpha_id, host);
    SetText(device.typ_id, "ISDN");
    SetText(device.comment, "Line " + std::to_string(d));
    device.line_number = second_line ? 2 : 1;
    m.devices[name] = device;
  }
  for (int p = 0; p < size.printers; ++p) {
    const std::string name = Numbered("lp", p);
    ts_o_printer printer{};
    SetText(printer.name, name);
    SetText(printer.host, printer_hosts[static_cast<size_t>(p) % printer_hosts.size()]);
    SetText(printer.comment, "Printer " + std::to_string(p));
    m.printers[name] = printer;
  }
  for (int u = 0; u < size.users; ++u) {
    const std::string& host = hosts[static_cast<size_t>(u) % hosts.size()];
    ts_o_user_rec user{};
    SetText(user.HostName, host);
    SetText(user.UserName, Numbered("user", u));
    SetText(user.Comment, "User " + std::to_string(u));
    m.users[{host, Text(user.UserName)}] = user;
  }
}

}  // namespace

std::vector<std::string> SizedHosts(int hosts) {
  std::vector<std::string> names;
  for (int i = 1; i <= hosts; ++i) names.push_back("127.0.0." + std::to_string(i));
  return names;
}

void SeedSizedInstallation(TestServer& server, const InstallationSize& size) {
  const std::vector<std::string> hosts = SizedHosts(size.hosts);
  if (hosts.empty()) return;
  server.WithHost(hosts[0], [&](HostState& h) {
    h.admin_password = kDemoAdminPassword;
    SeedMaster(h.admin.master, hosts, size);
  });
  for (int u = 0; u < size.users; ++u)
    server.WithHost(hosts[static_cast<size_t>(u) % hosts.size()],
                    [&](HostState& h) { h.AddUser(Numbered("user", u), "pw"); });
}

}  // namespace zttest
