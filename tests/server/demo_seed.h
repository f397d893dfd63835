// The demo installation zt-testserver serves with --demo: the first host is
// the master, every host a user server with a few users, the first two
// device servers with lines, the first a printer server with printers,
// groups with members across the hosts, inbound routes to groups and users,
// and a least-cost routing table with two zones.
#ifndef ZT_TESTS_SERVER_DEMO_SEED_H
#define ZT_TESTS_SERVER_DEMO_SEED_H

#include <string>
#include <vector>

#include "tests/server/test_server.h"

namespace zttest {

// The administrator password of the demo installation.
inline constexpr const char* kDemoAdminPassword = "demo";

void SeedDemoInstallation(TestServer& server, const std::vector<std::string>& hosts);

}  // namespace zttest

#endif
