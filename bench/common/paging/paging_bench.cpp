// Fetching 10,000 received documents and 10,000 telebook entries from the
// test server over TCP and over UDP: the calls each fetch makes against the
// fewest its block size allows, and the time per call against its peer
// measured in the same run on the same kind of client, a null-procedure
// round trip plus the XDR work of one block's reply (encoded as the server
// does, decoded as the client does). Prints the ratios.
#include <benchmark/benchmark.h>
#include <rpc/rpc.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/paging/list_paging.h"
#include "common/rpc/rpc_client.h"
#include "common/rpc/rpc_program.h"
#include "common/rpc/rpc_runtime.h"
#include "common/stubs/program_numbers.h"
#include "common/xdr/xdr_conventions.h"
#include "tests/server/test_server.h"

namespace {

constexpr const char* kHost = "127.0.0.1";
constexpr const char* kUser = "ANNA";
constexpr const char* kBook = "BOOK";
constexpr int32_t kLogin = 7;
constexpr int kItems = 10000;

template <std::size_t N>
void Set(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), text.size() < N ? text.size() : N - 1);
}

// One server for the whole run, seeded with both lists.
struct Server {
  std::unique_ptr<zttest::TestServer> server;
  Server() {
    zttest::UseProcessOffset();
    RpcInit();
    std::string error;
    server = zttest::TestServer::Start(zttest::ServerOptions{{kHost}, zttest::ProcessOffset()}, &error);
    if (!server) {
      std::fprintf(stderr, "test server: %s\n", error.c_str());
      std::exit(1);
    }
    server->WithHost(kHost, [](zttest::HostState& h) {
      h.AddUser(kUser, "pw");
      h.logins[kLogin] = kUser;
      zttest::UserDocuments& owner = h.store.Owner(kUser);
      for (int32_t faxid = 1; faxid <= kItems; ++faxid) {
        zttest::StoredDocument& d = owner.documents[faxid];
        d.pot = zttest::kPotReceived;
        d.received.faxid = faxid;
        Set(d.received.user, kUser);
        Set(d.received.comment, "Rechnung " + std::to_string(faxid));
        Set(d.received.sender, "+49 89 " + std::to_string(1000000 + faxid));
      }
      zttest::Telebook& book = h.store.telebooks[kBook];
      Set(book.record.tebu, kBook);
      Set(book.record.owner_user, kUser);
      book.record.permissions[0] = 0x3f;
      for (int i = 0; i < kItems; ++i) {
        const std::string id = "E" + std::to_string(100000 + i);
        ts_o_tebul& entry = book.entries[id];
        Set(entry.tebu, kBook);
        Set(entry.entry, id);
        Set(entry.name, "Kunde " + std::to_string(i));
        Set(entry.number, "+49 89 " + std::to_string(2000000 + i));
      }
    });
  }
  ~Server() {
    server.reset();
    RpcCleanup();
  }
  int Calls(uint32_t procedure) {
    return server->ReadHost<int>(kHost, [&](zttest::HostState& h) { return h.CallCount("alpha", procedure); });
  }
};

Server& Shared() {
  static Server server;
  return server;
}

struct ClientDeleter {
  void operator()(RpcClient* client) const { RpcClntDestroy(client); }
};
using ClientPtr = std::unique_ptr<RpcClient, ClientDeleter>;

ClientPtr Connect(const char* transport) {
  Shared();
  return ClientPtr(RpcClntCreate(kHost, RpcProgramNumber(ALPHA_PROGRAM), SERVER_PROGRAM_VERSION, transport));
}

void BM_NullCall(benchmark::State& state, const char* transport) {
  ClientPtr client = Connect(transport);
  if (!client) return state.SkipWithError("no client");
  for (auto _ : state) {
    if (RpcClntCall(client.get(), NULLPROC, ztxdr::Proc(xdr_void), nullptr, ztxdr::Proc(xdr_void), nullptr,
                    timeval{25, 0}) != RPC_SUCCESS) {
      return state.SkipWithError("null call failed");
    }
  }
}

// Encodes a reply of one full block as the server would and decodes it as
// the client would.
template <typename Result, typename Node, typename Item>
void BlockPayload(benchmark::State& state, const char* transport, bool_t (*result_routine)(XDR*, Result*),
                  bool_t (*item_routine)(XDR*, Item*), void (*fill)(Node&, int)) {
  ClientPtr client = Connect(transport);
  if (!client) return state.SkipWithError("no client");
  ForgetListBlockSizes();
  int32_t per_block = INT32_MAX;
  ItemsPerBlock(client.get(), item_routine, &per_block);
  std::vector<Node> nodes(per_block);
  for (int i = 0; i < per_block; ++i) {
    fill(nodes[i], i);
    nodes[i].next = i + 1 < per_block ? &nodes[i + 1] : nullptr;
  }
  Result block{per_block, nodes.data()};
  std::vector<char> buffer(65536);
  for (auto _ : state) {
    XDR x;
    xdrmem_create(&x, buffer.data(), static_cast<u_int>(buffer.size()), XDR_ENCODE);
    if (!result_routine(&x, &block)) return state.SkipWithError("encode");
    xdr_destroy(&x);
    Result decoded{};
    xdrmem_create(&x, buffer.data(), static_cast<u_int>(buffer.size()), XDR_DECODE);
    if (!result_routine(&x, &decoded)) return state.SkipWithError("decode");
    xdr_destroy(&x);
    xdr_free(ztxdr::Proc(result_routine), &decoded);
  }
  state.counters["items"] = per_block;
}

