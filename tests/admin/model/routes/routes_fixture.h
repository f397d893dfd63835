// The routes tests' fixture: the users fixture's two user servers and users,
// a root logged on to a master of a chosen compatibility level, and the
// master's routes and route calls as the test server saw them.
#ifndef ZT_TESTS_ADMIN_MODEL_ROUTES_ROUTES_FIXTURE_H
#define ZT_TESTS_ADMIN_MODEL_ROUTES_ROUTES_FIXTURE_H

#include <string>
#include <vector>

#include "admin/model/interfaces/route_interfaces.h"
#include "tests/admin/model/users/users_fixture.h"

namespace zt::admin::testing {

class RoutesTest : public UsersTest {
 protected:
  // A new root logged on to the master answering `level` as its highest.
  void LogOnAt(int level) {
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) { h.compat_highest = level; });
    root_ = LoggedOnRoot();
    ASSERT_TRUE(root_);
    ASSERT_EQ(root_->get_Routes(routes_.Put()), S_OK) << TakeError().description;
  }

  ComPtr<IRoute> Item(const std::string& name) {
    ComPtr<IRoute> route;
    EXPECT_EQ(routes_->get_Item(Bstr(name), route.Put()), S_OK) << TakeError().description;
    return route;
  }

  static std::string Get(IRoute* route, HRESULT (IRoute::*get)(BSTR*)) {
    Bstr value;
    EXPECT_EQ((route->*get)(value.Out()), S_OK) << TakeError().description;
    return value.Text();
  }
  static LONG IsNew(IRoute* route) {
    LONG value = -1;
    EXPECT_EQ(route->get_IsNew(&value), S_OK) << TakeError().description;
    return value;
  }

  // A route on the master, in the widest layout.
  static void SeedRoute(const std::string& name, const std::string& extension = "", const std::string& tsi = "",
                        const std::string& user_host = "", const std::string& user = "",
                        const std::string& group = "") {
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) {
      ts_a_route_v1 r{};
      zttest::SetText(r.route_name, name);
      zttest::SetText(r.extension, extension);
      zttest::SetText(r.tsi, tsi);
      zttest::SetText(r.user_host, user_host);
      zttest::SetText(r.user_name, user);
      zttest::SetText(r.group_name, group);
      h.admin.master.routes[name] = r;
    });
  }
  static ts_a_route_v1 Stored(const std::string& name) {
    return server().ReadHost<ts_a_route_v1>(zttest::kHost, [&](zttest::HostState& h) {
      auto it = h.admin.master.routes.find(name);
      return it == h.admin.master.routes.end() ? ts_a_route_v1{} : it->second;
    });
  }
  static bool OnMaster(const std::string& name) {
    return server().ReadHost<bool>(zttest::kHost, [&](zttest::HostState& h) { return h.admin.master.routes.count(name) > 0; });
  }
  static std::vector<std::string> Requests() {
    return server().ReadHost<std::vector<std::string>>(zttest::kHost,
                                                       [](zttest::HostState& h) { return h.admin.master.route_requests; });
  }
  static void ClearCalls() {
    server().WithHost(zttest::kHost, [](zttest::HostState& h) {
      h.calls.clear();
      h.admin.master.route_requests.clear();
    });
  }

  ComPtr<IRoutes> routes_;
};

}  // namespace zt::admin::testing

#endif
