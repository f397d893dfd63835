// Journal fetches in blocks over real RPC: how a request is split, joined
// and ended, backwards fetches, and what a failing or stuck fetch gives.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <future>
#include <string>
#include <vector>

#include "common/paging/list_paging.h"
#include "platform/base/debug_output.h"
#include "tests/common/paging/paging_fixture.h"

namespace {

using pagingtest::Fetched;
using pagingtest::FaxidOf;
using pagingtest::KeysOf;
using pagingtest::kReceivedBlock;
using pagingtest::kReceivedBytes;
using pagingtest::Numbers;
using zttest::Fault;

class JournalPagingTest : public pagingtest::PagingTest {
 protected:
  Fetched<a_get_e_o> Received(int32_t start, int32_t count) {
    a_get_eb_i request = JournalRequest(start, count);
    a_get_e_o* result = a_get_eb_blocks(&request, client_.get());
    EXPECT_EQ(request.start_faxid, start) << "the caller's request is left as it was";
    EXPECT_EQ(request.count, count);
    return Fetched<a_get_e_o>(result, xdr_a_get_e_o);
  }

  // Whether a whole fetch from number 1 on succeeds, fetched on a thread of
  // its own. When it still runs after a few seconds the faults are cleared,
  // so the server ends its list and a broken guard fails the test at once
  // rather than at CTest's time-out.
  bool FetchAllWithinBound() {
    auto done = std::async(std::launch::async, [&] { return static_cast<bool>(Received(1, INT32_MAX)); });
    if (done.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
      ADD_FAILURE() << "the fetch was still asking for blocks";
      server().ClearFaults();
    }
    return done.get();
  }
};

struct SplitCase {
  const char* what;
  int documents;       // numbered 1..documents
  long per_block;      // block size in received documents
  int32_t start;
  int32_t count;
  int32_t first;       // the documents expected, ascending
  int32_t last;
  int calls;
};

TEST_P(JournalPagingTest, RequestIsSplitIntoBlocksAndJoinedInAscendingOrder) {
  const SplitCase cases[] = {
      {"a request that fits goes out unchanged", 40, 18, 1, 10, 1, 10, 1},
      {"blocks of three, the last one short", 100, 3, 1, 100, 1, 100, 34},
      {"the remainder is asked exactly", 100, 3, 1, 10, 1, 10, 4},
      {"a short block ends the list early", 7, 3, 1, 100, 1, 7, 3},
      {"from a later start", 100, 3, 90, 100, 90, 100, 4},
      {"backwards from the end", 100, 3, 100, -100, 1, 100, 34},
      {"backwards part-way", 100, 3, 50, -10, 41, 50, 4},
      {"backwards past the beginning", 5, 3, 5, -100, 1, 5, 2},
      {"the empty list", 0, 3, 1, INT32_MAX, 0, -1, 1},
      {"exactly one block needs one call more to see the end", 3, 3, 1, INT32_MAX, 1, 3, 2},
      {"one item per block", 4, 1, 1, INT32_MAX, 1, 4, 5},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.what);
    ForgetListBlockSizes();
    server().WithHost(pagingtest::kHost, [](zttest::HostState& h) {
      h.store.documents.clear();
      h.calls.clear();
    });
    SeedDocuments(zttest::kPotReceived, Numbers(1, c.documents));
    SetItemsPerBlock(c.per_block, kReceivedBytes);
    const auto fetched = Received(c.start, c.count);
    ASSERT_TRUE(fetched);
    EXPECT_EQ(fetched->count, c.last - c.first + 1);
    EXPECT_EQ(KeysOf(fetched->list, FaxidOf), Numbers(c.first, c.last));
    EXPECT_EQ(BlockCalls(kReceivedBlock), c.calls);
  }
}

