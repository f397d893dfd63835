// Items per block from the server's block sizes and the item sizes, and the
// journal and telebook block sizes, over real RPC.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>
#include <string>

#include "common/paging/block_size.h"
#include "common/stubs/program_numbers.h"
#include "tests/common/paging/paging_fixture.h"

namespace {

using pagingtest::kEntryBytes;
using pagingtest::kGetConfig;
using pagingtest::kReceivedBytes;
using zttest::Fault;

TEST(ItemBytes, MeasuredFromTheRecordRoutinesPlusThePresenceFlag) {
  EXPECT_EQ(MeasureItemBytes(xdr_a_e_rec), kReceivedBytes);
  EXPECT_EQ(MeasureItemBytes(xdr_o_tebul), kEntryBytes);
  // The final 4 bytes are the presence flag XDR writes before an optional node: 132 bytes of
  // record make 136.
  EXPECT_EQ(MeasureItemBytes(xdr_a_tgroup_member), 3 * 11 * 4 + 4);
}

class ItemsPerBlockTest : public pagingtest::PagingTest {
 protected:
  // ItemsPerBlock rewrites the count in place; working on the by-value parameter lets a test
  // compare the result with what it asked for.
  int32_t Ask(int32_t count, int* status = nullptr) {
    const int s = ItemsPerBlock(client_.get(), xdr_a_e_rec, &count);
    if (status != nullptr) *status = s;
    return count;
  }
};

struct CountCase {
  const char* what;
  const char* udp_block;  // configured values, null: none
  const char* tcp_block;
  int32_t requested;
  int32_t udp_expected;
  int32_t tcp_expected;
};

TEST_P(ItemsPerBlockTest, SplitsOnlyWhatDoesNotFitTheTransportsBlock) {
  // A request judged too large is replaced by the block's full capacity, not by the smaller of the
  // two, so 2 over UDP becomes 3. With 448-byte items, 3 take 1344 of the default 1488 bytes and 4
  // would need 1792; over TCP 18 take 8064 of 8192. The capacity never drops below 1, even for a
  // 100-byte block. INT32_MIN is listed because its magnitude does not fit an int32_t.
  const CountCase cases[] = {
      {"one item fits either block", nullptr, nullptr, 1, 1, 1},
      {"two received documents exceed a UDP block", nullptr, nullptr, 2, 3, 2},
      {"ten exceed the TCP estimate", nullptr, nullptr, 10, 3, 18},
      {"a hundred forwards", nullptr, nullptr, 100, 3, 18},
      {"a hundred backwards keep their sign", nullptr, nullptr, -100, -3, -18},
      {"the whole pot overflows the estimate", nullptr, nullptr, INT32_MAX, 3, 18},
      {"the most negative count", nullptr, nullptr, INT32_MIN, -3, -18},
      {"configured blocks", "2000", "4096", 100, 4, 9},
      {"an item larger than the block still comes one at a time", "100", "200", 50, 1, 1},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the size kept from the previous case would be used and the new settings never
    // read.
    ForgetListBlockSizes();
    server().WithHost(pagingtest::kHost, [&](zttest::HostState& h) {
      h.config.erase("UDPBLKSIZE");
      h.config.erase("TCPBLKSIZE");
      if (c.udp_block != nullptr) h.config["UDPBLKSIZE"] = c.udp_block;
      if (c.tcp_block != nullptr) h.config["TCPBLKSIZE"] = c.tcp_block;
    });
    int status = -1;
    EXPECT_EQ(Ask(c.requested, &status), Udp() ? c.udp_expected : c.tcp_expected);
    // Looking at udp_block alone is enough, as the cases set both blocks or neither.
    EXPECT_EQ(status, c.udp_block != nullptr ? PAGING_SIZE_READ : PAGING_SIZE_MISSING);
  }
}

TEST_P(ItemsPerBlockTest, BlockSizeIsReadOncePerTransport) {
  // Three items take 1344 bytes and five take 2240, which leaves 36 bytes for the reply overhead
  // in both blocks.
  SetConfig("UDPBLKSIZE", "1380");  // 3 received documents
  SetConfig("TCPBLKSIZE", "2276");  // 5
  EXPECT_EQ(Ask(100), Udp() ? 3 : 5);
  EXPECT_EQ(Ask(100), Udp() ? 3 : 5);
  EXPECT_EQ(BlockCalls(kGetConfig), 1);

  // A later client on the other transport gets that transport's size.
  zttest::ClientPtr other(Connect(Udp() ? "tcp" : "udp", ALPHA_PROGRAM));
  ASSERT_NE(other, nullptr);
  int32_t count = 100;
  EXPECT_EQ(ItemsPerBlock(other.get(), xdr_a_e_rec, &count), PAGING_SIZE_READ);
  EXPECT_EQ(count, Udp() ? 5 : 3);
  EXPECT_EQ(BlockCalls(kGetConfig), 2);
  // Going back to the first client uses the size kept for its transport, so the call count stays
  // at 2.
  EXPECT_EQ(Ask(100), Udp() ? 3 : 5);
  EXPECT_EQ(BlockCalls(kGetConfig), 2);
}

TEST_P(ItemsPerBlockTest, ClientsOwnTransportDecidesWhateverTheSetting) {
  // The setting names the opposite transport, so following it would swap the expected 3 and 18.
  setenv("RPCTRANSPORT", Udp() ? "tcp" : "udp", 1);
  EXPECT_EQ(Ask(100), Udp() ? 3 : 18);
  unsetenv("RPCTRANSPORT");
}

TEST_P(ItemsPerBlockTest, WithoutAClientTheSettingDecides) {
  for (const char* transport : {"udp", "UDP", "tcp", "other"}) {
    SCOPED_TRACE(transport);
    ForgetListBlockSizes();
    setenv("RPCTRANSPORT", transport, 1);
    int32_t count = 100;
    // With no client there is nothing to ask, so the status reports a failed call, yet the count
    // is still cut using the default block.
    EXPECT_EQ(ItemsPerBlock(nullptr, xdr_a_e_rec, &count), PAGING_SIZE_CALL_FAILED);
    // Only "udp", in either case, selects the UDP block; an unknown name such as "other" falls to
    // the TCP one.
    EXPECT_EQ(count, strcasecmp(transport, "udp") == 0 ? 3 : 18);
  }
  unsetenv("RPCTRANSPORT");
}

TEST_P(ItemsPerBlockTest, FailedReadUsesTheDefaultAndKeepsIt) {
  server().SetFault("alpha", kGetConfig, Fault::SystemError());
  int status = -1;
  EXPECT_EQ(Ask(100, &status), Udp() ? 3 : 18);
  EXPECT_EQ(status, PAGING_SIZE_CALL_FAILED);
  server().ClearFaults();
  // Asking the server again would now give 5 items. The answer stays at the default, and its
  // status is PAGING_SIZE_READ because a kept size is reported that way even when it came from a
  // failed read.
  SetConfig(Udp() ? "UDPBLKSIZE" : "TCPBLKSIZE", "2276");
  EXPECT_EQ(Ask(100, &status), Udp() ? 3 : 18);
  EXPECT_EQ(status, PAGING_SIZE_READ);
  EXPECT_EQ(BlockCalls(kGetConfig), 1);
}

TEST_P(ItemsPerBlockTest, ValueThatIsNoNumberGivesOneItemAndIsAskedAgain) {
  SetConfig(Udp() ? "UDPBLKSIZE" : "TCPBLKSIZE", "lots");
  // Unlike a failed call, an unusable value is not kept: both requests reach the server, and the
  // corrected value takes effect on the third. Until then the count falls to one item with its
  // sign preserved.
  EXPECT_EQ(Ask(100), 1);
  EXPECT_EQ(Ask(-100), -1);
  EXPECT_EQ(BlockCalls(kGetConfig), 2);
  SetConfig(Udp() ? "UDPBLKSIZE" : "TCPBLKSIZE", "2276");
  EXPECT_EQ(Ask(100), 5);
  EXPECT_EQ(BlockCalls(kGetConfig), 3);
}

INSTANTIATE_TEST_SUITE_P(Transports, ItemsPerBlockTest, ::testing::Values("tcp", "udp"),
                         pagingtest::TransportName);

class ListBlockSizeTest : public pagingtest::PagingTest {};

struct SizeCase {
  const char* value;  // null: the server has none
  long size;
  int status;
};

TEST_P(ListBlockSizeTest, ConfiguredSizeOrTheDefaultWithItsStatus) {
  const SizeCase cases[] = {
      {"120", 120, PAGING_SIZE_READ},     {"1", 1, PAGING_SIZE_READ},
      {"0", 50, PAGING_SIZE_TOO_SMALL},   {"-4", 50, PAGING_SIZE_TOO_SMALL},
      {"many", 50, PAGING_SIZE_TOO_SMALL}, {"", 50, PAGING_SIZE_MISSING},
      {nullptr, 50, PAGING_SIZE_MISSING},
  };
  // Pairs a setting's name with the function that reads it, so both block sizes go through the
  // same cases.
  struct Reader {
    const char* name;
    int (*read)(RpcClient*, long*);
  };
  for (const Reader reader : {Reader{"JOURNALBLK", GetJournalBlockSize}, Reader{"PHONEBOOKB", GetPhonebookBlockSize}}) {
    for (const SizeCase& c : cases) {
      SCOPED_TRACE(std::string(reader.name) + " = " + (c.value != nullptr ? c.value : "(none)"));
      ForgetListBlockSizes();
      server().WithHost(pagingtest::kHost, [&](zttest::HostState& h) {
        h.config.erase(reader.name);
        if (c.value != nullptr) h.config[reader.name] = c.value;
      });
      // Starting from -1 shows that the size is written for every status, with 50 as the fallback.
      long size = -1;
      EXPECT_EQ(reader.read(client_.get(), &size), c.status);
      EXPECT_EQ(size, c.size);
    }
  }
}

TEST_P(ListBlockSizeTest, ServerIsAskedOncePerProcessEvenOnFailure) {
  server().SetFault("alpha", kGetConfig, Fault::SystemError());
  long size = -1;
  EXPECT_EQ(GetJournalBlockSize(client_.get(), &size), PAGING_SIZE_CALL_FAILED);
  EXPECT_EQ(size, 50);
  EXPECT_EQ(GetPhonebookBlockSize(client_.get(), &size), PAGING_SIZE_CALL_FAILED);
  server().ClearFaults();
  SetConfig("JOURNALBLK", "120");
  SetConfig("PHONEBOOKB", "80");
  // The new values 120 and 80 must not show up: the 50 kept from the failed calls is returned, now
  // with the status PAGING_SIZE_READ.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(GetJournalBlockSize(client_.get(), &size), PAGING_SIZE_READ);
    EXPECT_EQ(size, 50);
    EXPECT_EQ(GetPhonebookBlockSize(client_.get(), &size), PAGING_SIZE_READ);
    EXPECT_EQ(size, 50);
  }
  // One call for each of the two settings, both made while the fault was active.
  EXPECT_EQ(BlockCalls(kGetConfig), 2);
}

INSTANTIATE_TEST_SUITE_P(Transports, ListBlockSizeTest, ::testing::Values("tcp", "udp"),
                         pagingtest::TransportName);

}  // namespace
