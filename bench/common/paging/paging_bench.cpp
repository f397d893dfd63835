// Fetching 10,000 received documents and 10,000 telebook entries from the
// test server over TCP and over UDP: the calls each fetch makes against the
// fewest its block size allows, and the time per call against its peer on
// the same client in the same iteration, a null-procedure round trip plus
// the XDR work of one block call (request and reply, each encoded by one
// side's routines and decoded by the other's). Prints the ratios, and the
// time of one bare block call beside the fetch's time per call.
#include <benchmark/benchmark.h>
#include <rpc/rpc.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/paging/list_paging.h"
#include "common/rpc/rpc_client.h"
#include "common/rpc/rpc_program.h"
#include "common/rpc/rpc_runtime.h"
#include "common/stubs/document_stubs.h"
#include "common/stubs/program_numbers.h"
#include "common/stubs/telebook_stubs.h"
#include "common/xdr/xdr_conventions.h"
#include "documents.h"
#include "telebooks.h"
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

// "<prefix><n>"; formatted rather than concatenated, which GCC 12 warns
// about falsely.
std::string Numbered(const char* prefix, long n) {
  char text[64];
  std::snprintf(text, sizeof text, "%s%ld", prefix, n);
  return text;
}

// The records as the server seeds and sends them.
void FillReceived(ts_a_e_rec& rec, int32_t faxid) {
  rec.faxid = faxid;
  Set(rec.user, kUser);
  Set(rec.comment, Numbered("Rechnung ", faxid));
  Set(rec.sender, Numbered("+49 89 ", 1000000 + faxid));
}

void FillEntry(ts_o_tebul& rec, int i) {
  Set(rec.tebu, kBook);
  Set(rec.entry, Numbered("E", 100000 + i));
  Set(rec.name, Numbered("Kunde ", i));
  Set(rec.number, Numbered("+49 89 ", 2000000 + i));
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
        Set(d.received.comment, Numbered("Rechnung ", faxid));
        Set(d.received.sender, Numbered("+49 89 ", 1000000 + faxid));
      }
      zttest::Telebook& book = h.store.telebooks[kBook];
      Set(book.record.tebu, kBook);
      Set(book.record.owner_user, kUser);
      book.record.permissions[0] = 0x3f;
      for (int i = 0; i < kItems; ++i) FillEntry(book.entries[Numbered("E", 100000 + i)], i);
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

// One null-procedure round trip; false when it failed.
bool NullCall(RpcClient* client) {
  return RpcClntCall(client, NULLPROC, ztxdr::Proc(xdr_void), nullptr, ztxdr::Proc(xdr_void), nullptr,
                     timeval{25, 0}) == RPC_SUCCESS;
}

// The XDR work of one block call: the request encoded by the client's
// routine and decoded by the server's, the reply of one full block encoded
// by the server's and decoded by the client's.
template <typename Request, typename ServerRequest, typename ServerResult, typename ServerNode, typename Result>
class BlockCoding {
 public:
  struct Routines {
    bool_t (*encode_request)(XDR*, Request*);
    bool_t (*decode_request)(XDR*, ServerRequest*);
    bool_t (*encode_reply)(XDR*, ServerResult*);
    bool_t (*decode_reply)(XDR*, Result*);
  };

  BlockCoding(Routines routines, Request request, int32_t items, void (*fill)(ServerNode&, int))
      : routines_(routines), request_(request), nodes_(items), buffer_(65536) {
    for (int32_t i = 0; i < items; ++i) {
      fill(nodes_[i], i);
      nodes_[i].next = i + 1 < items ? &nodes_[i + 1] : nullptr;
    }
    reply_.count = items;
    reply_.list = nodes_.data();
  }

  bool EncodeDecode() {
    ServerRequest request{};
    Result reply{};
    const bool ok = Code(routines_.encode_request, &request_, routines_.decode_request, &request) &&
                    Code(routines_.encode_reply, &reply_, routines_.decode_reply, &reply);
    xdr_free(ztxdr::Proc(routines_.decode_request), &request);
    xdr_free(ztxdr::Proc(routines_.decode_reply), &reply);
    return ok;
  }