// The figures the defaults give: 448-byte received documents, 1488-byte UDP
// and 8192-byte TCP replies.
TEST_P(JournalPagingTest, DefaultBlockSizesSplitIntoThreesOverUdp) {
  SeedDocuments(zttest::kPotReceived, Numbers(1, 100));
  {
    const auto ten = Received(1, 10);
    ASSERT_TRUE(ten);
    EXPECT_EQ(ten->count, 10);
    EXPECT_EQ(BlockCalls(kReceivedBlock), Udp() ? 4 : 1);
  }  // released before the next fetch reuses the result
  const auto all = Received(1, 100);
  ASSERT_TRUE(all);
  EXPECT_EQ(KeysOf(all->list, FaxidOf), Numbers(1, 100));
  EXPECT_EQ(BlockCalls(kReceivedBlock), Udp() ? 4 + 34 : 1 + 6);
}

TEST_P(JournalPagingTest, WholePotFunctionsFetchEachPotFromNumberOne) {
  SeedDocuments(zttest::kPotReceived, {1, 4, 7, 10, 13});
  SeedDocuments(zttest::kPotDesk, {2, 5, 8, 11});
  SeedDocuments(zttest::kPotSent, {3, 6, 9});
  SetItemsPerBlock(2, kReceivedBytes);  // 2 received, 2 sent and 4 desk documents per block
  a_get_e_i request{pagingtest::kLogin, 0};

  Fetched<a_get_e_o> received(a_get_eb_all(&request, client_.get()), xdr_a_get_e_o);
  ASSERT_TRUE(received);
  EXPECT_EQ(KeysOf(received->list, FaxidOf), (std::vector<int32_t>{1, 4, 7, 10, 13}));

  Fetched<a_get_p_o> desk(a_get_pb_all(&request, client_.get()), xdr_a_get_p_o);
  ASSERT_TRUE(desk);
  EXPECT_EQ(desk->count, 4);
  EXPECT_EQ(KeysOf(desk->list, [](const a_p_node& n) { return n.rec.faxid; }), (std::vector<int32_t>{2, 5, 8, 11}));

  Fetched<a_get_s_o> sent(a_get_sb_all(&request, client_.get()), xdr_a_get_s_o);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->count, 3);
  EXPECT_EQ(KeysOf(sent->list, [](const a_s_node& n) { return n.rec.faxid; }), (std::vector<int32_t>{3, 6, 9}));
  EXPECT_EQ(BlockCalls(kReceivedBlock), 3);
  EXPECT_EQ(BlockCalls(pagingtest::kDeskBlock), 2);
  EXPECT_EQ(BlockCalls(pagingtest::kSentBlock), 2);
}

TEST_P(JournalPagingTest, FailingLaterBlockFreesWhatCameAndIsTracedUnderTheWholeList) {
  SeedDocuments(zttest::kPotSent, Numbers(1, 30));
  SetItemsPerBlock(3, kReceivedBytes);
  server().SetFault("alpha", pagingtest::kSentBlock, Fault::SystemError().After(2));
  DebugOutputStartCapture();
  a_get_sb_i request = JournalRequest(1, INT32_MAX);
  a_get_s_o* result = a_get_sb_blocks(&request, client_.get());
  const std::string trace = DebugOutputTakeCaptured();
  DebugOutputStopCapture();
  EXPECT_EQ(result, nullptr);
  EXPECT_EQ(BlockCalls(pagingtest::kSentBlock), 3);
  EXPECT_NE(trace.find("a_get_s_1: RPC: "), std::string::npos) << trace;
  // The blocks received before are released (the leak checker watches).
}

TEST_P(JournalPagingTest, FailingFirstCallGivesNull) {
  SeedDocuments(zttest::kPotReceived, Numbers(1, 5));
  for (int32_t count : {3, INT32_MAX}) {
    server().SetFault("alpha", kReceivedBlock, Fault::SystemError());
    EXPECT_FALSE(Received(1, count)) << count;
  }
}

