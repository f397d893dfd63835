// The test server in a demo's own process, at 127.0.0.1.
#ifndef ZT_TESTS_MAPI_PROVIDERS_DEMO_SERVER_H
#define ZT_TESTS_MAPI_PROVIDERS_DEMO_SERVER_H

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "common/rpc/rpc_runtime.h"
#include "tests/server/test_server.h"

namespace zttest {

// The test server at 127.0.0.1 on this process's offset, seeded; null (and
// said on stderr) when it cannot start.
inline std::unique_ptr<TestServer> StartDemoServer(const std::function<void(HostState&)>& seed) {
  UseProcessOffset();
  RpcInit();
  std::string error;
  auto server = TestServer::Start(ServerOptions{{"127.0.0.1"}, ProcessOffset()}, &error);
  if (!server) {
    std::fprintf(stderr, "no test server: %s\n", error.c_str());
    return server;
  }
  server->WithHost("127.0.0.1", seed);
  return server;
}

}  // namespace zttest

#endif
