// The document, journal, page and sending stubs against the test server's
// pots: what they send arrives, what they get is the server's state.
#include "common/stubs/document_stubs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/stubs/alpha_stubs.h"
#include "common/stubs/program_numbers.h"
#include "tests/common/stubs/stub_test_support.h"
#include "tests/server/server_fixture.h"

namespace {

using stubtest::Set;
using zttest::Bytes;
using zttest::ClientPtr;
using zttest::Fault;
using zttest::HostState;
using zttest::kHost;
using zttest::StoredDocument;

// The helpers below wrap the stubs the tests use most and copy results out of the answers, so a
// test can call the same stub again without holding on to an earlier answer.
class DocumentStubs : public zttest::ServerTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    // Both users have to exist before a stub names them: a_mk_dok_1 answers 0 for an owner the
    // server does not know.
    server().WithHost(kHost, [](HostState& h) {
      h.AddUser("ANNA", "pw");
      h.AddUser("BERT", "pw");
    });
    client_.reset(Connect(GetParam(), ALPHA_PROGRAM));
    ASSERT_NE(client_, nullptr);
  }

  // Returns the new document's number, or 0. A failed call also records a test failure here, so a
  // plain 0 without one means the server answered and refused.
  int32_t MakeDocument(const char* user = "ANNA") {
    a_userid id{};
    Set(id, user);
    int32_t* faxid = a_mk_dok_1(&id, client_.get());
    EXPECT_NE(faxid, nullptr);
    return faxid == nullptr ? 0 : *faxid;
  }

  // The login number returned here is the key of the journal block requests, which carry no user
  // name.
  int32_t LogOn(const char* user) {
    a_login_i in{};
    Set(in.user, user);
    Set(in.password, "pw");
    a_login_o* out = a_login_1(&in, client_.get());
    EXPECT_NE(out, nullptr);
    return out == nullptr ? 0 : out->login;
  }

  // Writes one range of a desk page of ANNA. A failed call and a refusal by the server both come
  // back as false, so use the stub itself where the difference matters.
  bool PutRange(int32_t faxid, short page, int32_t offset, std::vector<char> bytes) {
    a_put_pageb_i in{};
    Set(in.user, "ANNA");
    in.faxid = faxid;
    in.page = page;
    in.offset = offset;
    in.length = static_cast<int32_t>(bytes.size());
    // The request borrows the vector's memory instead of copying it. Taking bytes by value gives a
    // writable buffer that lives until the call has returned.
    in.data = {static_cast<u_int>(bytes.size()), bytes.data()};
    bool_t* ok = a_put_pageb_1(&in, client_.get());
    return ok != nullptr && *ok;
  }

  // A range of page 1 of the desk document, or nothing on failure.
  std::vector<char> GetRange(int32_t faxid, int32_t offset, int32_t length, int32_t* size = nullptr) {
    a_get_pageb_i in{};
    Set(in.user, "ANNA");
    in.pot = A_POT_DESK;
    in.faxid = faxid;
    in.page = 1;
    in.offset = offset;
    in.length = length;
    a_get_pageb_o* out = a_get_pageb_1(&in, client_.get());
    EXPECT_NE(out, nullptr);
    if (out == nullptr) return {};
    // The bytes are copied out before xdr_free below releases the buffer they came in. An answer
    // of length 0 gives an empty vector, which callers cannot tell from a failed call except by
    // the failure recorded above.
    std::vector<char> bytes(out->data.page_dat_val, out->data.page_dat_val + out->data.page_dat_len);
    // The size is that of the whole page, not of the range returned, and is left unwritten when
    // the call fails.
    if (size != nullptr) *size = out->size;
    xdr_free(ztxdr::Proc(xdr_a_get_pageb_o), reinterpret_cast<char*>(out));
    return bytes;
  }

  // T has to be spelled out at the call, as in Read<short>(...), because it cannot be deduced from
  // a lambda through std::function.
  template <typename T>
  T Read(const std::function<T(HostState&)>& f) {
    return server().ReadHost<T>(kHost, f);
  }

  ClientPtr client_;
};