TEST_P(JournalPagingTest, LastDocumentNumberEndsTheFetchWithAnError) {
  SeedDocuments(zttest::kPotReceived, {INT32_MAX - 2, INT32_MAX - 1, INT32_MAX});
  SetItemsPerBlock(3, kReceivedBytes);
  DebugOutputStartCapture();
  EXPECT_FALSE(Received(1, INT32_MAX));
  const std::string trace = DebugOutputTakeCaptured();
  DebugOutputStopCapture();
  EXPECT_EQ(BlockCalls(kReceivedBlock), 1);
  EXPECT_NE(trace.find("a_get_e_1: the list key does not advance"), std::string::npos) << trace;
}

TEST_P(JournalPagingTest, FirstDocumentNumberEndsABackwardFetchWithAnError) {
  SeedDocuments(zttest::kPotReceived, {INT32_MIN, INT32_MIN + 1, INT32_MIN + 2, 5});
  SetItemsPerBlock(3, kReceivedBytes);
  EXPECT_FALSE(Received(INT32_MIN + 2, -10));
  EXPECT_EQ(BlockCalls(kReceivedBlock), 1);
}

// Encodes a block of received documents numbered from `first` on.
std::vector<uint8_t> ReceivedBlockFrom(int32_t first, int32_t count) {
  std::vector<a_e_node> nodes(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    nodes[i].rec.faxid = first + i;
    nodes[i].next = i + 1 < count ? &nodes[i + 1] : nullptr;
  }
  a_get_e_o block{count, count > 0 ? nodes.data() : nullptr};
  std::vector<uint8_t> bytes(65536);
  XDR x;
  xdrmem_create(&x, reinterpret_cast<char*>(bytes.data()), static_cast<u_int>(bytes.size()), XDR_ENCODE);
  EXPECT_TRUE(xdr_a_get_e_o(&x, &block));
  bytes.resize(xdr_getpos(&x));
  xdr_destroy(&x);
  return bytes;
}

// A server that answers every block with the same items must not keep the
// fetch asking (and the list growing) for ever.
TEST_P(JournalPagingTest, ServerThatRepeatsItsBlockEndsTheFetchWithAnError) {
  SetItemsPerBlock(3, kReceivedBytes);
  server().SetFault("alpha", kReceivedBlock, Fault::RawReply(ReceivedBlockFrom(10, 3)));

  EXPECT_FALSE(FetchAllWithinBound());
  EXPECT_EQ(BlockCalls(kReceivedBlock), 2) << "the second block does not move past the first";
}

// A server whose full blocks always move on: the fetch stops at the ceiling,
// frees what came and says why.
TEST_P(JournalPagingTest, ServerThatNeverEndsItsListIsRefusedAtTheCeiling) {
  struct Ceiling {
    Ceiling() { setenv("ZT_LISTMAX", "30", 1); }
    ~Ceiling() { unsetenv("ZT_LISTMAX"); }
  } ceiling;
  SetItemsPerBlock(3, kReceivedBytes);
  server().SetFault("alpha", kReceivedBlock, Fault::Generated([](const std::vector<uint8_t>& arg) {
    a_get_eb_i request{};
    XDR x;
    xdrmem_create(&x, reinterpret_cast<char*>(const_cast<uint8_t*>(arg.data())),
                  static_cast<u_int>(arg.size()), XDR_DECODE);
    const bool ok = xdr_a_get_eb_i(&x, &request);
    xdr_destroy(&x);
    return ok ? ReceivedBlockFrom(request.start_faxid, request.count) : std::vector<uint8_t>{};
  }));
  DebugOutputStartCapture();
  EXPECT_FALSE(FetchAllWithinBound());
  const std::string trace = DebugOutputTakeCaptured();
  DebugOutputStopCapture();
  EXPECT_EQ(BlockCalls(kReceivedBlock), 11) << "33 items are the first past 30";
  EXPECT_NE(trace.find("a_get_e_1: the list has more than 30 items, it is refused"), std::string::npos)
      << trace;
  // The blocks received are released (the leak checker watches).
}

INSTANTIATE_TEST_SUITE_P(Transports, JournalPagingTest, ::testing::Values("tcp", "udp"),
                         pagingtest::TransportName);

}  // namespace
