// The servers tests' fixture: a logged-on root, its Servers collection and
// the master's role tables, the administrator user's values and the ordered
// call log of each host of the test server.
#ifndef ZT_TESTS_ADMIN_MODEL_SERVERS_SERVERS_FIXTURE_H
#define ZT_TESTS_ADMIN_MODEL_SERVERS_SERVERS_FIXTURE_H

#include <string>
#include <vector>

#include "admin/model/interfaces/device_interfaces.h"
#include "admin/model/interfaces/server_interfaces.h"
#include "tests/admin/model/model_fixture.h"

namespace zt::admin::testing {

inline constexpr const char* kMustAdd = "You must use the Servers.Add method\r\nbefore you can use this property";

// The roles a host has on the master.
struct Roles {
  bool user = false;
  bool device = false;
  bool printer = false;
  bool operator==(const Roles&) const = default;
};

class ServersTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    root_ = LoggedOnRoot();
    ASSERT_TRUE(root_);
    ASSERT_EQ(root_->get_Servers(servers_.Put()), S_OK) << TakeError().description;
  }

  // Role records on the master (at kHost), seeded directly.
  static void SeedRoles(const std::string& host, Roles roles, const std::string& comment = "",
                        const std::string& net_type = "rpc") {
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) {
      if (roles.user) {
        ts_o_alpha r{};
        zttest::SetText(r.host, host);
        zttest::SetText(r.net_type, net_type);
        zttest::SetText(r.comment, comment);
        h.admin.master.user_servers[host] = r;
      }
      if (roles.device) {
        ts_o_theta r{};
        zttest::SetText(r.host, host);
        h.admin.master.device_servers[host] = r;
      }
      if (roles.printer) {
        ts_o_pi r{};
        zttest::SetText(r.host, host);
        h.admin.master.printer_servers[host] = r;
      }
    });
  }
  static Roles StoredRoles(const std::string& host) {
    return server().ReadHost<Roles>(zttest::kHost, [&](zttest::HostState& h) {
      return Roles{h.admin.master.user_servers.count(host) > 0, h.admin.master.device_servers.count(host) > 0,
                   h.admin.master.printer_servers.count(host) > 0};
    });
  }
  static ts_o_alpha StoredUserServer(const std::string& host) {
    return server().ReadHost<ts_o_alpha>(zttest::kHost, [&](zttest::HostState& h) {
      auto it = h.admin.master.user_servers.find(host);
      return it == h.admin.master.user_servers.end() ? ts_o_alpha{} : it->second;
    });
  }

  // The administrator user's values on a host's user server.
  static void SetValue(const std::string& host, const std::string& name, const std::string& value) {
    server().WithHost(host, [&](zttest::HostState& h) { h.user_config["FAXADM"][name] = value; });
  }
  static std::string Value(const std::string& host, const std::string& name) {
    return server().ReadHost<std::string>(host, [&](zttest::HostState& h) {
      const auto& values = h.user_config["FAXADM"];
      auto it = values.find(name);
      return it == values.end() ? std::string("<missing>") : it->second;
    });
  }

  // What a host's programs were asked to change, in order.
  static std::vector<std::string> Log(const std::string& host) {
    return server().ReadHost<std::vector<std::string>>(host, [](zttest::HostState& h) { return h.admin.log; });
  }
  // The lines of a host's log that begin with prefix ("lambda", "vovor").
  static std::vector<std::string> Log(const std::string& host, const std::string& prefix) {
    std::vector<std::string> lines;
    for (const std::string& line : Log(host))
      if (line.rfind(prefix + " ", 0) == 0) lines.push_back(line);
    return lines;
  }

  ComPtr<IServer> Item(const std::string& host) {
    ComPtr<IServer> item;
    EXPECT_EQ(servers_->get_Item(Bstr(host), item.Put()), S_OK) << TakeError().description;
    return item;
  }
  static std::string HostOf(IServer* item) {
    Bstr name;
    EXPECT_EQ(item->get_HostName(name.Out()), S_OK);
    return name.Text();
  }
  static Roles RolesOf(IServer* item) {
    LONG user = -1, device = -1, printer = -1;
    EXPECT_EQ(item->get_IsUserServer(&user), S_OK);
    EXPECT_EQ(item->get_IsDeviceServer(&device), S_OK);
    EXPECT_EQ(item->get_IsPrinterServer(&printer), S_OK);
    return Roles{user == TRUE, device == TRUE, printer == TRUE};
  }
  static LONG Flag(IServer* item, HRESULT (IServer::*get)(LONG*)) {
    LONG value = -1;
    EXPECT_EQ((item->*get)(&value), S_OK) << TakeError().description;
    return value;
  }

  // A new view standing at its first server: a walk over the servers has
  // begun.
  ComPtr<IServersView> BeginWalk(ComPtr<IServer>* first) {
    ComPtr<IServersView> view;
    EXPECT_EQ(servers_->get_CreateView(view.Put()), S_OK) << TakeError().description;
    if (view) {
      EXPECT_EQ(view->get_GetFirst(first->Put()), S_OK);
    }
    return view;
  }

  // The hosts of a new view, in its order.
  std::vector<ComPtr<IServer>> ViewItems() {
    ComPtr<IServersView> view;
    EXPECT_EQ(servers_->get_CreateView(view.Put()), S_OK) << TakeError().description;
    std::vector<ComPtr<IServer>> items;
    if (!view) return items;
    ComPtr<IServer> item;
    EXPECT_EQ(view->get_GetFirst(item.Put()), S_OK);
    while (item) {
      items.push_back(item);
      EXPECT_EQ(view->get_GetNext(item.Put()), S_OK);
    }
    return items;
  }

  ComPtr<IAdministrator> root_;
  ComPtr<IServers> servers_;
};

}  // namespace zt::admin::testing

#endif
