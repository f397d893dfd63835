// The transport harness of a session with two sample transports, "SAMPLE"
// and "SMS": sending by address type, waiting out a busy transport on the
// platform clock, polling into the inbox, non-delivery reports and the
// registered send options.
#include "platform/mapi/transport_harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/clock.h"
#include "platform/mapi/session.h"
#include "tests/platform/mapi/host_fixture.h"

namespace {

using zt::mapi::Folder;
using zt::testing::TextOf;
using zt::testing::TextValue;

// The type is the address type that picks the transport, and the tests show that its case does not
// matter.
struct Recipient {
  const char* name;
  const char* type;
  const char* address;
};

// Occurrences are counted, not lines: the search goes on one character after each hit, so a part
// found twice on a line counts twice.
size_t CountLines(const std::string& log, const std::string& part) {
  size_t count = 0;
  for (size_t at = log.find(part); at != std::string::npos; at = log.find(part, at + 1)) ++count;
  return count;
}
// The messages of a folder come with a reference each. This gives them back, so the pointers in
// the caller's own vector must not be used afterwards.
void Release(std::vector<LPMESSAGE> messages) {
  for (LPMESSAGE m : messages) m->Release();
}

// A non-delivery report's recipients: each one's display name and report text.
void ExpectReportRows(LPMESSAGE report, const std::vector<std::pair<const char*, const char*>>& expected) {
  LPMAPITABLE table = nullptr;
  ASSERT_EQ(report->GetRecipientTable(0, &table), S_OK);
  // The order of the tags fixes the order of the values in each row: lpProps[0] is the name and
  // lpProps[1] the report text.
  SizedSPropTagArray(2, cols) = {2, {PR_DISPLAY_NAME, PR_REPORT_TEXT}};
  LPSRowSet rows = nullptr;
  ASSERT_EQ(HrQueryAllRows(table, reinterpret_cast<LPSPropTagArray>(&cols), nullptr, nullptr, 0, &rows), S_OK);
  // The count is checked first because the loop indexes expected by row number. The rows must also
  // come in the expected order.
  ASSERT_EQ(rows->cRows, expected.size());
  for (ULONG i = 0; i < rows->cRows; ++i) {
    EXPECT_STREQ(rows->aRow[i].lpProps[0].Value.lpszA, expected[i].first);
    EXPECT_STREQ(rows->aRow[i].lpProps[1].Value.lpszA, expected[i].second);
  }
  FreeProws(rows);
  table->Release();
}

class Harness : public ::testing::Test {
 protected:
  // The clock is fixed before anything else so that the session never sees real time. The profile
  // must exist before the logon, and the sample library is reset after it, so that the log a test
  // reads holds only its own calls.
  void SetUp() override {
    ClockFix(std::chrono::system_clock::from_time_t(1700000000));
    ASSERT_EQ(MAPIInitialize(nullptr), S_OK);
    zt::testing::MakeProfile("Work", {"SAMPLE", "SAMPLESMS"});
    ASSERT_EQ(MAPILogonEx(0, const_cast<LPSTR>("Work"), nullptr, 0, &session_), S_OK);
    sample_.Reset();
  }
  // This undoes SetUp in reverse: the session goes before MAPI is shut down, and the clock is
  // released last. The transports' answers are set back to success, as some tests leave them
  // failing. A logon that failed left session_ null.
  void TearDown() override {
    if (session_) {
      session_->Logoff(0, 0, 0);
      session_->Release();
    }
    sample_.SetSubmit("SAMPLE", S_OK, 0);
    sample_.SetSubmit("SMS", S_OK, 0);
    MAPIUninitialize();
    ClockRelease();
  }
  // Time moves only through this call, so waits and polling intervals are exact to the second and
  // take no real time.
  void Advance(int seconds) { ClockFix(ClockNow() + std::chrono::seconds(seconds)); }