TEST_P(DocumentStubs, NewDocumentsGetGrowingNumbersOnTheDesk) {
  const int32_t first = MakeDocument();
  const int32_t second = MakeDocument();
  EXPECT_GT(first, 0);
  // Numbers of one owner follow each other without a gap. MakeDocument returned the first one by
  // value, so the second call cannot have changed it.
  EXPECT_EQ(second, first + 1);
  EXPECT_EQ(Read<short>([&](HostState& h) { return h.store.Find("ANNA", second)->pot; }), A_POT_DESK);
}

TEST_P(DocumentStubs, UnknownOwnerGetsNoDocument) { EXPECT_EQ(MakeDocument("NOBODY"), 0); }

TEST_P(DocumentStubs, PageWrittenInRangesReadsBackInRanges) {
  const int32_t faxid = MakeDocument();
  std::vector<char> page(5000);
  // Narrowing i * 7 to char runs through all 256 byte values, zero and negative ones included, so
  // the page travels as raw bytes and not as text.
  for (std::size_t i = 0; i < page.size(); ++i) page[i] = static_cast<char>(i * 7);
  constexpr int32_t kBlock = 2048;
  for (int32_t offset = 0; offset < static_cast<int32_t>(page.size()); offset += kBlock) {
    // The last block is short: the offsets are 0, 2048 and 4096, and the end is held at 5000,
    // which leaves 904 bytes for the third write.
    const auto end = std::min<std::size_t>(page.size(), offset + kBlock);
    ASSERT_TRUE(PutRange(faxid, 1, offset, std::vector<char>(page.begin() + offset, page.begin() + end)));
  }
  int32_t size = 0;
  EXPECT_TRUE(GetRange(faxid, 0, 0, &size).empty()) << "length 0 asks for the size alone";
  EXPECT_EQ(size, 5000);
  std::vector<char> back;
  // The offset moves on by what arrived and not by what was asked, so a short answer is continued
  // correctly. The check for an empty part keeps the loop from running forever when nothing comes.
  for (int32_t offset = 0; offset < size;) {
    const std::vector<char> part = GetRange(faxid, offset, kBlock);
    ASSERT_FALSE(part.empty());
    back.insert(back.end(), part.begin(), part.end());
    offset += static_cast<int32_t>(part.size());
  }
  EXPECT_EQ(back, page);
}

TEST_P(DocumentStubs, RangeThatLeavesAGapIsRefused) {
  const int32_t faxid = MakeDocument();
  ASSERT_TRUE(PutRange(faxid, 1, 0, {1, 2, 3}));
  // After three bytes the page ends at offset 3, so a write at 10 would leave 3 to 9 undefined.
  // The next write at 3 joins on exactly and is taken.
  EXPECT_FALSE(PutRange(faxid, 1, 10, {4}));
  EXPECT_TRUE(PutRange(faxid, 1, 3, {4}));
  // Asking for 100 bytes gives the four that exist, so the length is a limit. The refused byte has
  // left no trace between them.
  EXPECT_EQ(GetRange(faxid, 0, 100), (std::vector<char>{1, 2, 3, 4}));
}

TEST_P(DocumentStubs, InformationCountsPagesAndTellsTheirKinds) {
  const int32_t faxid = MakeDocument();
  ASSERT_TRUE(PutRange(faxid, 1, 0, {1}));
  a_put_page_i put{};
  Set(put.user, "ANNA");
  put.faxid = faxid;
  put.page = 2;
  put.code = 6;  // telex text
  char text[] = "TELEX";
  // The length is that of the five letters; the terminating zero of the array is not sent.
  put.data = {5, text};
  bool_t* stored = a_put_page_1(&put, client_.get());
  ASSERT_NE(stored, nullptr);
  ASSERT_TRUE(*stored);
  a_get_inf_i in{};
  Set(in.user, "ANNA");
  in.pot = A_POT_DESK;
  in.faxid = faxid;
  a_get_inf_o* info = a_get_inf_1(&in, client_.get());
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->pages, 2);
  // Page n is described at index n - 1, and the entry after the last page is 0.
  EXPECT_EQ(info->info[0], 0x1);
  EXPECT_EQ(info->info[1], A_PAGE_TELEX);
  EXPECT_EQ(info->info[2], 0);
}

