// Finished sent documents become delivery and non-delivery reports: the
// sent message restored from its envelope on the server, the report's
// properties and recipient rows, the sent message embedded with its pages
// after the cover, and the marking and deletion when no report is wanted.
// Over real RPC against the test server.
#include "mapi/providers/tnef_envelope.h"
#include "mapi/providers/transport.h"
#include "platform/mapi/mapi_guids.h"
#include "tests/mapi/providers/incoming_fixture.h"

namespace zttest {
namespace {

constexpr int32_t kCreated = 1699990000;
constexpr int32_t kDelivered = 1699993600;
// Comes back in the report text as "errstat 3". Send gives a delivery time only for
// A_SEND_DELIVERED, so this status leaves it 0.
constexpr short kFailedStatus = 3;

// A sent fax of a cover and two pages, with its send record.
struct Sent {
  short errorStatus = kFailedStatus;
  bool reportRequested = false;
  // Goes into the envelope as PR_ZT_COVER_PAGE. With 1 the embedded fax has two of the three
  // stored pages, with 0 all three.
  LONG coverPage = 1;
  bool envelope = true;  // its envelope kept with it
};

// The embedded message of attachment number, or null.
LPMESSAGE OpenEmbedded(LPMESSAGE message, ULONG number) {
  // The attachment is released here on both outcomes; a message that is returned belongs to the
  // caller, who must release it.
  LPATTACH attach = nullptr;
  if (message->OpenAttach(number, nullptr, 0, &attach) != S_OK) return nullptr;
  LPUNKNOWN unknown = nullptr;
  const HRESULT hr = attach->OpenProperty(PR_ATTACH_DATA_OBJ, &IID_IMessage, 0, 0, &unknown);
  attach->Release();
  return hr == S_OK ? static_cast<LPMESSAGE>(unknown) : nullptr;
}

class DeliveryReportTest : public IncomingTest {
 protected:
  void SetUp() override {
    IncomingTest::SetUp();
    // The account whose name the failure test looks for in the report's sender.
    server().WithHost(kHost, [](HostState& h) { h.AddUser("LOGO", "logo"); });
  }

  // Stores the document in the user's sent pot first, because the envelope is then encoded under
  // the faxid that this yields. Returns that faxid, so a test can look the document up after the
  // poll.
  int32_t Send(const Sent& s) {
    int32_t faxid = 0;
    server().WithHost(kHost, [&](HostState& h) {
      faxid = h.store.AddDocument(kUser, kPotSent);
      StoredDocument& d = *h.store.Find(kUser, faxid);
      d.pages = {{{1, 0}, FaxPage(50)}, {{2, 0}, FaxPage(400)}, {{3, 0}, FaxPage(800)}};
      d.log = {"Senden 1"};
      d.read_flag = true;
      auto& job = d.job.job;
      job.pages = 3;
      job.error_status = s.errorStatus;
      job.value1 = kCreated;
      // A time of 0 is what makes the delivered column of a failed fax's row come out as "-".
      job.delivery_time = s.errorStatus == A_SEND_DELIVERED ? kDelivered : 0;
      job.net_type = A_NET_FAX;
      SetFieldText(job.number, "+49301234");
      SetFieldText(job.comment, "Kommentar");
    });
    if (s.envelope) {
      LPMESSAGE sent = nullptr;
      EXPECT_EQ(zt::mapi::CreateMessage(nullptr, &sent), S_OK);
      // sizeof counts the terminating zero too, so the entry id is 7 bytes long.
      const char entry[] = "\1\2anna";
      SPropValue values[] = {TextValue(PR_SUBJECT, "Angebot"), TextValue(PR_SENDER_NAME, "Anna Adler"),
                             BinaryValue(PR_SENDER_ENTRYID, entry, sizeof entry),
                             BooleanValue(PR_ORIGINATOR_DELIVERY_REPORT_REQUESTED, s.reportRequested),
                             LongValue(PR_ZT_COVER_PAGE, s.coverPage)};
      EXPECT_EQ(sent->SetProps(static_cast<ULONG>(std::size(values)), values, nullptr), S_OK);
      EXPECT_EQ(EncodeTnefData(SessionTest::support_, probe_.get(), sent, faxid, kPotSent), S_OK);
      sent->Release();
    }
    return faxid;
  }

  // Incoming copies are off, so a poll finds only sent documents; remove chooses between deleting
  // a finished document and just marking it.
  IXPLogon* ReportingLogon(bool remove = false) {
    return LogonWith({.incomingCopy = false, .outgoingReport = true, .outgoingDelete = remove});
  }

