// Page blocks moved in pieces of the session's block size, against honest
// and hostile servers, and the per-thread results.
#include "mapi/providers/page_blocks.h"

#include <barrier>
#include <cstdlib>
#include <thread>

#include "tests/mapi/providers/document_fixture.h"
#include "tests/platform/base/scoped_env.h"

namespace zttest {
namespace {

// Writes the word with its highest byte first, the order XDR uses: 1488 is 0x5D0 and goes out as
// 00 00 05 D0.
void PutWord(std::vector<uint8_t>& out, uint32_t word) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(word >> shift));
}

// An a_get_pageb_1 reply as a server would encode it.
std::vector<uint8_t> BlockReply(uint32_t flag, uint32_t size, size_t carried) {
  // Size and carried count are separate arguments so that a reply can contradict itself. Three
  // words come first, then the bytes, then zeros up to a multiple of four: 10 bytes carried make
  // 12 + 10 = 22, padded to 24.
  std::vector<uint8_t> out;
  PutWord(out, flag);
  PutWord(out, size);
  PutWord(out, static_cast<uint32_t>(carried));
  for (size_t i = 0; i < carried; ++i) out.push_back(static_cast<uint8_t>(i));
  while (out.size() % 4) out.push_back(0);
  return out;
}

// Frees the decoded contents when the test leaves, also through a failed assertion. A null result
// is accepted by the destructor but not by bytes(), so the tests check data first. Two holders of
// one result would free it twice.
struct PageHolder {
  PageData* data;
  ~PageHolder() {
    if (data) xdr_free(reinterpret_cast<xdrproc_t>(xdr_page_dat), reinterpret_cast<char*>(data));
  }
  Bytes bytes() const { return Bytes(data->page_dat_val, data->page_dat_val + data->page_dat_len); }
};

class PageBlocksTest : public DocumentTest {
 protected:
  PageData* Get(int32_t faxid, short page, short type, short pot = kPotDesk) {
    const PageBlockRef ref = MakePageBlockRef(session_.get(), faxid, pot, page, type);
    return GetPageBlocks(&ref, session_->m_pClient, session_.get());
  }
  // The answer has three forms: null for a failed call, 0 for a refused block and 1 for an
  // accepted one. The bytes are lent to the call, not copied here.
  LONG* Put(int32_t faxid, short page, short type, const Bytes& bytes) {
    PageBlockRef ref = MakePageBlockRef(session_.get(), faxid, kPotDesk, page, type);
    ref.lLength = static_cast<LONG>(bytes.size());
    ref.pData = bytes.data();
    return PutPageBlocks(&ref, session_->m_pClient, session_.get());
  }
};

TEST_F(PageBlocksTest, ThreeThousandBytesGoAndComeInPiecesOfTheBlockSize) {
  const Bytes page = Pattern(3000);
  const int32_t faxid = AddDocument(kPotDesk, {});
  // The fixture's counters run on, so the tests compare differences instead of totals.
  const int puts = PutCalls();
  LONG* answer = Put(faxid, 1, 14, page);
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(*answer, 1);
  EXPECT_EQ(PutCalls() - puts, 3);  // 1488, 1488 and 24
  EXPECT_EQ(PageOf(faxid, 1, 14), page);

  const int gets = GetCalls();
  PageHolder got{Get(faxid, 1, 14)};
  ASSERT_NE(got.data, nullptr);
  EXPECT_EQ(got.bytes(), page);
  EXPECT_EQ(GetCalls() - gets, 1 + 3);  // the size, then the three pieces
}

// An upload of nothing succeeds without a call. On the way back, an existing empty block is a
// result of length 0, which must stay distinct from the null of a missing block.
TEST_F(PageBlocksTest, NoBytesAreNotSentAndAnEmptyBlockComesBackEmpty) {
  const int32_t faxid = AddDocument(kPotDesk, {{{1, 11}, {}}});
  const int puts = PutCalls();
  LONG* answer = Put(faxid, 2, 11, {});
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(*answer, 1);
  EXPECT_EQ(PutCalls(), puts);
  PageHolder got{Get(faxid, 1, 11)};
  ASSERT_NE(got.data, nullptr);
  EXPECT_EQ(got.data->page_dat_len, 0u);
}

TEST_F(PageBlocksTest, ARefusedUploadAnswersZeroAndTheNextAcceptedOneAnswersOne) {
  const int32_t faxid = AddDocument(kPotDesk, {});
  // Refuses one call only. The 2000 bytes would take two pieces, 1488 and 512, so the refusal
  // meets the first of them.
  server().SetFault("alpha", 60, Fault::Refuse(0).Times(1));
  LONG* refused = Put(faxid, 1, 0, Pattern(2000));
  ASSERT_NE(refused, nullptr);
  // Read before the next upload, because results are kept per thread and a later call may reuse
  // the place.
  EXPECT_EQ(*refused, 0);
  LONG* accepted = Put(faxid, 1, 0, Pattern(2000));
  ASSERT_NE(accepted, nullptr);
  EXPECT_EQ(*accepted, 1);
  EXPECT_EQ(PageOf(faxid, 1, 0), Pattern(2000));
}

