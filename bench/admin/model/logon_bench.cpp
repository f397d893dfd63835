// LogOn of a root against its fewest round trips, made back to back by a
// bare client: the master's client (its port asked of the portmapper, one
// connection), the password check and the compatibility range. Batches in
// interleaved pairs, the order swapped every round; the median ratio is
// printed with its spread.
#include <cstdio>
#include <cstring>
#include <string>

#include "admin/model/stubs/vovor_stubs.h"
#include "bench/admin/model/model_setup.h"
#include "bench/paired_runs.h"
#include "common/rpc/rpc_client.h"
#include "common/rpc/rpc_program.h"
#include "common/stubs/program_numbers.h"

namespace {

constexpr int kLogOnsPerBatch = 40;
constexpr int kRounds = 15;

bool FewestRoundTrips() {
  RpcClient* master = RpcClntCreate("127.0.0.1", RpcProgramNumber(VOVOR_PROGRAM), 1, "tcp");
  if (!master) return false;
  a_zeitstring_o password{};
  std::strncpy(password, zttest::kDemoAdminPassword, sizeof password - 1);
  int32_t* answer = o_check_admpw_1(&password, master);
  a_get_compat_o* compat = answer && *answer == 0 ? o_get_compat_1(nullptr, master) : nullptr;
  RpcClntDestroy(master);
  return compat != nullptr;
}

void Batch(bool ours, IAdministrator* root, int* failures) {
  for (int i = 0; i < kLogOnsPerBatch; ++i) *failures += ours ? root->LogOn() != S_OK : !FewestRoundTrips();
}

}  // namespace

int main() {
  zt::bench::ModelSetup setup;
  if (!setup.Ready()) return 2;
  auto server = zt::bench::StartDemoMaster();
  if (!server) return 2;
  zt::com::ComPtr<IAdministrator> root = zt::bench::NewRoot(true);
  if (!root) {
    std::fprintf(stderr, "no logon\n");
    return 2;
  }
  int failures = 0;
  Batch(true, root.Get(), &failures);  // warms both up
  Batch(false, root.Get(), &failures);
  const zt::bench::Pairs pairs = zt::bench::TimePairs(
      kRounds, [&] { Batch(true, root.Get(), &failures); }, [&] { Batch(false, root.Get(), &failures); });
  root.Reset();
  std::printf("LogOn against the fewest round trips, %d rounds of %d each, pairs interleaved\n", kRounds,
              kLogOnsPerBatch);
  std::printf("LogOn %.0f us, fewest round trips %.0f us (medians)\n", pairs.a.median / kLogOnsPerBatch * 1e6,
              pairs.b.median / kLogOnsPerBatch * 1e6);
  std::printf("LogOn / fewest: %.2fx (spread %.2f-%.2f)\n", pairs.ratio.median, pairs.ratio.low, pairs.ratio.high);
  return failures == 0 ? 0 : 1;
}