TEST_P(DocumentStubs, LogLinesComeBackFromTheCursorOn) {
  const int32_t faxid = MakeDocument();
  for (const char* line : {"dialling", "connected", "sent"}) {
    a_put_log_i put{};
    Set(put.user, "ANNA");
    put.pot = A_POT_DESK;
    put.faxid = faxid;
    // The request wants a writable pointer, so the literal is copied into a string that outlives
    // the call.
    std::string text = line;
    // The terminating zero is counted and sent with the line: "sent" goes out as 5 bytes.
    put.log_len = static_cast<u_int>(text.size() + 1);
    put.log_val = text.data();
    bool_t* ok = a_put_log_1(&put, client_.get());
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(*ok);
  }
  a_get_logl_i in{};
  Set(in.user, "ANNA");
  in.pot = A_POT_DESK;
  in.faxid = faxid;
  // Lines count from 0, so 1 skips "dialling". The two lines returned move the cursor to 1 + 2 =
  // 3, the value to pass as start next time.
  in.start = 1;
  in.value1 = 10;
  a_get_logl_o* out = a_get_logl_1(&in, client_.get());
  ASSERT_NE(out, nullptr);
  EXPECT_TRUE(out->flag);
  EXPECT_EQ(out->count, 3) << "the cursor of the next request";
  std::vector<std::string> lines;
  for (const a_line_node* node = out->list; node != nullptr; node = node->next) lines.emplace_back(node->line);
  EXPECT_EQ(lines, (std::vector<std::string>{"connected", "sent"}));
  xdr_free(ztxdr::Proc(xdr_a_get_logl_o), reinterpret_cast<char*>(out));
}

// One block request and its expected answer. A positive count runs upwards from start, a negative
// one downwards, and start itself belongs to the block in both directions.
struct BlockCase {
  int32_t start;
  int32_t count;
  std::vector<int32_t> faxids;
};

// A suite of its own on the same fixture: it inherits SetUp and the helpers, but needs its own
// instantiation below for its tests to run.
class JournalBlocks : public DocumentStubs {};

TEST_P(JournalBlocks, BlockRequestsGiveAscendingDocumentsAroundTheStart) {
  server().WithHost(kHost, [](HostState& h) {
    for (int i = 0; i < 6; ++i) h.store.Receive("ANNA", "sender", "EXT1", {Bytes{1}});
    // BERT's document must not turn up in ANNA's journal; the login decides whose pot is read.
    h.store.Receive("BERT", "other", "EXT2", {});
  });
  const int32_t login = LogOn("ANNA");
  // Start 5 with count -3 takes 5, 4 and 3 but lists them ascending. A block that runs past either
  // end is cut short: 2 with -10 gives 1 and 2, and 7 lies beyond the last document and gives an
  // empty list.
  const BlockCase cases[] = {
      {1, 2147483647, {1, 2, 3, 4, 5, 6}},
      {3, 2, {3, 4}},
      {5, -3, {3, 4, 5}},
      {6, 10, {6}},
      {7, 10, {}},
      {2, -10, {1, 2}},
  };
  for (const BlockCase& c : cases) {
    a_get_eb_i in{login, 0, c.start, c.count};
    a_get_e_o* out = a_get_eb_1(&in, client_.get());
    ASSERT_NE(out, nullptr);
    std::vector<int32_t> faxids;
    for (const a_e_node* node = out->list; node != nullptr; node = node->next) faxids.push_back(node->rec.faxid);
    EXPECT_EQ(faxids, c.faxids) << "start " << c.start << ", count " << c.count;
    EXPECT_EQ(out->count, static_cast<int32_t>(c.faxids.size()));
    xdr_free(ztxdr::Proc(xdr_a_get_e_o), reinterpret_cast<char*>(out));
  }
}

// Owner and id of each listed record; the answer is freed.
template <typename Out, typename Node, typename Xdr>
std::vector<std::string> Listed(Out* out, Xdr xdr) {
  // Node appears in no parameter and has to be named by the caller. A null answer becomes a row
  // that matches no expected list, so the comparison fails with readable text instead of a crash.
  std::vector<std::string> rows;
  if (out == nullptr) return {"no answer"};
  for (const Node* node = out->list; node != nullptr; node = node->next)
    rows.push_back(std::string(node->rec.user) + " " + std::to_string(node->rec.faxid));
  // The rows own their text by now, so the nodes can go.
  xdr_free(ztxdr::Proc(xdr), reinterpret_cast<char*>(out));
  return rows;
}