TEST_F(PageBlocksTest, AMissingBlockOrAFailedCallGivesNull) {
  const int32_t faxid = AddDocument(kPotDesk, {{{1, 0}, Pattern(10)}});
  // The document exists but has no block of this type; the next line asks for a document id that
  // was not added.
  EXPECT_EQ(Get(faxid, 1, 14), nullptr);
  EXPECT_EQ(Get(faxid + 1, 1, 0), nullptr);
  // Lets the first call, which asks for the size, pass and drops the connection on the first
  // piece.
  server().SetFault("alpha", 59, Fault::Drop().After(1));
  EXPECT_EQ(Get(faxid, 1, 0), nullptr);
  server().SetFault("alpha", 60, Fault::Drop());
  EXPECT_EQ(Put(faxid, 1, 0, Pattern(10)), nullptr);
}

TEST_F(PageBlocksTest, HostileRepliesEndTheTransferWithoutReadingOrWritingPastTheBuffer) {
  struct Case {
    const char* what;
    std::vector<uint8_t> reply;
    // With 0 the forged reply answers the question for the size; with 1 that answer is genuine and
    // the forged one arrives as the first piece.
    int honest = 0;  // replies that pass before the hostile ones
  };
  // The numbers sit just past the limits: 1489 is one byte more than a piece may hold, 11 one more
  // than the 10 announced, and 0xFFFFFFFF would turn into -1 in a signed 32-bit length.
  const Case cases[] = {
      {"a piece longer than what remains", BlockReply(1, 10, 20)},
      {"a piece of no bytes", BlockReply(1, 10, 0)},
      {"a piece longer than the block size", BlockReply(1, 5000, 1489)},
      {"a total of 4 GB", BlockReply(1, 0xFFFFFFFFu, 4)},
      {"a total above the ceiling", BlockReply(1, 0x7FFFFFFFu, 4)},
      {"a piece whose first field is 0", BlockReply(0, 10, 10), 1},
      {"a piece longer than what remains after the size", BlockReply(1, 10, 11), 1},
  };
  // Ten real bytes, so that the genuine size reply agrees with the 10 in the forged ones.
  const int32_t faxid = AddDocument(kPotDesk, {{{1, 0}, Pattern(10)}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server().SetFault("alpha", 59, Fault::RawReply(c.reply).After(c.honest));
    EXPECT_EQ(Get(faxid, 1, 0), nullptr);
  }
}

TEST_F(PageBlocksTest, TheCeilingComesFromTheEnvironment) {
  const int32_t faxid = AddDocument(kPotDesk, {{{1, 0}, Pattern(3000)}});
  {
    // The inner block ends this setting before the next one is made. 2999 and 3000 against a page
    // of 3000 bytes show that a size equal to the ceiling is still allowed.
    ScopedEnv ceiling("ZT_PAGEMAX", "2999");
    EXPECT_EQ(PageBlockCeiling(), 2999);
    EXPECT_EQ(Get(faxid, 1, 0), nullptr);
  }
  ScopedEnv ceiling("ZT_PAGEMAX", "3000");
  PageHolder got{Get(faxid, 1, 0)};
  ASSERT_NE(got.data, nullptr);
  EXPECT_EQ(got.bytes(), Pattern(3000));
}

TEST_F(PageBlocksTest, TwoThreadsEachGetTheirOwnResult) {
  // Different lengths and patterns, so a result that was overwritten or swapped by the other
  // thread cannot pass as the right one.
  const int32_t faxid = AddDocument(kPotDesk, {{{1, 0}, Pattern(4000, 1)}, {{2, 0}, Pattern(5000, 2)}});
  std::barrier fetched(2);
  // Addresses are kept as numbers, since they are compared after both threads have ended and freed
  // their results.
  uintptr_t results[2] = {};
  Bytes seen[2];
  auto fetch = [&](int i) {
    PageHolder result{Get(faxid, static_cast<short>(i + 1), 0)};
    results[i] = reinterpret_cast<uintptr_t>(result.data);
    fetched.arrive_and_wait();  // both results exist before either is read
    if (result.data) seen[i] = result.bytes();
  };
  std::thread first(fetch, 0), second(fetch, 1);
  first.join();
  second.join();
  ASSERT_NE(results[0], 0u);
  ASSERT_NE(results[1], 0u);
  EXPECT_NE(results[0], results[1]);
  EXPECT_EQ(seen[0], Pattern(4000, 1));
  EXPECT_EQ(seen[1], Pattern(5000, 2));
}

}  // namespace
}  // namespace zttest