void FillReceived(a_e_node& node, int i) {
  a_e_rec& rec = node.rec;
  rec.faxid = i + 1;
  Set(rec.user, kUser);
  Set(rec.comment, "Rechnung " + std::to_string(i + 1));
  Set(rec.sender, "+49 89 " + std::to_string(1000000 + i));
}

void FillEntry(o_tebul_node& node, int i) {
  o_tebul& rec = node.entry;
  Set(rec.tebu, kBook);
  Set(rec.entry, "E" + std::to_string(100000 + i));
  Set(rec.name, "Kunde " + std::to_string(i));
  Set(rec.number, "+49 89 " + std::to_string(2000000 + i));
}

void BM_JournalPayload(benchmark::State& state, const char* transport) {
  BlockPayload(state, transport, xdr_a_get_e_o, xdr_a_e_rec, FillReceived);
}

void BM_EntryPayload(benchmark::State& state, const char* transport) {
  BlockPayload(state, transport, xdr_o_get_tebul_ll_o, xdr_o_tebul, FillEntry);
}

// Runs a whole-list fetch per iteration and counts the block calls it made
// against the fewest possible: full blocks plus the short one that ends it.
template <typename Fetch>
void FetchAll(benchmark::State& state, const char* transport, uint32_t procedure, long item_bytes, Fetch fetch) {
  ClientPtr client = Connect(transport);
  if (!client) return state.SkipWithError("no client");
  ForgetListBlockSizes();
  const long block_bytes = std::string(transport) == "udp" ? kUdpBlockBytes : kTcpBlockBytes;
  const long per_block = (block_bytes - kReplyOverheadBytes) / item_bytes;
  const int before = Shared().Calls(procedure);
  int64_t fetches = 0;
  for (auto _ : state) {
    if (!fetch(client.get())) return state.SkipWithError("fetch failed");
    ++fetches;
  }
  const double calls = static_cast<double>(Shared().Calls(procedure) - before) / static_cast<double>(fetches);
  state.counters["calls"] = calls;
  state.counters["fewest"] = static_cast<double>(kItems / per_block + (kItems % per_block != 0 ? 1 : 0));
  state.counters["items_per_call"] = per_block;
}

void BM_FetchJournal(benchmark::State& state, const char* transport) {
  FetchAll(state, transport, 85, MeasureItemBytes(xdr_a_e_rec), [](RpcClient* client) {
    a_get_e_i request{kLogin, 0};
    a_get_e_o* all = a_get_eb_all(&request, client);
    if (all == nullptr || all->count != kItems) return false;
    xdr_free(ztxdr::Proc(xdr_a_get_e_o), all);
    return true;
  });
}

void BM_FetchEntries(benchmark::State& state, const char* transport) {
  FetchAll(state, transport, 83, MeasureItemBytes(xdr_o_tebul), [](RpcClient* client) {
    a_get_tebul_ll_i request{};
    Set(request.host, kHost);
    Set(request.user, kUser);
    Set(request.tebu, kBook);
    request.count = INT32_MAX;
    o_get_tebul_ll_o* all = a_get_tebul_ll_blocks(&request, client);
    if (all == nullptr || all->count != kItems) return false;
    xdr_free(ztxdr::Proc(xdr_o_get_tebul_ll_o), all);
    return true;
  });
}

BENCHMARK_CAPTURE(BM_NullCall, tcp, "tcp")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NullCall, udp, "udp")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_JournalPayload, tcp, "tcp")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_JournalPayload, udp, "udp")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_EntryPayload, tcp, "tcp")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_EntryPayload, udp, "udp")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FetchJournal, tcp, "tcp")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FetchJournal, udp, "udp")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FetchEntries, tcp, "tcp")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FetchEntries, udp, "udp")->Unit(benchmark::kMillisecond);

// Keeps each run's time per iteration (in microseconds) and counters to
// print the figures per call and their ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.iterations == 0 || run.error_occurred) continue;
      Figures& f = runs_[run.benchmark_name()];
      f.micros = run.GetAdjustedRealTime() * (run.time_unit == benchmark::kMillisecond ? 1000.0 : 1.0);
      for (const auto& [name, counter] : run.counters) f.counters[name] = counter.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintPerCall(const char* fetch, const char* payload, const char* transport) const {
    const std::string suffix = std::string("/") + transport;
    const auto f = runs_.find(fetch + suffix);
    const auto p = runs_.find(payload + suffix);
    const auto n = runs_.find("BM_NullCall" + suffix);
    if (f == runs_.end() || p == runs_.end() || n == runs_.end()) return;
    const double calls = f->second.counters.at("calls");
    const double per_call = f->second.micros / calls;
    const double peer = n->second.micros + p->second.micros;
    std::printf("%s over %s: %.0f calls (fewest %.0f), %.1f us per call; peer %.1f us (null %.1f + payload %.1f); "
                "ratio %.2f (target at most 1.20)\n",
                fetch, transport, calls, f->second.counters.at("fewest"), per_call, peer, n->second.micros,
                p->second.micros, per_call / peer);
  }

 private:
  struct Figures {
    double micros = 0;
    std::map<std::string, double> counters;
  };
  std::map<std::string, Figures> runs_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const char* transport : {"tcp", "udp"}) {
    reporter.PrintPerCall("BM_FetchJournal", "BM_JournalPayload", transport);
    reporter.PrintPerCall("BM_FetchEntries", "BM_EntryPayload", transport);
  }
  benchmark::Shutdown();
  return 0;
}