TEST_P(JournalBlocks, TheBlockListsHonourTheSelectionAndNeverListTheWorkingDocument) {
  server().WithHost(kHost, [](HostState& h) {
    for (int i = 1; i <= 3; ++i) h.store.Receive("ANNA", "sender", "EXT1", {Bytes{1}});  // 1..3
    // A set read_flag marks a document as still new: Receive leaves it set, and clearing it takes
    // document 2 out of selection 1, which then gives 1 and 3.
    h.store.Find("ANNA", 2)->read_flag = false;
    for (int i = 4; i <= 6; ++i) h.store.AddDocument("ANNA", zttest::kPotSent);  // 4..6, 5 failed
    // In the send pot the same flag marks a failed sending, so selection 2 lists 5 alone.
    h.store.Find("ANNA", 5)->read_flag = true;
    for (int i = 7; i <= 8; ++i) h.store.AddDocument("ANNA", zttest::kPotDesk);  // 7 common
    h.store.Find("ANNA", 7)->is_public = true;
    // Numbers are counted per owner, so BERT's 3 and 8 stand beside ANNA's 3 and 8. A number
    // identifies a document only together with its user, which is why the rows carry both.
    for (int i = 1; i <= 8; ++i) h.store.AddDocument("BERT", zttest::kPotDesk);  // 3 and 8 common
    h.store.Find("BERT", 3)->is_public = true;
    h.store.Find("BERT", 8)->is_public = true;
    // Document 0 gets a page, so its absence from the lists below is not due to its being empty.
    h.store.Find("ANNA", 0)->pages[{1, 0}] = Bytes{9};
  });
  const int32_t login = LogOn("ANNA");
  using Rows = std::vector<std::string>;
  // Start 0 with count 0 puts no limit on the block, so the lists differ by their selection alone.
  const auto received = [&](short selection) {
    a_get_eb_i in{login, selection, 0, 0};
    return Listed<a_get_e_o, a_e_node>(a_get_eb_1(&in, client_.get()), xdr_a_get_e_o);
  };
  const auto sent = [&](short selection) {
    a_get_sb_i in{login, selection, 0, 0};
    return Listed<a_get_s_o, a_s_node>(a_get_sb_1(&in, client_.get()), xdr_a_get_s_o);
  };
  const auto desk = [&](short selection, int32_t start, int32_t count) {
    a_get_pb_i in{login, selection, start, count};
    return Listed<a_get_p_o, a_p_node>(a_get_pb_1(&in, client_.get()), xdr_a_get_p_o);
  };
  EXPECT_EQ(received(0), (Rows{"ANNA 1", "ANNA 2", "ANNA 3"}));
  EXPECT_EQ(received(1), (Rows{"ANNA 1", "ANNA 3"})) << "the new ones";
  EXPECT_EQ(sent(0), (Rows{"ANNA 4", "ANNA 5", "ANNA 6"}));
  EXPECT_EQ(sent(2), (Rows{"ANNA 5"})) << "the failed sending";
  a_bif_i flagged{};
  Set(flagged.user, "ANNA");
  flagged.pot = zttest::kPotSent;
  bool_t* any = a_bif_1(&flagged, client_.get());
  ASSERT_NE(any, nullptr);
  EXPECT_TRUE(*any) << "what a_bif_1 counts for the send pot is what selection 2 lists";
  EXPECT_EQ(desk(0, 0, 0), (Rows{"ANNA 7", "ANNA 8"})) << "document 0 is in no list";
  EXPECT_EQ(desk(3, 0, 0), (Rows{"BERT 3", "ANNA 7", "BERT 8"})) << "every user's common ones, with their owners";
  // The count applies after the selection: from 4 on, ANNA's 7 is the first common document, and
  // those skipped before it do not use up the 1. Backwards from 8, the next request takes BERT's 8
  // and ANNA's 7 and again lists them ascending.
  EXPECT_EQ(desk(3, 4, 1), (Rows{"ANNA 7"})) << "the first common one from the id on";
  EXPECT_EQ(desk(3, 8, -2), (Rows{"ANNA 7", "BERT 8"}));
  // Asked again with the stub itself, because Listed has freed its answer and kept just owner and
  // number.
  a_get_pb_i common{login, 3, 0, 0};
  a_get_p_o* records = a_get_pb_1(&common, client_.get());
  ASSERT_NE(records, nullptr);
  ASSERT_NE(records->list, nullptr);
  EXPECT_TRUE(records->list->rec.flag) << "the record says it is common";
  xdr_free(ztxdr::Proc(xdr_a_get_p_o), reinterpret_cast<char*>(records));
}

