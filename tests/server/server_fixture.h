// A GoogleTest fixture for tests that talk to the test server over real RPC:
// the suite sets this process's program offset, starts the RPC runtime and
// one server at 127.0.0.1 and 127.0.0.2; every test starts from fresh host
// states without faults.
#ifndef ZT_TESTS_SERVER_SERVER_FIXTURE_H
#define ZT_TESTS_SERVER_SERVER_FIXTURE_H

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/rpc/rpc_client.h"
#include "common/rpc/rpc_program.h"
#include "common/rpc/rpc_runtime.h"
#include "tests/server/test_server.h"

namespace zttest {

inline constexpr const char* kHost = "127.0.0.1";
inline constexpr const char* kSecondHost = "127.0.0.2";
inline constexpr const char* kOfflineHost = "127.0.0.9";  // nothing listens there

class ServerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    UseProcessOffset();
    RpcInit();
    std::string error;
    server_ = TestServer::Start(ServerOptions{{kHost, kSecondHost}, ProcessOffset()}, &error).release();
    ASSERT_NE(server_, nullptr) << error;
  }

  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
    RpcCleanup();
  }

  void SetUp() override {
    ASSERT_NE(server_, nullptr);
    server_->ClearFaults();
    for (const std::string& host : server_->hosts()) {
      server_->WithHost(host, [&](HostState& h) {
        h = HostState{};
        h.address = host;
      });
    }
  }

  static TestServer& server() { return *server_; }

  // A client of the program at the host over the transport; the test fails
  // when it cannot be made.
  static RpcClient* Connect(const char* transport, u_long base, const char* host = kHost) {
    RpcClient* client = RpcClntCreate(host, RpcProgramNumber(base), 1, transport);
    EXPECT_NE(client, nullptr) << RpcCreateErrorText(transport);
    return client;
  }

  static int Calls(const std::string& program, uint32_t procedure, const char* host = kHost) {
    return server_->ReadHost<int>(host, [&](HostState& h) { return h.CallCount(program, procedure); });
  }

 private:
  static inline TestServer* server_ = nullptr;
};

// Destroys a client at the end of a scope.
struct ClientDeleter {
  void operator()(RpcClient* client) const { RpcClntDestroy(client); }
};
using ClientPtr = std::unique_ptr<RpcClient, ClientDeleter>;

}  // namespace zttest

#endif