  // The report's recipient rows as text: "<report text>|<pages>|<delivered>".
  static std::vector<std::string> Rows(LPMESSAGE message) {
    std::vector<std::string> out;
    LPMAPITABLE table = nullptr;
    EXPECT_EQ(message->GetRecipientTable(0, &table), S_OK);
    // The order here fixes the indexes v[0] to v[3] below. The report time adds a fourth field to
    // each row, "timed" or "-".
    SizedSPropTagArray(4, columns) = {4, {PR_REPORT_TEXT, PR_ZT_REPORT_PAGES, PR_DELIVER_TIME, PR_REPORT_TIME}};
    LPSRowSet rows = nullptr;
    EXPECT_EQ(HrQueryAllRows(table, reinterpret_cast<LPSPropTagArray>(&columns), nullptr, nullptr, 0, &rows), S_OK);
    // A failed EXPECT does not stop the function, so rows may still be null here.
    for (ULONG r = 0; rows && r < rows->cRows; ++r) {
      const SPropValue* v = rows->aRow[r].lpProps;
      // A column the row lacks comes back with an error type in its tag, so each type is checked
      // before its value is read. A failed fax of three pages reads "errstat 3\n|3|-|timed".
      std::string row = PROP_TYPE(v[0].ulPropTag) == PT_STRING8 ? v[0].Value.lpszA : "-";
      row += "|" + (PROP_TYPE(v[1].ulPropTag) == PT_LONG ? std::to_string(v[1].Value.l) : std::string("-"));
      row += PROP_TYPE(v[2].ulPropTag) == PT_SYSTIME ? "|delivered" : "|-";
      row += PROP_TYPE(v[3].ulPropTag) == PT_SYSTIME ? "|timed" : "|-";
      out.push_back(row);
    }
    FreeProws(rows);
    table->Release();
    return out;
  }
};

TEST_F(DeliveryReportTest, AFailedFaxGivesANonDeliveryReportWithTheSentMessageEmbedded) {
  struct Case {
    LONG cover;
    int tiffPages;  // the embedded pages: after the cover when there was one
  };
  // Three pages are stored each time: a cover of 1 leaves 3 - 1 = 2 in the embedded TIFF, a cover
  // of 0 leaves 3.
  for (const Case c : {Case{1, 2}, Case{0, 3}}) {
    SCOPED_TRACE(c.cover);
    EndLogon();
    ReportingLogon();
    const int32_t faxid = Send({.coverPage = c.cover});
    ASSERT_EQ(Poll(), 1u);
    MessagePtr report(Start());
    LPMESSAGE m = report.get();
    EXPECT_TRUE(zt::mapi::MessageWasSaved(m));
    EXPECT_EQ(ValueOf(m, PR_MESSAGE_CLASS), "REPORT.IPM.Note.NDR");
    EXPECT_EQ(ValueOf(m, PR_SUBJECT), "FaxDeliveryError Angebot");
    EXPECT_EQ(ValueOf(m, PR_NORMALIZED_SUBJECT), "FaxDeliveryError Angebot");
    EXPECT_EQ(ValueOf(m, PR_ORIGINAL_SUBJECT), "Angebot");
    EXPECT_EQ(ValueOf(m, PR_RCVD_REPRESENTING_NAME), "Anna Adler");
    EXPECT_EQ(ValueOf(m, PR_ZT_COVER_PAGE), "<missing>");  // the envelope's own values are gone
    EXPECT_NE(ValueOf(m, PR_SENDER_NAME).find("LOGO"), std::string::npos) << ValueOf(m, PR_SENDER_NAME);
    // The row counts all 3 pages in both cases, though the embedded TIFF leaves the cover out.
    EXPECT_EQ(Rows(m), std::vector<std::string>{"errstat 3\n|3|-|timed"});

    const std::vector<SeenAttachment> attachments = Attachments(m);
    ASSERT_EQ(attachments.size(), 1u);
    EXPECT_EQ(attachments[0].method, ATTACH_EMBEDDED_MSG);
    LPMESSAGE original = OpenEmbedded(m, 0);
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(ValueOf(original, PR_SUBJECT), "Angebot");
    EXPECT_EQ(ValueOf(original, PR_MESSAGE_CLASS), "IPM.Note");
    EXPECT_EQ(ValueOf(original, PR_BODY), "");
    // Needed before the comparison below, which would also hold if both values were "<missing>".
    EXPECT_NE(ValueOf(original, PR_DISPLAY_TO), "<missing>");
    EXPECT_EQ(ValueOf(original, PR_DISPLAY_TO), ValueOf(m, PR_ORIGINAL_DISPLAY_TO));
    const std::vector<SeenAttachment> pages = Attachments(original);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].file, "fax.tif");
    EXPECT_EQ(pages[1].file, "FaxLogFile.txt");
    EXPECT_EQ(pages[1].bytes, "Senden 1\n");
    const std::string info = Tool({"tiffinfo", Saved(pages[0])});
    // tiffinfo prints this line once for each page's directory, so its count is the page count.
    EXPECT_EQ(Occurrences(info, "TIFF Directory at offset"), static_cast<size_t>(c.tiffPages)) << info;
    original->Release();
    // This logon does not delete, so the document stays on the server and carries the fetched
    // status instead.
    EXPECT_EQ(Document(faxid).status, kFetchedStatus);
    // Empties the store so that the next case's poll can find only its own document.
    server().WithHost(kHost, [](HostState& h) { h.store.documents.clear(); });
  }
}

