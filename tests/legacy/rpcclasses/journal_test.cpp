// The document class over real RPC: journal blocks, pages in blocks of the
// configured length, page and document operations, flags, comments, logs,
// printing, sending and scanning.
#include "legacy/rpcclasses/journal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/xdr/fixed_fields.h"
#include "tests/legacy/rpcclasses/class_fixture.h"

namespace {

using ztlegacytest::ClassTest;
using ztlegacytest::kUser;
using zttest::Bytes;
using zttest::Fault;
using zttest::HostState;
using zttest::StoredDocument;
using ztxdr::FieldText;

// Runs the document class against a real test server, with a fresh login for each test. Documents
// are mostly planted straight in the server's store, the journal_ object then works on them
// through RPC, and the outcome is read back both from its results and from the store. Call counts
// and injected faults on the host "alpha" show how many remote calls a method needs and what it
// does when one of them fails. A result of 0 is success, 4 comes back when the server refuses or
// does not find something, and 12 when there is no connection.
class JournalTest : public ClassTest {
 protected:
  // The base set-up has to come first, since it starts the server and adds the user that LogIn
  // uses. A failed login is a fatal failure here, so gtest does not run the test body.
  void SetUp() override {
    ClassTest::SetUp();
    LogIn();
  }

  // Puts the document into the store directly, so no RPC is made and the call counts of a test
  // stay unaffected. Page p holds ten bytes of the value p, so page 2 is ten times 0x02 and a test
  // can tell from the content where a copied page came from.
  int32_t AddDocument(short pot, int pages = 0) {
    int32_t id = 0;
    With([&](HostState& h) {
      id = h.store.AddDocument(kUser, pot);
      StoredDocument& d = *h.store.Find(kUser, id);
      for (short p = 1; p <= pages; ++p) d.pages[{p, 0}] = Bytes(10, static_cast<uint8_t>(p));
      if (pot == 2) d.desk.short1 = static_cast<short>(pages);
    });
    return id;
  }
  // Returns a copy taken at the time of the call; a test has to call it again after each change.
  // The id must exist, because the result of Find is used without a check.
  StoredDocument Document(int32_t id) {
    return Read<StoredDocument>([&](HostState& h) { return *h.store.Find(kUser, id); });
  }

  JOURNAL journal_;
};

// The list holds untyped pointers, so the flag must match the pot that was loaded: true for
// a_e_rec, false for a_p_rec. A null list gives an empty vector, which then fails the comparison
// instead of crashing the test.
std::vector<long> Ids(PTRLIST* list, bool received) {
  std::vector<long> ids;
  for (long i = 0; list && i < list->getSize(); ++i)
    ids.push_back(received ? static_cast<a_e_rec*>((*list)[i])->faxid : static_cast<a_p_rec*>((*list)[i])->faxid);
  return ids;
}

TEST_F(JournalTest, ListsBlocksForwardAndBackward) {
  std::vector<long> ids;
  for (int i = 0; i < 5; ++i) ids.push_back(AddDocument(1));
  AddDocument(2);
  ASSERT_EQ(journal_.loadDocPtrList(topf_received, sel_all, 0, 3), 0);
  EXPECT_EQ(Ids(journal_.getEDocPtrList(), true), (std::vector<long>{ids[0], ids[1], ids[2]}));
  // A negative count goes back from the start id, which is itself part of the block: from ids[3]
  // with -2 come ids[2] and ids[3].
  ASSERT_EQ(journal_.loadDocPtrList(topf_received, sel_all, ids[3], -2), 0);
  EXPECT_EQ(Ids(journal_.getEDocPtrList(), true), (std::vector<long>{ids[2], ids[3]})) << "ascending both ways";
  ASSERT_EQ(journal_.loadDocPtrList(topf_desk, sel_all, 0, 10), 0);
  EXPECT_EQ(journal_.getPDocPtrList()->getSize(), 1);

  // A login the server no longer knows gives 4 before any list call.
  With([](HostState& h) { h.logins.clear(); });
  // The count in the next check stays at 2 although three lists were loaded before, so not every
  // pot is listed through call 85; the failed load adds nothing to it.
  EXPECT_EQ(journal_.loadDocPtrList(topf_received, sel_all, 0, 3), 4);
  EXPECT_EQ(Calls("alpha", 85), 2);
}

TEST_F(JournalTest, PagesTravelInBlocksOfTheConfiguredLength) {
  std::vector<char> bytes(40000);
  // As 7 is odd, i * 7 runs through all 256 byte values, zero included. Code that took the page
  // for text and stopped at a zero byte would fail the comparison.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  page_dat page{static_cast<u_int>(bytes.size()), bytes.data()};
  struct Case {
    const char* setting;  // null: unset
    int put_calls;        // 40000 bytes in blocks of the held length
  } cases[] = {{nullptr, 3}, {"100", 79}, {"512", 79}, {"20000", 2}, {"99999", 2}, {"-1", 79}};
  // The unset case has to be first, because a value written to zentra.ini stays for the cases
  // after it. 512 is the least length: 40000 / 512 is 78.125, so 79 calls, and 100 and -1 give the
  // same 79. 99999 is held down to a length that still needs 2 calls. The one journal_ object
  // follows each change, so the length is not fixed when it is constructed.
  for (const Case& c : cases) {
    if (c.setting) Setting("MaxPageBlockLen", c.setting);
    long id = journal_.makeDoc();
    ASSERT_GT(id, 0);
    // The counter runs on over the cases, so only the difference belongs to this page.
    int before = Calls("alpha", 60);
    ASSERT_EQ(journal_.putDocPage(id, 1, JOURNAL::clssetPCTAsIs, &page), 0);
    EXPECT_EQ(Calls("alpha", 60) - before, c.put_calls) << (c.setting ? c.setting : "unset");
    StoredDocument d = Document(static_cast<int32_t>(id));
    EXPECT_EQ((d.pages[{1, 0}]), Bytes(bytes.begin(), bytes.end()));
    page_dat* back = journal_.getDocPage(topf_desk, id, 1, JOURNAL::clssetPCTAsIs);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::string(back->page_dat_val, back->page_dat_len), std::string(bytes.begin(), bytes.end()));
  }
  EXPECT_EQ(journal_.getDocPage(topf_desk, 999, 1, 0), nullptr) << "no such document";
  // The first block passes and the second is refused. The last setting, -1, is still in force, so
  // the page is long enough to have a second block.
  server().SetFault("alpha", 60, Fault::Refuse(0).After(1));
  EXPECT_EQ(journal_.putDocPage(journal_.makeDoc(), 1, 0, &page), 4) << "a refused block stops the page";
}

