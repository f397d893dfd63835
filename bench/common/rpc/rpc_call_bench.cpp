// RpcClntCall over TCP against libtirpc's clnt_call on the same handle, a
// null call to the test server on loopback: batches of calls in interleaved
// pairs, the order swapped every round; the median ratio of the pairs' times
// is printed with its spread, and the time per call of each.
#include <cstdio>
#include <string>

#include "bench/paired_runs.h"
#include "common/rpc/rpc_client.h"
#include "common/rpc/rpc_program.h"
#include "common/rpc/rpc_runtime.h"
#include "common/stubs/program_numbers.h"
#include "common/xdr/xdr_conventions.h"
#include "tests/server/test_server.h"

namespace {

constexpr int kCallsPerBatch = 2000;
constexpr int kRounds = 21;
constexpr timeval kTimeout{25, 0};

void Batch(bool ours, RpcClient* client, int* failures) {
  for (int i = 0; i < kCallsPerBatch; ++i) {
    const clnt_stat status =
        ours ? RpcClntCall(client, NULLPROC, ztxdr::Proc(xdr_void), nullptr, ztxdr::Proc(xdr_void), nullptr, kTimeout)
             : clnt_call(client->clnt, NULLPROC, ztxdr::Proc(xdr_void), nullptr, ztxdr::Proc(xdr_void), nullptr,
                         kTimeout);
    *failures += status != RPC_SUCCESS;
  }
}

}  // namespace

int main() {
  zttest::UseProcessOffset();
  RpcInit();
  std::string error;
  auto server = zttest::TestServer::Start(zttest::ServerOptions{{"127.0.0.1"}, zttest::ProcessOffset()}, &error);
  if (!server) {
    std::fprintf(stderr, "the test server does not start: %s\n", error.c_str());
    return 2;
  }
  RpcClient* client = RpcClntCreate("127.0.0.1", RpcProgramNumber(ALPHA_PROGRAM), 1, "tcp");
  if (!client) {
    std::fprintf(stderr, "no client\n");
    return 2;
  }
  int failures = 0;
  Batch(true, client, &failures);  // warms both up
  Batch(false, client, &failures);
  const zt::bench::Pairs pairs = zt::bench::TimePairs(
      kRounds, [&] { Batch(true, client, &failures); }, [&] { Batch(false, client, &failures); });
  RpcClntDestroy(client);
  server.reset();
  RpcCleanup();
  std::printf("null calls over TCP on loopback, %d rounds of %d calls each, pairs interleaved\n", kRounds,
              kCallsPerBatch);
  std::printf("RpcClntCall %.2f us a call, clnt_call %.2f us a call (medians)\n",
              pairs.a.median / kCallsPerBatch * 1e6, pairs.b.median / kCallsPerBatch * 1e6);
  std::printf("RpcClntCall / clnt_call: %.3fx (spread %.3f-%.3f)\n", pairs.ratio.median, pairs.ratio.low,
              pairs.ratio.high);
  return failures == 0 ? 0 : 1;
}
