// The master's inbound routes seeded and read back whole, in the widest
// record, as the object model's route tests do.
#ifndef ZT_TESTS_ADMIN_GUI_ROUTING_ROUTE_SEEDS_H
#define ZT_TESTS_ADMIN_GUI_ROUTING_ROUTE_SEEDS_H

#include <cstdint>
#include <string>

#include "tests/server/server_fixture.h"

namespace zt::admin::gui::testing {

// The master's procedures that store a route: the old record (below
// database version 5) and the versioned one.
inline constexpr std::uint32_t kPutOldRoute = 38;
inline constexpr std::uint32_t kPutVersionedRoute = 91;

// What a route holds on the master.
struct RouteSeed {
  std::string name = {};
  std::string comment = {};
  std::string extension = {};
  std::string tsi = {};
  std::string user_host = {};
  std::string user = {};
  std::string group = {};
  std::string poll_server = {};
  int poll_document = 0;
};

// The master's routes, seeded and read back whole.
struct RouteSeeds : zttest::ServerTest {
  static void SeedRoute(const RouteSeed& seed) {
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) {
      ts_a_route_v1 r{};
      zttest::SetText(r.route_name, seed.name);
      zttest::SetText(r.comment, seed.comment);
      zttest::SetText(r.extension, seed.extension);
      zttest::SetText(r.tsi, seed.tsi);
      zttest::SetText(r.user_host, seed.user_host);
      zttest::SetText(r.user_name, seed.user);
      zttest::SetText(r.group_name, seed.group);
      zttest::SetText(r.poll_server, seed.poll_server);
      r.poll_document = seed.poll_document;
      h.admin.master.routes[seed.name] = r;
    });
  }
  // The route as the master holds it; the name "<none>" when it has none.
  static RouteSeed StoredRoute(const std::string& name) {
    return server().ReadHost<RouteSeed>(zttest::kHost, [&](zttest::HostState& h) {
      auto it = h.admin.master.routes.find(name);
      if (it == h.admin.master.routes.end()) return RouteSeed{"<none>"};
      const ts_a_route_v1& r = it->second;
      return RouteSeed{zttest::Text(r.route_name), zttest::Text(r.comment),     zttest::Text(r.extension),
                       zttest::Text(r.tsi),        zttest::Text(r.user_host),   zttest::Text(r.user_name),
                       zttest::Text(r.group_name), zttest::Text(r.poll_server), r.poll_document};
    });
  }
  static void RemoveRoute(const std::string& name) {
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) { h.admin.master.routes.erase(name); });
  }
};

// A route's fields in one text, to compare whole routes.
inline std::string RouteText(const RouteSeed& r) {
  return r.name + "|" + r.comment + "|" + r.extension + "|" + r.tsi + "|" + r.user_host + "|" + r.user + "|" +
         r.group + "|" + r.poll_server + "|" + std::to_string(r.poll_document);
}

}  // namespace zt::admin::gui::testing

#endif