 private:
  template <typename In, typename Out>
  bool Code(bool_t (*encode)(XDR*, In*), In* in, bool_t (*decode)(XDR*, Out*), Out* out) {
    XDR x;
    xdrmem_create(&x, buffer_.data(), static_cast<u_int>(buffer_.size()), XDR_ENCODE);
    const bool encoded = encode(&x, in);
    xdr_destroy(&x);
    xdrmem_create(&x, buffer_.data(), static_cast<u_int>(buffer_.size()), XDR_DECODE);
    const bool decoded = decode(&x, out);
    xdr_destroy(&x);
    return encoded && decoded;
  }

  Routines routines_;
  Request request_;
  std::vector<ServerNode> nodes_;
  std::vector<char> buffer_;
  ServerResult reply_{};
};

void FillReceivedNode(ts_a_e_node& node, int i) { FillReceived(node.rec, i + 1); }
void FillEntryNode(ts_o_tebul_node& node, int i) { FillEntry(node.entry, i); }

using Clock = std::chrono::steady_clock;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// The items per block of the client's transport.
template <typename Item>
int32_t PerBlock(RpcClient* client, bool_t (*item_routine)(XDR*, Item*)) {
  ForgetListBlockSizes();
  int32_t per_block = INT32_MAX;
  ItemsPerBlock(client, item_routine, &per_block);
  return per_block;
}

// Each iteration fetches the whole list, then makes as many null calls,
// codes as many block calls and makes as many single block calls (the stub
// alone) as the fetch made calls, so that the fetch and its peers are timed
// under the same load. The iteration's time is the fetch's; the counters
// give the calls against the fewest possible (full blocks plus the short
// one that ends the list) and the times per call.
template <typename Coding, typename Fetch, typename OneBlock>
void FetchAll(benchmark::State& state, RpcClient* client, uint32_t procedure, int32_t per_block, Coding& coding,
              Fetch fetch, OneBlock one_block) {
  double fetch_us = 0, null_us = 0, coding_us = 0, block_us = 0;
  int64_t calls = 0;
  for (auto _ : state) {
    const int before = Shared().Calls(procedure);
    const Clock::time_point t0 = Clock::now();
    if (!fetch(client)) return state.SkipWithError("fetch failed");
    const Clock::time_point t1 = Clock::now();
    const int made = Shared().Calls(procedure) - before;
    const Clock::time_point t2 = Clock::now();
    for (int i = 0; i < made; ++i) {
      if (!NullCall(client)) return state.SkipWithError("null call failed");
    }
    const Clock::time_point t3 = Clock::now();
    for (int i = 0; i < made; ++i) {
      if (!coding.EncodeDecode()) return state.SkipWithError("block coding failed");
    }
    const Clock::time_point t4 = Clock::now();
    for (int i = 0; i < made; ++i) {
      if (!one_block(client)) return state.SkipWithError("block call failed");
    }
    const Clock::time_point t5 = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    fetch_us += Micros(t1 - t0);
    null_us += Micros(t3 - t2);
    coding_us += Micros(t4 - t3);
    block_us += Micros(t5 - t4);
    calls += made;
  }
  const double n = static_cast<double>(calls);
  state.counters["calls"] = n / static_cast<double>(state.iterations());
  state.counters["fewest"] = kItems / per_block + (kItems % per_block != 0 ? 1 : 0);
  state.counters["items_per_call"] = per_block;
  state.counters["us_per_call"] = fetch_us / n;
  state.counters["null_us"] = null_us / n;
  state.counters["coding_us"] = coding_us / n;
  state.counters["block_call_us"] = block_us / n;
  state.counters["ratio"] = fetch_us / (null_us + coding_us);
}