TEST_P(DocumentStubs, EveryUserHasTheWorkingDeskDocumentZero) {
  const int32_t faxid = MakeDocument();
  ASSERT_TRUE(PutRange(faxid, 1, 0, {1, 2}));
  ASSERT_TRUE(PutRange(faxid, 2, 0, {3}));
  a_cp_dok_i copy{};
  Set(copy.user, "ANNA");
  copy.pot = zttest::kPotDesk;
  copy.from_faxid = faxid;
  // No a_mk_dok_1 call has made document 0 for ANNA, yet the copy finds it as a target.
  copy.to_faxid = 0;
  bool_t* copied = a_cp_dok_1(&copy, client_.get());
  ASSERT_NE(copied, nullptr);
  EXPECT_TRUE(*copied) << "a copy's target";
  a_get_inf_i info_key{};
  Set(info_key.user, "ANNA");
  info_key.pot = zttest::kPotDesk;
  info_key.faxid = 0;
  a_get_inf_o* info = a_get_inf_1(&info_key, client_.get());
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->pages, 2);

  // Page 2 of the working document is replaced by three bytes. The document it was copied from
  // stays a separate one, with its two pages.
  a_put_page_i put{};
  Set(put.user, "ANNA");
  put.faxid = 0;
  put.page = 2;
  char edited[] = {7, 7, 7};
  put.data = page_dat{3, edited};
  bool_t* stored = a_put_page_1(&put, client_.get());
  ASSERT_NE(stored, nullptr);
  EXPECT_TRUE(*stored) << "its pages are written";
  a_get_page_i get{};
  Set(get.user, "ANNA");
  get.pot = zttest::kPotDesk;
  get.faxid = 0;
  get.page = 2;
  page_dat* read = a_get_page_1(&get, client_.get());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(std::vector<char>(read->page_dat_val, read->page_dat_val + read->page_dat_len), (std::vector<char>{7, 7, 7}));
  xdr_free(ztxdr::Proc(xdr_page_dat), reinterpret_cast<char*>(read));
  EXPECT_EQ(Read<size_t>([&](HostState& h) { return h.store.Find("ANNA", faxid)->pages.size(); }), 2u)
      << "the document itself is untouched";
  // The request is reused with another user. BERT has written nothing, and the call still
  // succeeds: it answers with length 0, not with a null pointer.
  Set(get.user, "BERT");
  read = a_get_page_1(&get, client_.get());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->page_dat_len, 0u) << "each user has a working document of their own";
  xdr_free(ztxdr::Proc(xdr_page_dat), reinterpret_cast<char*>(read));
}

TEST_P(DocumentStubs, ReceivedDocumentsShowInBothRecordForms) {
  const int32_t faxid = server().ReadHost<int32_t>(kHost, [](HostState& h) {
    // The extension is exactly 20 characters, which the version 1 record holds whole and the older
    // one cuts to the first ten.
    return h.store.Receive("ANNA", "Meier GmbH", "EXTENSION-20-CHARS!!", {Bytes{1}, Bytes{2}});
  });
  a_get_edoc_i key{};
  Set(key.user, "ANNA");
  key.faxid = faxid;
  a_e_rec* old_form = a_get_edoc_1(&key, client_.get());
  ASSERT_NE(old_form, nullptr);
  EXPECT_STREQ(old_form->sender, "Meier GmbH");
  EXPECT_EQ(old_form->pages, 2);
  EXPECT_STREQ(old_form->extension, "EXTENSION-") << "cut to the older record's width";
  a_get_edoc_new_o* new_form = a_get_edoc_new_1(&key, client_.get());
  ASSERT_NE(new_form, nullptr);
  EXPECT_EQ(new_form->status, 0);
  EXPECT_EQ(new_form->rec.version, 1);
  EXPECT_STREQ(new_form->rec.u.v1.extension, "EXTENSION-20-CHARS!!");
  // A number that was not given out. The call itself works, and the missing document is told by
  // status 25.
  key.faxid = faxid + 100;
  new_form = a_get_edoc_new_1(&key, client_.get());
  ASSERT_NE(new_form, nullptr);
  EXPECT_EQ(new_form->status, 25);
}