TEST_F(JournalTest, PrintDocumentsBelongToThePrintOwner) {
  With([](HostState& h) {
    // The session belongs to "bauer", but print documents are stored under ".winpr", so that user
    // has to exist on the server.
    h.AddUser(".winpr", "");
    ts_o_printer printer{};
    std::strcpy(printer.name, "lp1");
    h.store.printers["lp1"] = printer;
  });
  long id = journal_.makePrintDoc();
  ASSERT_GT(id, 0);
  char text[] = "hello";
  // The length 5 leaves out the terminating zero of the text.
  page_dat page{5, text};
  EXPECT_EQ(journal_.putPrintDocPage(id, 1, JOURNAL::clssetPCTAscii, &page), 0);
  EXPECT_EQ(journal_.printPrintDoc(topf_desk, id, 1, 1, "lp1", 2), 0);
  // One print is recorded although the last argument of the call was 2.
  EXPECT_EQ(Read<size_t>([&](HostState& h) { return h.store.Find(".winpr", id)->prints.size(); }), 1u);
  EXPECT_EQ(journal_.delPrintDoc(topf_desk, id), 0);
  EXPECT_EQ(Read<bool>([&](HostState& h) { return h.store.Find(".winpr", id) == nullptr; }), true);
}

TEST_F(JournalTest, PageAndDocumentOperations) {
  int32_t source = AddDocument(1, 3);
  long target = journal_.makeDoc();
  ASSERT_GT(target, 0);
  // The page count of the target goes from 0 to 3 by the copy, to 4 by the insertion and back to 3
  // by the deletion, so page 9 does not exist and deleting it gives 4.
  EXPECT_EQ(journal_.copyDoc(topf_received, source, target), 0);
  EXPECT_EQ(Document(static_cast<int32_t>(target)).pages.size(), 3u);
  EXPECT_EQ(journal_.insertDocPage(target, 1), 0);
  EXPECT_EQ(Document(static_cast<int32_t>(target)).pages.size(), 4u);
  EXPECT_EQ(journal_.delPoolPage(target, 1), 0);
  EXPECT_EQ(journal_.delPoolPage(target, 9), 4);
  EXPECT_EQ(journal_.copyDocPage(topf_received, source, 2, target, 1), 0);
  // Page 2 of the source is ten bytes of 2, which shows that the page was taken from the source
  // position and put at target position 1.
  EXPECT_EQ((Document(static_cast<int32_t>(target)).pages[{1, 0}]), Bytes(10, 2));
  EXPECT_EQ(journal_.delDoc(topf_desk, target), 0);
  EXPECT_EQ(journal_.delDoc(topf_desk, target), 4);
}