  // Submits a message with the recipients.
  void Submit(const char* subject, std::vector<Recipient> recipients, void (*fill)(LPMESSAGE) = nullptr) {
    LPMESSAGE message = nullptr;
    ASSERT_EQ(zt::mapi::CreateOutgoingMessage(session_, &message), S_OK);
    // The fill step runs before the subject is set and before submission, so it can add
    // attachments to a message that is still being written.
    if (fill) fill(message);
    SPropValue s = TextValue(PR_SUBJECT, subject);
    ASSERT_EQ(message->SetProps(1, &s, nullptr), S_OK);
    std::vector<std::vector<SPropValue>> rows;
    void* block = nullptr;
    ASSERT_EQ(MAPIAllocateBuffer(static_cast<ULONG>(CbNewADRLIST(static_cast<ULONG>(recipients.size()))), &block),
              S_OK);
    auto* list = static_cast<LPADRLIST>(block);
    // The block is sized for all recipients, but the list starts empty and grows with each row, so
    // cEntries tells how many entries are in use.
    list->cEntries = 0;
    for (const Recipient& r : recipients) {
      SPropValue type{};
      type.ulPropTag = PR_RECIPIENT_TYPE;
      type.Value.l = 1;  // MAPI_TO
      std::vector<SPropValue> row = {TextValue(PR_DISPLAY_NAME, r.name), TextValue(PR_ADDRTYPE, r.type),
                                     TextValue(PR_EMAIL_ADDRESS, r.address), type};
      ADRENTRY& e = list->aEntries[list->cEntries++];
      e.cValues = static_cast<ULONG>(row.size());
      // Each row needs its own allocation because FreePadrlist frees the entries one by one and
      // then the list.
      ASSERT_EQ(ScDupPropset(static_cast<int>(row.size()), row.data(), MAPIAllocateBuffer, &e.rgPropVals), S_OK);
    }
    ASSERT_EQ(message->ModifyRecipients(MODRECIP_ADD, list), S_OK);
    // ModifyRecipients leaves the list with its caller, so it is freed here. StatusRecips, in a
    // later test, takes its list over.
    FreePadrlist(list);
    // Submitting only queues the message in the outbox; the transports get it when a test runs a
    // pass.
    ASSERT_EQ(message->SubmitMessage(0), S_OK);
    message->Release();
  }
  size_t Count(Folder folder) {
    std::vector<LPMESSAGE> messages = zt::mapi::FolderMessages(session_, folder);
    size_t n = messages.size();
    Release(messages);
    return n;
  }