TEST_P(DocumentStubs, SendingMakesTheDeskDocumentASendJob) {
  const int32_t faxid = MakeDocument();
  ASSERT_TRUE(PutRange(faxid, 1, 0, {1, 2}));
  a_send_new_i order{};
  order.version = 1;
  Set(order.u.v1.user, "ANNA");
  order.u.v1.faxid = faxid;
  // A reference into the request, so the fields set through it are sent with the order.
  a_s_rec& job = order.u.v1.job.job;
  Set(job.comment, "Angebot");
  Set(job.number, "0891234");
  job.net_type = A_NET_FAX;
  job.priority = 3276;
  Set(order.u.v1.job.text2, "gateway text");
  a_send_new_o* answer = a_send_new_1(&order, client_.get());
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer->u.v0.status, 0);

  a_get_sdoc_new_i key{};
  key.version = 1;
  Set(key.u.v1.user, "ANNA");
  // The job is looked up under the desk document's number, so sending does not hand out a new one.
  key.u.v1.faxid = faxid;
  a_get_sdoc_new_o* sent = a_get_sdoc_new_1(&key, client_.get());
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->status, 0);
  ASSERT_EQ(sent->rec.version, 1);
  EXPECT_STREQ(sent->rec.u.v1.job.comment, "Angebot");
  EXPECT_STREQ(sent->rec.u.v1.job.number, "0891234");
  // The order left pages at 0, so the 1 is the server's own count of the stored page.
  EXPECT_EQ(sent->rec.u.v1.job.pages, 1);
  EXPECT_STREQ(sent->rec.u.v1.text2, "gateway text");

  // One request serves both stubs below: cancelling sets the flag on the stored job, restarting
  // clears it again. The flag is read from the server's state as well as from the answers.
  a_cancel_s_i cancel{};
  Set(cancel.user, "ANNA");
  cancel.faxid = faxid;
  bool_t* cancelled = a_cancel_s_1(&cancel, client_.get());
  ASSERT_NE(cancelled, nullptr);
  EXPECT_TRUE(*cancelled);
  EXPECT_TRUE(Read<bool>([&](HostState& h) { return h.store.Find("ANNA", faxid)->cancelled; }));
  bool_t* restarted = a_restart_s_1(&cancel, client_.get());
  ASSERT_NE(restarted, nullptr);
  EXPECT_TRUE(*restarted);
  EXPECT_FALSE(Read<bool>([&](HostState& h) { return h.store.Find("ANNA", faxid)->cancelled; }));
}

TEST_P(DocumentStubs, SendingKeepsTheDeskCopyUntilTheClientDeletesIt) {
  const int32_t faxid = MakeDocument();
  ASSERT_TRUE(PutRange(faxid, 1, 0, {1, 2}));
  a_send_new_i order{};
  order.version = 0;
  Set(order.u.v0.user, "ANNA");
  order.u.v0.faxid = faxid;
  Set(order.u.v0.job.number, "0891234");
  a_send_new_o* answer = a_send_new_1(&order, client_.get());
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer->u.v0.status, 0);

  // After the order, the desk copy and the send job exist under the same number, and pot tells
  // them apart. The first deletion takes the desk copy, the repeat finds nothing, and the job is
  // still there.
  a_del_dok_i desk{};
  Set(desk.user, "ANNA");
  desk.pot = A_POT_DESK;
  desk.faxid = faxid;
  desk.flag = TRUE;
  bool_t* ok = a_del_dok_1(&desk, client_.get());
  ASSERT_NE(ok, nullptr);
  EXPECT_TRUE(*ok) << "the desk copy was there";
  ok = a_del_dok_1(&desk, client_.get());
  ASSERT_NE(ok, nullptr);
  EXPECT_FALSE(*ok) << "and is gone";
  EXPECT_EQ(Read<short>([&](HostState& h) { return h.store.Find("ANNA", faxid)->pot; }), A_POT_SENT)
      << "the job stays under its number";
  // Copying the request changes nothing but the pot. Once the job is deleted too, Find has no
  // document left under the number and gives null.
  a_del_dok_i job = desk;
  job.pot = A_POT_SENT;
  ok = a_del_dok_1(&job, client_.get());
  ASSERT_NE(ok, nullptr);
  EXPECT_TRUE(*ok);
  EXPECT_FALSE(Read<bool>([&](HostState& h) { return h.store.Find("ANNA", faxid) != nullptr; }));
}