TEST_F(JournalTest, CombineGoesOnAfterAFailureThatIsNotARefusal) {
  int32_t first = AddDocument(1, 2);
  int32_t second = AddDocument(1, 2);
  // Document 777 does not exist, but its page count of 0 leaves nothing to copy, so it causes no
  // refusal.
  fax_info documents[] = {{topf_received, first, 2}, {topf_received, 777, 0}, {topf_received, second, 2}};
  // The second copy is lost on the way: the others still arrive.
  server().SetFault("alpha", 16, Fault::SystemError().After(1).Times(1));
  long combined = journal_.combineDocs(documents, 3);
  ASSERT_GT(combined, 0);
  StoredDocument d = Document(static_cast<int32_t>(combined));
  // Four pages were asked for and one copy was lost: page 2 of the first document. The next page
  // takes its place, so the result is page 1 of the first, then pages 1 and 2 of the second,
  // without a gap.
  EXPECT_EQ(d.pages.size(), 3u);
  EXPECT_EQ((d.pages[{1, 0}]), Bytes(10, 1));
  EXPECT_EQ((d.pages[{2, 0}]), Bytes(10, 1));
  EXPECT_EQ((d.pages[{3, 0}]), Bytes(10, 2));
  EXPECT_EQ(Calls("alpha", 42), 1) << "the new document is marked new";

  // The first copy passes and the second is refused. Unlike the lost copy above, this gives -1
  // instead of a document id.
  server().SetFault("alpha", 16, Fault::Refuse(0).After(1));
  EXPECT_EQ(journal_.combineDocs(documents, 3), -1) << "a refused copy ends it";
}

TEST_F(JournalTest, FlagsCommentsAndInformation) {
  int32_t id = AddDocument(1, 2);
  EXPECT_EQ(journal_.setbif(topf_received, id, 1), 0);
  EXPECT_EQ(journal_.isBifStatus(topf_received, 0), 1);
  a_get_inf_o* info = journal_.getDocInf(topf_received, id, 1);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->pages, 2);
  EXPECT_EQ(journal_.isBifStatus(topf_received, 0), 0) << "reading with flag 1 clears the new flag";
  EXPECT_EQ(journal_.putComment2Doc(topf_received, id, "a comment that is longer than thirty characters"), 0);
  a_e_rec* record = journal_.getEDoc(id);
  ASSERT_NE(record, nullptr);
  // The comment is cut to 30 characters, and the last of them is the blank after "than", which
  // FieldText keeps.
  EXPECT_EQ(FieldText(record->comment), "a comment that is longer than ");
  EXPECT_EQ(journal_.getEDoc(4242), nullptr);

  int32_t desk = AddDocument(2);
  EXPECT_EQ(journal_.setPublic(desk, 1), 0);
  EXPECT_TRUE(Document(desk).is_public);
}

TEST_F(JournalTest, LogsAreReadUpToSixtyFourKilobytes) {
  int32_t id = AddDocument(1);
  int32_t length = -1;
  EXPECT_EQ(journal_.getLog(topf_received, id, 0, &length), nullptr) << "no log yet";
  EXPECT_EQ(journal_.putLog(topf_received, id, "first line"), 0);
  char* text = journal_.getLog(topf_received, id, 0, &length);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "first line\n");
  // The ten characters of the line and the newline that is added to it.
  EXPECT_EQ(length, 11);

  // 1000 lines of 99 characters and a newline make 100000 bytes, well over the limit of 65536. The
  // strlen check below also shows that a terminating zero follows the last of the 65536
  // characters.
  With([&](HostState& h) { h.store.Find(kUser, id)->log.assign(1000, std::string(99, 'x')); });
  text = journal_.getLog(topf_received, id, 0, &length);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(length, 65536);
  EXPECT_EQ(std::strlen(text), 65536u);
}

TEST_F(JournalTest, PrintSendCancelRestartAndScan) {
  With([](HostState& h) {
    ts_o_printer printer{};
    std::strcpy(printer.name, "lp1");
    h.store.printers["lp1"] = printer;
  });
  int32_t id = AddDocument(2, 1);
  EXPECT_EQ(journal_.printDoc(topf_desk, id, 1, 1, "lp1", 1), 0);
  EXPECT_EQ(journal_.printDoc(topf_desk, id, 1, 1, "nolp", 1), 4);

  a_s_rec job{};
  ztxdr::SetFieldText(job.number, "0049891234");
  job.net_type = 1;
  EXPECT_EQ(journal_.sendDoc(id, &job), 0);
  ASSERT_EQ(journal_.loadDocPtrList(topf_send, sel_all, 0, 10), 0);
  ASSERT_EQ(journal_.getSDocPtrList()->getSize(), 1);
  // sendDoc gives only a result code, so the id of the job has to come from the list of the sent
  // pot.
  const int32_t jobid = static_cast<a_s_rec*>((*journal_.getSDocPtrList())[0])->faxid;
  a_s_rec* sent = journal_.getSDoc(jobid);
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(FieldText(sent->number), "0049891234");
  EXPECT_EQ(journal_.cancelJob(jobid), 0);
  EXPECT_EQ(journal_.cancelJob(jobid), 4) << "already cancelled";
  // A cancelled job can still be restarted, though it cannot be cancelled twice.
  EXPECT_EQ(journal_.restartSendJob(jobid), 0);
  EXPECT_EQ(Document(jobid).restarts, 1);
  EXPECT_EQ(journal_.sendDoc(4242, &job), 4);

  EXPECT_EQ(journal_.scanDoc("scan1", ZENTRA::clssetHWFScan, "scanned today"), 0);
  auto scans = Read<std::vector<ts_a_put_scan_i>>([](HostState& h) { return h.store.Owner(kUser).scans; });
  ASSERT_EQ(scans.size(), 1u);
  EXPECT_EQ(FieldText(scans[0].scanner), "scan1");
  EXPECT_EQ(scans[0].features, 16);
}

