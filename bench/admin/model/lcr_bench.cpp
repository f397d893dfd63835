// The least-cost routing table's load (LCR.Create) beside the same values
// read one by one, as a load that asks each value alone: the example table
// (two zones besides the special ones) on the test server's master. Batches
// in interleaved pairs, the order swapped every round; the median ratio is
// printed with its spread, and the round trips of each.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "admin/model/interfaces/lcr_interfaces.h"
#include "admin/model/stubs/vovor_stubs.h"
#include "bench/admin/model/model_setup.h"
#include "bench/paired_runs.h"
#include "common/rpc/rpc_client.h"
#include "common/rpc/rpc_program.h"
#include "common/stubs/program_numbers.h"
#include "common/xdr/fixed_fields.h"

namespace {

constexpr int kLoadsPerBatch = 20;
constexpr int kRounds = 15;

const std::map<std::string, std::string> kTable = {
    {"DEST0", "PAGER:A0190,-3"}, {"DESTC0", "premium"}, {"ROUTEC0", "Local"},
    {"DEST1", "FAX:N0,0"},       {"DESTC1", "national"}, {"ROUTE2", "srvb"},
    {"ROUTE2A", "srvc"},         {"ROUTEC2", "Branch"},  {"DEST2", "FAX:A0049,2"},
    {"DESTC2", "Germany"},       {"RATE2a0", "12345,1800-2400"}, {"RATE2a1", "67,0000-2400"},
};

std::string ValueOf(const std::string& key) {
  const auto it = kTable.find(key);
  return it == kTable.end() ? "" : it->second;
}

// The keys a load asking each value alone reads, in its order.
std::vector<std::string> OneByOneKeys() {
  std::vector<std::string> keys;
  bool in_use[100] = {};
  for (int d = 0;; ++d) {
    keys.push_back("DEST" + std::to_string(d));
    const std::string dest = ValueOf(keys.back());
    if (dest.empty()) break;
    keys.push_back("DESTC" + std::to_string(d));
    const int zone = std::atoi(dest.substr(dest.find(',') + 1).c_str());
    if (zone >= 0 && zone < 100) in_use[zone] = true;
  }
  for (int z = 0; z < 100; ++z) {
    const std::string n = std::to_string(z);
    if (!in_use[z]) {
      keys.push_back("ROUTEC" + n);
      in_use[z] = !ValueOf(keys.back()).empty();
    }
    if (!in_use[z]) continue;
    for (const std::string& key : {"ROUTE" + n, "ROUTE" + n + "A", "ROUTEC" + n}) keys.push_back(key);
    for (int r = 0;; ++r) {
      keys.push_back("RATE" + n + "a" + std::to_string(r));
      if (ValueOf(keys.back()).empty()) break;
    }
  }
  return keys;
}

// Ours: the destinations one by one (two reads each and the empty one after
// them), then one round each for the zones' names and their routing, and
// one per rate position up to the longest list's empty one.
int OurRoundTrips() {
  int dests = 0, rates = 0;
  while (!ValueOf("DEST" + std::to_string(dests)).empty()) ++dests;
  for (int z = 0; z < 100; ++z) {
    int r = 0;
    while (!ValueOf("RATE" + std::to_string(z) + "a" + std::to_string(r)).empty()) ++r;
    rates = std::max(rates, r);
  }
  return 2 * dests + 1 + 2 + rates + 1;
}

bool ReadOneByOne(RpcClient* master, const std::vector<std::string>& keys) {
  for (const std::string& name : keys) {
    a_userid key{};
    ztxdr::SetFieldText(key, name.c_str());
    a_str81* value = o_get_config_1(&key, master);
    if (!value) return false;
    xdr_free(ztxdr::Proc(xdr_a_str81), reinterpret_cast<char*>(value));
  }
  return true;
}

}  // namespace

int main() {
  zt::bench::ModelSetup setup;
  if (!setup.Ready()) return 2;
  auto server = zt::bench::StartDemoMaster();
  if (!server) return 2;
  server->WithHost("127.0.0.1", [](zttest::HostState& h) {
    for (const auto& [key, value] : kTable) h.config[key] = value;
  });
  zt::com::ComPtr<IAdministrator> root = zt::bench::NewRoot(true);
  zt::com::ComPtr<ILCR> lcr;
  RpcClient* master = RpcClntCreate("127.0.0.1", RpcProgramNumber(VOVOR_PROGRAM), 1, "tcp");
  if (!root || root->get_LCR(lcr.Put()) != S_OK || !master) {
    std::fprintf(stderr, "no logon, table or client\n");
    return 2;
  }
  const std::vector<std::string> keys = OneByOneKeys();
  int failures = 0;
  auto ours = [&] {
    for (int i = 0; i < kLoadsPerBatch; ++i) failures += lcr->Create(root.Get()) != S_OK;
  };
  auto one_by_one = [&] {
    for (int i = 0; i < kLoadsPerBatch; ++i) failures += !ReadOneByOne(master, keys);
  };
  ours();  // warms both up
  one_by_one();
  const zt::bench::Pairs pairs = zt::bench::TimePairs(kRounds, ours, one_by_one);
  lcr.Reset();
  root.Reset();
  RpcClntDestroy(master);
  std::printf("LCR table load beside its %zu values read one by one, %d rounds of %d loads, pairs interleaved\n",
              keys.size(), kRounds, kLoadsPerBatch);
  std::printf("load %.0f us in %d round trips, one by one %.0f us in %zu (medians)\n",
              pairs.a.median / kLoadsPerBatch * 1e6, OurRoundTrips(), pairs.b.median / kLoadsPerBatch * 1e6,
              keys.size());
  std::printf("load / one by one: %.2fx (spread %.2f-%.2f)\n", pairs.ratio.median, pairs.ratio.low, pairs.ratio.high);
  return failures == 0 ? 0 : 1;
}