TEST_F(DeliveryReportTest, ADeliveredFaxGivesAReportOnlyWhenItsSenderAskedForOne) {
  struct Case {
    bool requested;
    bool remove;
    bool report;
  };
  const Case cases[] = {{true, false, true}, {false, false, false}, {false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.requested << c.remove);
    EndLogon();
    ReportingLogon(c.remove);
    // Cleared after the logon, so the call counts at the end of the loop belong to this case's
    // document alone.
    server().WithHost(kHost, [](HostState& h) { h.calls.clear(); });
    const int32_t faxid = Send({.errorStatus = A_SEND_DELIVERED, .reportRequested = c.requested});
    // The poll announces the document even when no report is wanted; Start then deals with it and
    // leaves its message unsaved.
    ASSERT_EQ(Poll(), 1u);
    MessagePtr report(Start());
    EXPECT_EQ(zt::mapi::MessageWasSaved(report.get()), c.report);
    if (c.report) {
      EXPECT_EQ(ValueOf(report.get(), PR_MESSAGE_CLASS), "REPORT.IPM.Note.DR");
      EXPECT_EQ(ValueOf(report.get(), PR_SUBJECT), "FaxDelivered Angebot");
      EXPECT_EQ(Rows(report.get()), std::vector<std::string>{"errstat 5\n|3|delivered|timed"});
      // Unlike the non-delivery report, this one does not embed the sent message.
      EXPECT_TRUE(Attachments(report.get()).empty());
    }
    EXPECT_EQ(Exists(faxid), !c.remove);
    EXPECT_EQ(AlphaCalls(kProcDeleteDocument), c.remove ? 1 : 0);
    // The status is exchanged once in every case, also when the document is deleted.
    EXPECT_EQ(AlphaCalls(kProcExchangeStatus), 1);
    server().WithHost(kHost, [](HostState& h) { h.store.documents.clear(); });
  }
}

TEST_F(DeliveryReportTest, WithoutItsEnvelopeAFailureIsStillReportedToTheLogonsUser) {
  ReportingLogon();
  // Without an envelope the sent subject and the sender's name are not available; what remains is
  // the send record with its comment "Kommentar".
  Send({.envelope = false});
  ASSERT_EQ(Poll(), 1u);
  MessagePtr report(Start());
  LPMESSAGE m = report.get();
  EXPECT_TRUE(zt::mapi::MessageWasSaved(m));
  EXPECT_EQ(ValueOf(m, PR_MESSAGE_CLASS), "REPORT.IPM.Note.NDR");
  // The record's comment stands in for the subject it cannot restore.
  EXPECT_EQ(ValueOf(m, PR_SUBJECT), "FaxDeliveryError Kommentar");
  // The logon's own user is named as receiver, while the represented name, which the envelope's
  // sender would have supplied, stays missing.
  EXPECT_NE(ValueOf(m, PR_RECEIVED_BY_NAME).find(kUser), std::string::npos) << ValueOf(m, PR_RECEIVED_BY_NAME);
  EXPECT_EQ(ValueOf(m, PR_RCVD_REPRESENTING_NAME), "<missing>");
}

TEST_F(DeliveryReportTest, ReportsFollowTheIncomingDocumentsAndEachIsTakenOnce) {
  // Both kinds are fetched and both are deleted, so each poll uses up one document and the third
  // finds none.
  LogonWith({.incomingCopy = true, .incomingDelete = true, .outgoingReport = true, .outgoingDelete = true});
  Received r;
  r.ident = "+4930555";
  r.comment = "Eingang";
  r.pages = {{{1, 0}, FaxPage(5)}};
  Receive(r);
  Send({.coverPage = 0});
  ASSERT_EQ(Poll(), 1u);
  MessagePtr first(Start());
  // Both documents are waiting by now, and the received one comes first, with its comment as the
  // subject.
  EXPECT_EQ(ValueOf(first.get(), PR_SUBJECT), "Eingang");
  ASSERT_EQ(Poll(), 1u);
  MessagePtr second(Start());
  EXPECT_EQ(ValueOf(second.get(), PR_MESSAGE_CLASS), "REPORT.IPM.Note.NDR");
  EXPECT_EQ(Poll(), 0u);
}

TEST_F(DeliveryReportTest, BelowVersionTenTheReportIsMarkedByItsReadFlagAndTheLastForcesTheNewMailCheck) {
  // The second argument makes this a version 9 logon, one below the version in the test's name.
  LogonWith({.incomingCopy = false, .outgoingReport = true}, 9);
  const int32_t faxid = Send({});
  // Nothing received and one sent document counted, so the report fetched below is the last one.
  SetIndicators(0, 1);
  // Cleared before the poll, so the 1 expected at the end can only come from this report.
  ClearForcedBiff();
  ASSERT_EQ(Poll(), 1u);
  MessagePtr report(Start());
  EXPECT_EQ(ValueOf(report.get(), PR_MESSAGE_CLASS), "REPORT.IPM.Note.NDR");
  // Send stores the document with its read flag set; the cleared flag is the mark here, and the
  // status stays 0 instead of becoming kFetchedStatus.
  EXPECT_FALSE(Document(faxid).read_flag);
  EXPECT_EQ(Document(faxid).status, 0);
  EXPECT_EQ(ForcedBiff(), 1);
}

}  // namespace
}  // namespace zttest