void BM_FetchJournal(benchmark::State& state, const char* transport) {
  ClientPtr client = Connect(transport);
  if (!client) return state.SkipWithError("no client");
  const int32_t per_block = PerBlock(client.get(), xdr_a_e_rec);
  a_get_eb_i request{kLogin, 0, 1, per_block};
  BlockCoding<a_get_eb_i, ts_a_get_eb_i, ts_a_get_e_o, ts_a_e_node, a_get_e_o> coding(
      {xdr_a_get_eb_i, xdr_ts_a_get_eb_i, xdr_ts_a_get_e_o, xdr_a_get_e_o}, request, per_block, FillReceivedNode);
  FetchAll(state, client.get(), 85, per_block, coding, [](RpcClient* c) {
    a_get_e_i whole{kLogin, 0};
    a_get_e_o* all = a_get_eb_all(&whole, c);
    const bool complete = all != nullptr && all->count == kItems;
    if (all != nullptr) xdr_free(ztxdr::Proc(xdr_a_get_e_o), all);
    return complete;
  }, [per_block](RpcClient* c) {
    a_get_eb_i one{kLogin, 0, 1, per_block};
    a_get_e_o* block = a_get_eb_1(&one, c);
    if (block != nullptr) xdr_free(ztxdr::Proc(xdr_a_get_e_o), block);
    return block != nullptr;
  });
}

a_get_tebul_ll_i EntryRequest(int32_t count) {
  a_get_tebul_ll_i request{};
  Set(request.host, kHost);
  Set(request.user, kUser);
  Set(request.tebu, kBook);
  Set(request.start_entry, "E100017  !");
  request.count = count;
  return request;
}

void BM_FetchEntries(benchmark::State& state, const char* transport) {
  ClientPtr client = Connect(transport);
  if (!client) return state.SkipWithError("no client");
  const int32_t per_block = PerBlock(client.get(), xdr_o_tebul);
  BlockCoding<a_get_tebul_ll_i, ts_a_get_tebul_ll_i, ts_o_get_tebul_ll_o, ts_o_tebul_node, o_get_tebul_ll_o> coding(
      {xdr_a_get_tebul_ll_i, xdr_ts_a_get_tebul_ll_i, xdr_ts_o_get_tebul_ll_o, xdr_o_get_tebul_ll_o},
      EntryRequest(per_block), per_block, FillEntryNode);
  FetchAll(state, client.get(), 83, per_block, coding, [](RpcClient* c) {
    a_get_tebul_ll_i whole = EntryRequest(INT32_MAX);
    whole.start_entry[0] = '\0';
    o_get_tebul_ll_o* all = a_get_tebul_ll_blocks(&whole, c);
    const bool complete = all != nullptr && all->count == kItems;
    if (all != nullptr) xdr_free(ztxdr::Proc(xdr_o_get_tebul_ll_o), all);
    return complete;
  }, [per_block](RpcClient* c) {
    a_get_tebul_ll_i one = EntryRequest(per_block);
    o_get_tebul_ll_o* block = a_get_tebul_ll_1(&one, c);
    if (block != nullptr) xdr_free(ztxdr::Proc(xdr_o_get_tebul_ll_o), block);
    return block != nullptr;
  });
}

void Timed(benchmark::internal::Benchmark* b) { b->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0); }

BENCHMARK_CAPTURE(BM_FetchJournal, tcp, "tcp")->Apply(Timed);
BENCHMARK_CAPTURE(BM_FetchJournal, udp, "udp")->Apply(Timed);
BENCHMARK_CAPTURE(BM_FetchEntries, tcp, "tcp")->Apply(Timed);
BENCHMARK_CAPTURE(BM_FetchEntries, udp, "udp")->Apply(Timed);

// Prints each fetch's figures per call and its ratio to the peer.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.iterations == 0) continue;
      const auto& c = run.counters;
      std::printf("%s: %.0f calls (fewest %.0f, %.0f items each), %.1f us per call; peer %.1f us (null %.1f + "
                  "XDR of request and reply %.1f); ratio %.2f (target at most 1.20); one block call alone %.1f us, "
                  "fetch / block call %.2f\n",
                  run.benchmark_name().c_str(), c.at("calls").value, c.at("fewest").value,
                  c.at("items_per_call").value, c.at("us_per_call").value,
                  c.at("null_us").value + c.at("coding_us").value, c.at("null_us").value, c.at("coding_us").value,
                  c.at("ratio").value, c.at("block_call_us").value,
                  c.at("us_per_call").value / c.at("block_call_us").value);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
