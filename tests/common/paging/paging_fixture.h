// The server and client of the list paging tests: one user logged on under
// a known login number, one telebook, block sizes forgotten before every
// test, and helpers that seed long lists and read fetched ones back.
#ifndef ZT_TESTS_COMMON_PAGING_PAGING_FIXTURE_H
#define ZT_TESTS_COMMON_PAGING_PAGING_FIXTURE_H

#include <gtest/gtest.h>
#include <rpc/rpc.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/paging/list_paging.h"
#include "common/stubs/program_numbers.h"
#include "common/xdr/fixed_fields.h"
#include "common/xdr/xdr_conventions.h"
#include "tests/server/server_fixture.h"

namespace pagingtest {

using zttest::HostState;
using zttest::kHost;

inline constexpr const char* kUser = "ANNA";
inline constexpr int32_t kLogin = 7;
inline constexpr const char* kBook = "BOOK";

// Procedure numbers of the block procedures and the configuration read.
enum : uint32_t {
  kGetConfig = 74,
  kReceivedBlock = 85,
  kDeskBlock = 86,
  kSentBlock = 87,
  kEntryBlock = 83,
  kMemberBlock = 93,
  kUserBlock = 101,
  kTelebookBlock = 102,
  kPrinterBlock = 103,
  kGroupBlock = 104,
};

// Wire bytes of one item in a reply (the record and its presence flag).
inline constexpr long kReceivedBytes = 448;
inline constexpr long kEntryBytes = 432;

// "<prefix><n>"; formatted rather than concatenated, which GCC 12 warns
// about falsely.
inline std::string Numbered(const char* prefix, long n) {
  char text[64];
  std::snprintf(text, sizeof text, "%s%ld", prefix, n);
  return text;
}

template <std::size_t N>
void Set(char (&field)[N], const std::string& text) {
  ztxdr::SetFieldText(field, std::string_view(text));
}

// A fetched result, released with its routine at the end of the scope. It
// is the block stub's own result, so it must go before the next fetch of
// the same kind on this thread.
template <typename Result>
class Fetched {
 public:
  Fetched(Result* result, bool_t (*routine)(XDR*, Result*)) : result_(result), routine_(routine) {}
  ~Fetched() {
    if (result_ != nullptr) xdr_free(ztxdr::Proc(routine_), result_);
  }
  Fetched(const Fetched&) = delete;
  Fetched& operator=(const Fetched&) = delete;
  Result* get() const { return result_; }
  Result* operator->() const { return result_; }
  explicit operator bool() const { return result_ != nullptr; }

 private:
  Result* result_;
  bool_t (*routine_)(XDR*, Result*);
};

// The keys of a list in list order; `key` reads one node's key.
template <typename Node, typename Key>
auto KeysOf(const Node* node, Key key) {
  std::vector<decltype(key(*node))> keys;
  for (; node != nullptr; node = node->next) keys.push_back(key(*node));
  return keys;
}

// Items of `item_bytes` in a reply of `block_bytes`, and the calls a whole
// list of n items takes: its full blocks and one short (or empty) block.
inline long PerBlock(long block_bytes, long item_bytes) {
  const long n = (block_bytes - kReplyOverheadBytes) / item_bytes;
  return n < 1 ? 1 : n;
}
inline int CallsForAll(long n, long per_block) { return static_cast<int>(n / per_block + 1); }

inline std::vector<int32_t> Numbers(int32_t first, int32_t last) {
  std::vector<int32_t> numbers;
  for (int32_t n = first; n <= last; ++n) numbers.push_back(n);
  return numbers;
}

class PagingTest : public zttest::ServerTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    unsetenv("RPCTRANSPORT");
    ForgetListBlockSizes();
    server().WithHost(kHost, [](HostState& h) {
      h.AddUser(kUser, "pw");
      h.logins[kLogin] = kUser;
      zttest::Telebook& book = h.store.telebooks[kBook];
      Set(book.record.tebu, kBook);
      Set(book.record.owner_user, kUser);
      book.record.permissions[0] = 0x3f;
    });
    client_.reset(Connect(GetParam(), ALPHA_PROGRAM));
    ASSERT_NE(client_, nullptr);
  }

  void TearDown() override { ForgetListBlockSizes(); }

  bool Udp() const { return std::string(GetParam()) == "udp"; }
  long DefaultBlock() const { return Udp() ? kUdpBlockBytes : kTcpBlockBytes; }

  void SetConfig(const std::string& name, const std::string& value) {
    server().WithHost(kHost, [&](HostState& h) { h.config[name] = value; });
  }

  // The transport's block size that holds exactly `items` items.
  void SetItemsPerBlock(long items, long item_bytes) {
    SetConfig(Udp() ? "UDPBLKSIZE" : "TCPBLKSIZE", std::to_string(kReplyOverheadBytes + items * item_bytes));
  }

  // Documents of the user in one pot under the given numbers.
  void SeedDocuments(short pot, const std::vector<int32_t>& faxids) {
    server().WithHost(kHost, [&](HostState& h) {
      zttest::UserDocuments& owner = h.store.Owner(kUser);
      for (int32_t faxid : faxids) {
        zttest::StoredDocument& d = owner.documents[faxid];
        d.pot = pot;
        d.received.faxid = d.desk.faxid = d.job.job.faxid = faxid;
        Set(d.received.user, kUser);
        Set(d.desk.user, kUser);
        Set(d.job.job.user, kUser);
        Set(d.received.comment, Numbered("doc ", faxid));
      }
    });
  }

  // Entries of the telebook under the given identifiers.
  void SeedEntries(const std::vector<std::string>& ids) {
    server().WithHost(kHost, [&](HostState& h) {
      zttest::Telebook& book = h.store.telebooks[kBook];
      for (const std::string& id : ids) {
        ts_o_tebul& entry = book.entries[id];
        Set(entry.tebu, kBook);
        Set(entry.entry, id);
        Set(entry.name, "name of " + id);
      }
    });
  }

  a_get_eb_i JournalRequest(int32_t start, int32_t count) const {
    a_get_eb_i request{};
    request.login = kLogin;
    request.start_faxid = start;
    request.count = count;
    return request;
  }

  a_get_tebul_ll_i EntryRequest(const std::string& start, int32_t count) const {
    a_get_tebul_ll_i request{};
    Set(request.host, kHost);
    Set(request.user, kUser);
    Set(request.tebu, kBook);
    Set(request.start_entry, start);
    request.count = count;
    return request;
  }

  int BlockCalls(uint32_t procedure) { return Calls("alpha", procedure); }

  zttest::ClientPtr client_;
};

// Test names end in the transport ("/tcp", "/udp").
inline std::string TransportName(const ::testing::TestParamInfo<const char*>& info) { return info.param; }

inline int32_t FaxidOf(const a_e_node& node) { return node.rec.faxid; }
inline std::string EntryOf(const o_tebul_node& node) { return node.entry.entry; }

}  // namespace pagingtest

#endif
