// An installation of a given size for tests and benchmarks: hosts
// 127.0.0.1 to 127.0.0.N (the first is the master, administrator password
// "demo"), every host a user server, every other host from the first a
// device server and every fourth a printer server; the devices, printers and
// users are dealt out over their servers in turn. Every fourth device is the
// second line of the device before it.
#ifndef ZT_TESTS_SERVER_SIZED_SEED_H
#define ZT_TESTS_SERVER_SIZED_SEED_H

#include <string>
#include <vector>

#include "tests/server/test_server.h"

namespace zttest {

struct InstallationSize {
  int hosts = 1;
  int devices = 0;
  int printers = 0;
  int users = 0;
};

// The hosts of an installation of that size, in their order.
std::vector<std::string> SizedHosts(int hosts);

// Seeds the installation across the server's hosts (those of SizedHosts).
void SeedSizedInstallation(TestServer& server, const InstallationSize& size);

}  // namespace zttest

#endif