  // Members are set up before SetUp and destroyed after TearDown, in reverse order, so the folders
  // are there for as long as the library and the session need them.
  zt::testing::HostFolders folders_;
  zt::testing::SampleLibrary sample_;
  LPMAPISESSION session_ = nullptr;
};

// Bob's type is written in lower case and still reaches "SMS". Ann and Cid share one submission,
// and the message moves to the sent items once, after both transports have had their part.
TEST_F(Harness, RecipientsOfTwoAddressTypesReachTheirTwoTransports) {
  Submit("hello", {{"Ann", "SAMPLE", "a-1"}, {"Bob", "sms", "+4917"}, {"Cid", "SAMPLE", "c-3"}});
  EXPECT_EQ(Count(Folder::Outbox), 1u);
  zt::mapi::RunTransportPass(session_);
  std::string log = sample_.Log();
  EXPECT_NE(log.find("XP SAMPLE SubmitMessage Ann Cid -> 0\nXP SAMPLE EndMessage 1\n"), std::string::npos) << log;
  EXPECT_NE(log.find("XP SMS SubmitMessage Bob -> 0\nXP SMS EndMessage 1\n"), std::string::npos) << log;
  EXPECT_EQ(CountLines(log, "XP Idle"), 2u);  // both asked to idle
  EXPECT_EQ(Count(Folder::Outbox), 0u);
  EXPECT_EQ(Count(Folder::SentItems), 1u);
}

TEST_F(Harness, AnEmbeddedMessageGoesWithItsMessageToSentItems) {
  // The attachment's SaveChanges comes after the embedded message has been filled and released; it
  // is the call that keeps the embedded message in the outer one.
  Submit("forward", {{"Ann", "SAMPLE", "a-1"}}, [](LPMESSAGE message) {
    ULONG number = 0;
    LPATTACH attach = nullptr;
    ASSERT_EQ(message->CreateAttach(nullptr, 0, &number, &attach), S_OK);
    LPUNKNOWN unk = nullptr;
    ASSERT_EQ(attach->OpenProperty(PR_ATTACH_DATA_OBJ, &IID_IMessage, 0, MAPI_CREATE | MAPI_MODIFY, &unk), S_OK);
    SPropValue subject = TextValue(PR_SUBJECT, "Weitergeleitet");
    EXPECT_EQ(static_cast<LPMESSAGE>(unk)->SetProps(1, &subject, nullptr), S_OK);
    unk->Release();
    EXPECT_EQ(attach->SaveChanges(0), S_OK);
    attach->Release();
  });
  zt::mapi::RunTransportPass(session_);
  // Reading from the sent items after the pass shows that the embedded message survived the move,
  // not merely that it was stored at submission.
  std::vector<LPMESSAGE> sent = zt::mapi::FolderMessages(session_, Folder::SentItems);
  ASSERT_EQ(sent.size(), 1u);
  LPATTACH attach = nullptr;
  ASSERT_EQ(sent[0]->OpenAttach(0, nullptr, 0, &attach), S_OK);
  LPUNKNOWN unk = nullptr;
  ASSERT_EQ(attach->OpenProperty(PR_ATTACH_DATA_OBJ, &IID_IMessage, 0, 0, &unk), S_OK);
  EXPECT_EQ(TextOf(static_cast<LPMESSAGE>(unk), PR_SUBJECT), "Weitergeleitet");
  unk->Release();
  attach->Release();
  Release(sent);
}

TEST_F(Harness, ABusyTransportIsTriedAgainOnceItsSecondsHavePassed) {
  // The transport asks for 60 seconds. At 59 the message stays in the outbox untried, and at 60 it
  // is tried again.
  sample_.SetSubmit("SAMPLE", MAPI_E_NETWORK_ERROR, 60);
  Submit("later", {{"Ann", "SAMPLE", "a-1"}});
  zt::mapi::RunTransportPass(session_);
  EXPECT_EQ(CountLines(sample_.Log(), "SubmitMessage"), 1u);
  Advance(59);
  zt::mapi::RunTransportPass(session_);
  EXPECT_EQ(CountLines(sample_.Log(), "SubmitMessage"), 1u);
  EXPECT_EQ(Count(Folder::Outbox), 1u);
  sample_.SetSubmit("SAMPLE", S_OK, 0);
  Advance(1);
  zt::mapi::RunTransportPass(session_);
  // The log keeps growing over the passes: two submissions but a single EndMessage, so the attempt
  // that met the busy transport was not followed by one.
  EXPECT_EQ(CountLines(sample_.Log(), "SubmitMessage"), 2u);
  EXPECT_EQ(CountLines(sample_.Log(), "EndMessage"), 1u);
  EXPECT_EQ(Count(Folder::Outbox), 0u);
  EXPECT_EQ(Count(Folder::SentItems), 1u);
}

TEST_F(Harness, PollingFillsTheInboxWithTheMessagesTheTransportSaved) {
  sample_.SetIncoming("SAMPLE", 2, true);
  zt::mapi::RunTransportPass(session_);
  std::vector<LPMESSAGE> inbox = zt::mapi::FolderMessages(session_, Folder::Inbox);
  ASSERT_EQ(inbox.size(), 2u);
  // The order is part of the check: "incoming 1" is listed ahead of "incoming 0".
  EXPECT_EQ(TextOf(inbox[0], PR_SUBJECT), "incoming 1");
  EXPECT_EQ(TextOf(inbox[1], PR_SUBJECT), "incoming 0");
  Release(inbox);

  // Not polled again before its interval; an unsaved message is dropped.
  sample_.SetIncoming("SMS", 1, false);
  sample_.SetIncoming("SAMPLE", 1, true);
  // The clock has not moved since the first pass, so the newly offered messages stay with their
  // transports and the inbox remains at 2.
  zt::mapi::RunTransportPass(session_);
  EXPECT_EQ(Count(Folder::Inbox), 2u);
  // After the interval both transports are polled. The message from "SAMPLE" is saved and makes 3,
  // while the one from "SMS" is not and adds nothing.
  Advance(zt::mapi::kPollSeconds);
  zt::mapi::RunTransportPass(session_);
  EXPECT_EQ(Count(Folder::Inbox), 3u);
}

// The report is requested straight from the support object, without submitting or running a pass,
// so what it holds comes only from this message and this list.
TEST_F(Harness, StatusRecipsLeavesANonDeliveryReportWithEachReportText) {
  LPMESSAGE original = nullptr;
  ASSERT_EQ(zt::mapi::CreateOutgoingMessage(session_, &original), S_OK);
  SPropValue props[3] = {TextValue(PR_SUBJECT, "quarterly"), TextValue(PR_MESSAGE_CLASS, "IPM.Note"), {}};
  props[2].ulPropTag = PR_CLIENT_SUBMIT_TIME;
  props[2].Value.ft = FILETIME{0x12345678, 0x01D00000};
  ASSERT_EQ(original->SetProps(3, props, nullptr), S_OK);
  void* block = nullptr;
  ASSERT_EQ(MAPIAllocateBuffer(static_cast<ULONG>(CbNewADRLIST(2)), &block), S_OK);
  auto* list = static_cast<LPADRLIST>(block);
  list->cEntries = 2;
  const char* names[] = {"Ann", "Bob"};
  const char* texts[] = {"line busy", "no answer"};
  for (int i = 0; i < 2; ++i) {
    SPropValue row[] = {TextValue(PR_DISPLAY_NAME, names[i]), TextValue(PR_REPORT_TEXT, texts[i])};
    list->aEntries[i].cValues = 2;
    ASSERT_EQ(ScDupPropset(2, row, MAPIAllocateBuffer, &list->aEntries[i].rgPropVals), S_OK);
  }
  zt::mapi::ProviderLibrary library;
  ASSERT_EQ(zt::mapi::ProviderLibrary::Load("samplesvc.dll", &library), S_OK);
  // The support object is obtained through a function the sample library exports, the same library
  // the session has loaded as its transport, so the report goes to this session's inbox.
  auto* support = reinterpret_cast<IMAPISupport* (*)()>(library.Symbol("SampleTransportSupport"))();
  ASSERT_EQ(support->StatusRecips(original, list), S_OK);  // the list is MAPI's now
  original->Release();

  std::vector<LPMESSAGE> inbox = zt::mapi::FolderMessages(session_, Folder::Inbox);
  ASSERT_EQ(inbox.size(), 1u);
  // The class is built around the original's: "REPORT." before "IPM.Note" and ".NDR" after it.
  EXPECT_EQ(TextOf(inbox[0], PR_MESSAGE_CLASS), "REPORT.IPM.Note.NDR");
  EXPECT_EQ(TextOf(inbox[0], PR_ORIGINAL_SUBJECT), "quarterly");
  LPSPropValue when = nullptr;
  ASSERT_EQ(HrGetOneProp(inbox[0], PR_ORIGINAL_SUBMIT_TIME, &when), S_OK);
  EXPECT_EQ(when->Value.ft.dwLowDateTime, 0x12345678u);
  MAPIFreeBuffer(when);
  // An ASSERT in the helper returns only from the helper; this wrapper ends the test as well.
  ASSERT_NO_FATAL_FAILURE(ExpectReportRows(inbox[0], {{names[0], texts[0]}, {names[1], texts[1]}}));
  Release(inbox);
}

TEST_F(Harness, ARecipientNoTransportTakesIsReportedUndeliverable) {
  Submit("where", {{"Ann", "SAMPLE", "a-1"}, {"Dee", "X400", "c=de"}});
  // The report is already there before any pass, so the lack of a transport for "X400" is found at
  // submission. Ann's share is not held back and goes out in the pass that follows.
  std::vector<LPMESSAGE> inbox = zt::mapi::FolderMessages(session_, Folder::Inbox);
  ASSERT_EQ(inbox.size(), 1u);
  EXPECT_EQ(TextOf(inbox[0], PR_SUBJECT), "Undeliverable: where");
  Release(inbox);
  zt::mapi::RunTransportPass(session_);
  EXPECT_NE(sample_.Log().find("XP SAMPLE SubmitMessage Ann -> 0"), std::string::npos);
  EXPECT_EQ(Count(Folder::SentItems), 1u);
}

// MAPI_E_NO_ACCESS is final, unlike the network error of the busy transport: there is no second
// attempt, and the report names only the recipient of the transport that refused.
TEST_F(Harness, ARefusedMessageIsReportedUndeliverableNotSent) {
  sample_.SetSubmit("SMS", MAPI_E_NO_ACCESS, 0);
  Submit("denied", {{"Ann", "SAMPLE", "a-1"}, {"Bob", "SMS", "+4917"}});
  zt::mapi::RunTransportPass(session_);
  sample_.SetSubmit("SMS", S_OK, 0);
  std::vector<LPMESSAGE> inbox = zt::mapi::FolderMessages(session_, Folder::Inbox);
  ASSERT_EQ(inbox.size(), 1u);
  EXPECT_EQ(TextOf(inbox[0], PR_SUBJECT), "Undeliverable: denied");
  ASSERT_NO_FATAL_FAILURE(ExpectReportRows(inbox[0], {{"Bob", "The transport refused the message."}}));
  Release(inbox);
  EXPECT_EQ(Count(Folder::SentItems), 1u);  // Ann's share went out
}

TEST_F(Harness, RecipientOptionsOpenThroughTheRegisteredOrdinal) {
  LPPROPDATA source = nullptr;
  ASSERT_EQ(CreateIProp(nullptr, MAPIAllocateBuffer, MAPIAllocateMore, MAPIFreeBuffer, nullptr, &source),
            S_OK);
  LPMAPIPROP wrapped = nullptr;
  ASSERT_EQ(zt::mapi::OpenRecipientOptions(session_, "sms", source, &wrapped), S_OK);
  // The callback hands back the object it was given, so wrapped and source are one object with two
  // references, and each is released once.
  EXPECT_EQ(wrapped, static_cast<LPMAPIPROP>(source));
  EXPECT_EQ(sample_.Log(), "OptionsCallback flags=1 data=opts support\n");
  wrapped->Release();
  // With no options registered for the address type the call fails, and source, still held by the
  // test, remains to be released.
  EXPECT_EQ(zt::mapi::OpenRecipientOptions(session_, "X400", source, &wrapped), MAPI_E_NOT_FOUND);
  source->Release();
}

}  // namespace