TEST_P(DocumentStubs, SendOrderOfAnUnknownVersionNeverRunsTheProcedure) {
  const int32_t faxid = MakeDocument();
  a_send_new_i order{};
  // Version 2 has no arm to encode, so the client fails while packing the arguments and returns
  // null. The document still on the desk shows that no order was carried out.
  order.version = 2;
  EXPECT_EQ(a_send_new_1(&order, client_.get()), nullptr);
  EXPECT_EQ(RpcClntLastStatus(client_.get()), RPC_CANTENCODEARGS);
  EXPECT_EQ(Read<short>([&](HostState& h) { return h.store.Find("ANNA", faxid)->pot; }), A_POT_DESK);
}

TEST_P(DocumentStubs, ReadFlagIsExchangedAndCountedPerPot) {
  const int32_t faxid = server().ReadHost<int32_t>(kHost, [](HostState& h) {
    return h.store.Receive("ANNA", "x", "E", {});
  });
  a_bif_new_i ask{};
  ask.version = 0;
  Set(ask.u.v0.user, "ANNA");
  ask.u.v0.short1 = 1;
  ask.u.v0.short2 = A_POT_RECEIVED;
  a_bif_new_o* before = a_bif_new_1(&ask, client_.get());
  ASSERT_NE(before, nullptr);
  EXPECT_TRUE(before->u.v0.flag);

  a_exc_bif_i exchange{};
  Set(exchange.user, "ANNA");
  exchange.pot = A_POT_RECEIVED;
  exchange.faxid = faxid;
  // The exchange stores this value and returns the old one in before. The flag was set on receipt,
  // so before is true.
  exchange.bif = FALSE;
  a_exc_bif_o* exchanged = a_exc_bif_1(&exchange, client_.get());
  ASSERT_NE(exchanged, nullptr);
  EXPECT_TRUE(exchanged->before);
  EXPECT_TRUE(exchanged->ok);

  a_bif_i pot{};
  Set(pot.user, "ANNA");
  pot.pot = A_POT_RECEIVED;
  // The document just cleared is the single one in the pot, so none is left to report.
  bool_t* any = a_bif_1(&pot, client_.get());
  ASSERT_NE(any, nullptr);
  EXPECT_FALSE(*any);
}

TEST_P(DocumentStubs, ForwardingCopiesTheDocumentToTheOtherUser) {
  const int32_t faxid = server().ReadHost<int32_t>(kHost, [](HostState& h) {
    return h.store.Receive("ANNA", "x", "E", {Bytes{9, 9}});
  });
  a_forward_i in{};
  Set(in.user, "ANNA");
  in.pot = A_POT_RECEIVED;
  in.faxid = faxid;
  Set(in.to_user, "BERT");
  in.to_pot = A_POT_RECEIVED;
  bool_t* ok = a_forward_1(&in, client_.get());
  ASSERT_NE(ok, nullptr);
  EXPECT_TRUE(*ok);
  EXPECT_EQ(Read<std::size_t>([](HostState& h) { return h.store.Owner("BERT").documents.size(); }), 1u);
  // The same request with a host added: the refusal comes as an answer of false, not as a failed
  // call.
  Set(in.to_host, "elsewhere");
  ok = a_forward_1(&in, client_.get());
  ASSERT_NE(ok, nullptr);
  EXPECT_FALSE(*ok) << "another host is not this server's to fill";
}

