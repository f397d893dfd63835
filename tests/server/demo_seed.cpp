#include "tests/server/demo_seed.h"

#include <utility>

#include "tests/server/program_table.h"

namespace zttest {
namespace {

struct DemoUser {
  const char* name;
  const char* comment;
};
constexpr DemoUser kUsers[] = {
    {"anna", "Anna Berg, sales"}, {"bert", "Bert Cole, support"}, {"cora", "Cora Dahl, accounts"},
    {"dirk", "Dirk Ems, sales"},  {"ella", "Ella Fink, reception"},
};

void SeedMaster(HostState& h, const std::vector<std::string>& hosts) {
  h.admin_password = kDemoAdminPassword;
  h.config["LOGOID"] = "ZENTRA";
  MasterStore& m = h.admin.master;
  for (size_t i = 0; i < hosts.size(); ++i) {
    const std::string& host = hosts[i];
    ts_o_alpha user_server{};
    SetText(user_server.host, host);
    SetText(user_server.net_type, "rpc");
    SetText(user_server.comment, i == 0 ? "Head office" : "Branch " + std::to_string(i));
    m.user_servers[host] = user_server;
    if (i < 2) {
      ts_o_theta device_server{};
      SetText(device_server.host, host);
      m.device_servers[host] = device_server;
    }
    // Users cycle through the hosts, so each server has some.
    for (size_t u = i; u < std::size(kUsers); u += hosts.size()) {
      ts_o_user_rec user{};
      SetText(user.HostName, host);
      SetText(user.UserName, kUsers[u].name);
      SetText(user.Comment, kUsers[u].comment);
      m.users[{host, kUsers[u].name}] = user;
    }
  }
  ts_o_pi printer_server{};
  SetText(printer_server.host, hosts[0]);
  m.printer_servers[hosts[0]] = printer_server;
  for (const char* name : {"lp-office", "lp-fax"}) {
    ts_o_printer printer{};
    SetText(printer.name, name);
    SetText(printer.host, hosts[0]);
    SetText(printer.comment, std::string("Printer ") + name);
    m.printers[name] = printer;
  }

  ts_o_faxg type{};
  SetText(type.type_name, "ISDN");
  type.min_lines = 1;
  type.max_lines = 30;
  m.device_types["ISDN"] = type;
  const char* lines[] = {"fax1", "fax2", "fax3"};
  for (size_t l = 0; l < std::size(lines); ++l) {
    const std::string& host = hosts[l % (hosts.size() < 2 ? 1 : 2)];
    ts_a_faxl_v1 device{};
    SetText(device.line_id, lines[l]);
    // Each line is a device of its own: its box is itself.
    SetText(device.box_id, lines[l]);
    SetText(device.theta_id, host);
    SetText(device.alpha_id, host);
    SetText(device.typ_id, "ISDN");
    device.line_number = 1;
    m.devices[lines[l]] = device;
  }

  for (const char* name : {"sales", "support", "everyone"}) {
    ts_o_group group{};
    SetText(group.name, name);
    SetText(group.comment, std::string("The ") + name + " group");
    m.groups[name] = group;
  }
  for (const auto& [key, user] : m.users) {
    const std::string comment = Text(user.Comment);
    for (const char* group : {"sales", "support", "everyone"}) {
      if (std::string(group) != "everyone" && comment.find(group) == std::string::npos) continue;
      ts_o_groupl member{};
      SetText(member.group, group);
      SetText(member.host, key.first);
      SetText(member.user, key.second);
      m.members.push_back(member);
    }
  }
}

// Inbound routes: by extension or by the sender's station id, to a group or
// to a user.
struct DemoRoute {
  const char* name;
  const char* comment;
  const char* extension;
  const char* tsi;
  int user;  // index into kUsers, -1 for none
  const char* group;
};
constexpr DemoRoute kRoutes[] = {
    {"sales-in", "Sales line", "100", "", -1, "sales"},
    {"support", "Support desk", "200", "", -1, "support"},
    {"reception", "Front desk", "0", "", 4, ""},
    {"hq-fax", "Faxes from head office", "", "+49 30 1234567", 0, ""},
};

void SeedRoutes(MasterStore& m, const std::vector<std::string>& hosts) {
  for (const DemoRoute& route : kRoutes) {
    ts_a_route_v1 r{};
    SetText(r.route_name, route.name);
    SetText(r.comment, route.comment);
    SetText(r.extension, route.extension);
    SetText(r.tsi, route.tsi);
    if (route.user >= 0) {
      SetText(r.user_host, hosts[static_cast<size_t>(route.user) % hosts.size()]);
      SetText(r.user_name, kUsers[route.user].name);
    }
    SetText(r.group_name, route.group);
    m.routes[route.name] = r;
  }
}

// The least-cost routing table as the master keeps it, in its values: a
// local zone for national numbers and one for the neighbouring countries,
// cheap in the evenings and at weekends, besides the two special zones.
void SeedLeastCostRouting(HostState& h) {
  const std::pair<const char*, const char*> values[] = {
      {"ROUTEC0", "National"},       {"ROUTEC1", "Neighbours"},
      {"DEST0", "FAX:N0,0"},         {"DESTC0", "national numbers"},
      {"DEST1", "FAX:A0033,1"},      {"DESTC1", "France"},
      {"DEST2", "FAX:A0041,1"},      {"DESTC2", "Switzerland"},
      {"DEST3", "PAGER:A0190,-3"},   {"DESTC3", "premium services"},
      {"RATE1a0", "12345,1800-2400"}, {"RATE1a1", "67,0000-2400"},
  };
  for (const auto& [key, value] : values) h.config[key] = value;
}

}  // namespace

void SeedDemoInstallation(TestServer& server, const std::vector<std::string>& hosts) {
  if (hosts.empty()) return;
  server.WithHost(hosts[0], [&](HostState& h) {
    SeedMaster(h, hosts);
    SeedRoutes(h.admin.master, hosts);
    SeedLeastCostRouting(h);
  });
  for (size_t i = 0; i < hosts.size(); ++i) {
    server.WithHost(hosts[i], [&](HostState& h) {
      for (size_t u = i; u < std::size(kUsers); u += hosts.size()) h.AddUser(kUsers[u].name, "pw");
    });
  }
}

}  // namespace zttest
