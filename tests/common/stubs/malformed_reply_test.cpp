// Replies a broken or hostile server might send to the family stubs:
// truncated lists of either layout, byte arrays longer than the reply,
// unknown versions. Each fails the call cleanly, and the client works on;
// a count that disagrees with its list is no failure: the list is what
// arrived.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "common/stubs/document_stubs.h"
#include "common/stubs/event_stubs.h"
#include "common/stubs/program_numbers.h"
#include "common/stubs/telebook_stubs.h"
#include "tests/common/stubs/stub_test_support.h"
#include "tests/common/xdr/xdr_buffer.h"
#include "tests/server/server_fixture.h"

namespace {

using stubtest::Set;
using xdrtest::Bytes;
using zttest::ClientPtr;
using zttest::Fault;

// One element is one XDR unit of four bytes, so n zeros fill 4 * n bytes of a reply.
std::vector<uint32_t> Zeros(std::size_t n) { return std::vector<uint32_t>(n, 0); }

std::vector<uint32_t> Join(std::initializer_list<std::vector<uint32_t>> parts) {
  std::vector<uint32_t> units;
  for (const auto& part : parts) units.insert(units.end(), part.begin(), part.end());
  return units;
}

// The sum is 107 units, or 428 bytes. It has to match what the codec reads for one entry, or the
// replies below would break off at another place than intended.
constexpr std::size_t kEntryUnits = 11 + 11 + 31 + 21 + 31 + 1 + 1;
// The sum is 111 units, or 444 bytes, for one received document without the flag that follows it.
constexpr std::size_t kReceivedUnits = 1 + 11 + 1 + 1 + 1 + 31 + 21 + 1 + 1 + 11 + 31;

// This and the next four predicates send a nearly empty request and return true if the stub gave
// null. The same function serves for the malformed reply and for the normal call after it.
bool EntriesFail(RpcClient* c) {
  a_get_tebul_ll_i in{};
  return a_get_tebul_ll_1(&in, c) == nullptr;
}
bool JournalFails(RpcClient* c) {
  a_get_eb_i in{};
  return a_get_eb_1(&in, c) == nullptr;
}
bool PageRangeFails(RpcClient* c) {
  a_get_pageb_i in{};
  return a_get_pageb_1(&in, c) == nullptr;
}
bool SentDocumentFails(RpcClient* c) {
  a_get_sdoc_new_i in{};
  in.version = 1;
  return a_get_sdoc_new_1(&in, c) == nullptr;
}
bool GatewayUsersFail(RpcClient* c) {
  a_get_gwuser_ll_i in{};
  return a_get_gwuser_ll_1(&in, c) == nullptr;
}

struct MalformedCase {
  const char* name;
  // Must be the number of the procedure that call_returns_null calls; otherwise the fault would
  // wait at one procedure while the call goes to another.
  uint32_t procedure;
  std::vector<uint32_t> reply;
  bool (*call_returns_null)(RpcClient*);
};

void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }

// In a next-first list all flags precede the records: 3, 1, 1, 1, 0 is the count, three nodes and
// the end, followed by 107 units where 321 are due. In a value-first list each record follows its
// own flag. The length 0xFFFFFFFF also tests the arithmetic: rounded up to a multiple of four in
// 32 bits, it would wrap to 0.
const MalformedCase kMalformed[] = {
    // Three entries announced by their flags, one sent.
    {"NextFirstListCutShort", 83, Join({{3, 1, 1, 1, 0}, Zeros(kEntryUnits)}), EntriesFail},
    // The second document's flag is set, its record never comes.
    {"ValueFirstListCutShort", 85, Join({{2, 1}, Zeros(kReceivedUnits), {1}, Zeros(5)}), JournalFails},
    {"ValueFirstListWithoutEnd", 85, Join({{1, 1}, Zeros(kReceivedUnits)}), JournalFails},
    {"ByteArrayLongerThanTheReply", 59, {1, 100, 0x7FFFFFFF, 0, 0}, PageRangeFails},
    {"ByteArrayOfFourGigabytes", 59, {1, 100, 0xFFFFFFFF}, PageRangeFails},
    {"SendRecordOfAnUnknownVersion", 137, Join({{0, 2}, Zeros(40)}), SentDocumentFails},
    {"GatewayUserOfAnUnknownVersion", 133, Join({{1, 1, 0, 7}, Zeros(130)}), GatewayUsersFail},
};

class MalformedFamilyReply : public zttest::ServerTest,
                             public ::testing::WithParamInterface<std::tuple<const char*, MalformedCase>> {};

TEST_P(MalformedFamilyReply, FailsTheCallCleanly) {
  const auto& [transport, c] = GetParam();
  ClientPtr client(Connect(transport, ALPHA_PROGRAM));
  ASSERT_NE(client, nullptr);
  // Times(1) limits the fault to one reply, so the second call below gets the server's normal
  // answer.
  server().SetFault("alpha", c.procedure, Fault::RawReply(Bytes(c.reply)).Times(1));
  EXPECT_TRUE(c.call_returns_null(client.get()));
  // The reply did arrive, so the failure has to be reported as one of decoding and not of
  // transport.
  EXPECT_EQ(RpcClntLastStatus(client.get()), RPC_CANTDECODERES);
  // The same client is used without reconnecting; over TCP, remains of the bad reply left in the
  // stream would spoil this answer.
  EXPECT_FALSE(c.call_returns_null(client.get())) << "the next call on the same client works";
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedFamilyReply,
                         ::testing::Combine(::testing::Values("tcp", "udp"), ::testing::ValuesIn(kMalformed)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

class CountAgainstList : public zttest::ServerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CountAgainstList, ListIsWhatArrivedWhateverTheCountSays) {
  ClientPtr client(Connect(GetParam(), ALPHA_PROGRAM));
  ASSERT_NE(client, nullptr);
  for (uint32_t count : {5u, 0u, 0xFFFFFFFFu}) {
    // The flags 1, 1, 0 announce two nodes and both records follow, so the list is complete under
    // each of the three counts.
    server().SetFault("alpha", 83, Fault::RawReply(Bytes(Join({{count, 1, 1, 0}, Zeros(2 * kEntryUnits)}))).Times(1));
    a_get_tebul_ll_i in{};
    o_get_tebul_ll_o* out = a_get_tebul_ll_1(&in, client.get());
    ASSERT_NE(out, nullptr) << count;
    // The count is handed on as received; 0xFFFFFFFF arrives as -1. Code that walks such a list
    // must therefore follow next until null, as the loop below does.
    EXPECT_EQ(out->count, static_cast<int32_t>(count));
    int nodes = 0;
    for (const o_tebul_node* n = out->list; n != nullptr; n = n->next) ++nodes;
    EXPECT_EQ(nodes, 2);
    xdr_free(ztxdr::Proc(xdr_o_get_tebul_ll_o), reinterpret_cast<char*>(out));
  }
}

INSTANTIATE_TEST_SUITE_P(Transports, CountAgainstList, ::testing::Values("tcp", "udp"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