TEST_F(JournalTest, ForwardHandsADocumentToAnotherUser) {
  With([](HostState& h) { h.AddUser("carl", "x"); });
  int32_t id = AddDocument(1, 2);
  EXPECT_EQ(journal_.forwardDoc(topf_received, id, "", "carl", "", topf_received), 0);
  // Collects the page count of each document that carl owns, so the single value 2 proves both
  // that one document arrived and that it has both pages.
  auto carls = Read<std::vector<short>>([](HostState& h) {
    std::vector<short> pages;
    for (const auto& [faxid, d] : h.store.Owner("carl").documents) pages.push_back(static_cast<short>(d.pages.size()));
    return pages;
  });
  EXPECT_EQ(carls, (std::vector<short>{2}));
  EXPECT_EQ(journal_.forwardDoc(topf_received, id, "", "nobody", "", topf_received), 4);
  EXPECT_EQ(journal_.forwardDoc(topf_received, 4242, "", "carl", "", topf_received), 4);
}

// Each send of a desk document is a job of its own in the sent pot, with
// the number it was sent to; the desk document stays until it is deleted.
TEST_F(JournalTest, SentJobsAndTheirList) {
  int32_t id = AddDocument(2, 1);
  a_s_rec job{};
  ztxdr::SetFieldText(job.comment, "job");
  // The same record is sent twice with only the number changed, so the two jobs differ by nothing
  // else that the test sets.
  for (const char* number : {"0891", "0892"}) {
    ztxdr::SetFieldText(job.number, number);
    ASSERT_EQ(journal_.sendDoc(id, &job), 0);
  }
  ASSERT_EQ(journal_.loadDocPtrList(topf_send, sel_all, 0, 10), 0);
  PTRLIST* sent = journal_.getSDocPtrList();
  ASSERT_EQ(sent->getSize(), 2);
  std::vector<std::string> numbers;
  for (long i = 0; i < sent->getSize(); ++i) {
    const auto* rec = static_cast<a_s_rec*>((*sent)[i]);
    EXPECT_NE(rec->faxid, id) << "a job has a fax id of its own";
    EXPECT_EQ(rec->pages, 1);
    EXPECT_EQ(FieldText(rec->comment), "job");
    numbers.push_back(FieldText(rec->number));
  }
  EXPECT_EQ(numbers, (std::vector<std::string>{"0891", "0892"}));
  EXPECT_NE(journal_.getPDoc(id), nullptr) << "the desk document stays";
  EXPECT_EQ(journal_.delDoc(topf_desk, id), 0);
  EXPECT_EQ(journal_.getPDoc(id), nullptr) << "no longer on the desk";
  // The list is loaded anew, since the earlier one was read before the desk document was deleted.
  ASSERT_EQ(journal_.loadDocPtrList(topf_send, sel_all, 0, 10), 0);
  EXPECT_EQ(journal_.getSDocPtrList()->getSize(), 2) << "the jobs stay";
}

// The arguments do not matter here, as the missing connection is reported first: methods with a
// result code give 12, those that return a pointer give null.
TEST_F(JournalTest, EveryMethodAnswersTwelveWithoutConnection) {
  ZENTRA::CleanupHostConnection();
  page_dat page{};
  EXPECT_EQ(journal_.isBifStatus(1, 0), 12);
  EXPECT_EQ(journal_.loadDocPtrList(1, 0, 0, 5), 12);
  EXPECT_EQ(journal_.putDocPage(1, 1, 0, &page), 12);
  EXPECT_EQ(journal_.makeDoc(), 12);
  EXPECT_EQ(journal_.cancelJob(1), 12);
  EXPECT_EQ(journal_.scanDoc("s", 1, "c"), 12);
  EXPECT_EQ(journal_.getDocPage(1, 1, 1, 0), nullptr);
  EXPECT_EQ(journal_.getEDoc(1), nullptr);
}

}  // namespace