TEST_P(DocumentStubs, DeletingNeedsTheDocumentsPot) {
  const int32_t faxid = MakeDocument();
  a_del_dok_i in{};
  Set(in.user, "ANNA");
  // The number is right but the pot is not, so the deletion is refused. The second attempt
  // succeeds, which shows the document was left in place.
  in.pot = A_POT_RECEIVED;
  in.faxid = faxid;
  in.flag = TRUE;
  bool_t* ok = a_del_dok_1(&in, client_.get());
  ASSERT_NE(ok, nullptr);
  EXPECT_FALSE(*ok);
  in.pot = A_POT_DESK;
  ok = a_del_dok_1(&in, client_.get());
  ASSERT_NE(ok, nullptr);
  EXPECT_TRUE(*ok);
  EXPECT_FALSE(Read<bool>([&](HostState& h) { return h.store.Find("ANNA", faxid) != nullptr; }));
}

TEST_P(DocumentStubs, InsertedAndDeletedPagesMoveTheirFollowers) {
  const int32_t faxid = MakeDocument();
  ASSERT_TRUE(PutRange(faxid, 1, 0, {1}));
  ASSERT_TRUE(PutRange(faxid, 2, 0, {2}));
  // Inserting at 1 turns the pages {1}, {2} into {}, {1}, {2}. Deleting page 1 with the same kind
  // of request moves them back, so page 1 holds {1} again.
  a_ins_page_i at{};
  Set(at.user, "ANNA");
  at.faxid = faxid;
  at.page = 1;
  bool_t* ok = a_ins_page_1(&at, client_.get());
  ASSERT_NE(ok, nullptr);
  ASSERT_TRUE(*ok);
  EXPECT_EQ(GetRange(faxid, 0, 10), std::vector<char>{}) << "page 1 is the new empty one";
  at.page = 1;
  ok = a_del_page_1(&at, client_.get());
  ASSERT_NE(ok, nullptr);
  ASSERT_TRUE(*ok);
  EXPECT_EQ(GetRange(faxid, 0, 10), std::vector<char>{1});
}

TEST_P(DocumentStubs, SignatureTravelsWholeAndInRanges) {
  a_put_sig_i put{};
  Set(put.user, "ANNA");
  char bytes[] = {5, 6, 7, 8, 9};
  put.data = {5, bytes};
  bool_t* ok = a_put_sig_1(&put, client_.get());
  ASSERT_NE(ok, nullptr);
  ASSERT_TRUE(*ok);
  a_get_sigb_i in{};
  Set(in.user, "ANNA");
  // From offset 3 two of the five bytes remain, so a length of 10 is cut to 2, while size still
  // tells the full 5.
  in.offset = 3;
  in.length = 10;
  a_get_sigb_o* range = a_get_sigb_1(&in, client_.get());
  ASSERT_NE(range, nullptr);
  EXPECT_TRUE(range->flag);
  EXPECT_EQ(range->size, 5);
  // The string is built with an explicit length, since the bytes carry no terminating zero.
  EXPECT_EQ(std::string(range->data.page_dat_val, range->data.page_dat_len), std::string("\x08\x09"));
  xdr_free(ztxdr::Proc(xdr_a_get_sigb_o), reinterpret_cast<char*>(range));
  a_userid user{};
  Set(user, "ANNA");
  page_dat* whole = a_get_sig_1(&user, client_.get());
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole->page_dat_len, 5u);
  xdr_free(ztxdr::Proc(xdr_page_dat), reinterpret_cast<char*>(whole));
}

// The generator puts tcp or udp into the test names, where gtest would otherwise use an index.
INSTANTIATE_TEST_SUITE_P(Transports, DocumentStubs, ::testing::Values("tcp", "udp"),
                         [](const auto& info) { return std::string(info.param); });
// Tests belong to the suite named in their TEST_P, so this line runs the journal tests alone and
// does not repeat those of DocumentStubs.
INSTANTIATE_TEST_SUITE_P(Transports, JournalBlocks, ::testing::Values("tcp", "udp"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
