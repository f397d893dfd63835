// Submitted messages become server documents and send orders, one recipient
// row at a time, and each row's outcome goes back to MAPI: the renderings
// shared per net type, covers and backgrounds, telebook entries and server
// groups, unresolved and refused recipients with their non-delivery
// reports, the page limit, the send order by interface version, network
// failures and a second submission. Over real RPC against the test server.
#include <algorithm>
#include <cstring>

#include "common/bitmap/bitmap.h"
#include "mapi/convert/text_pages.h"

#include "mapi/providers/transport.h"
#include "tests/mapi/providers/outgoing_fixture.h"

namespace zttest {
namespace {

// A send order as "<number>|<net type>|<priority>|<night rate>".
std::string OrderText(const SendOrder& o) {
  // The job record sits two levels down, inside the order's own job wrapper. The night rate is
  // folded to 1 or 0, so a nonzero flag of another value still prints as 1: a plain fax gives
  // "+49301234|1|3276|0".
  const ts_a_s_rec& job = o.job.job;
  return Text(job.number) + "|" + std::to_string(job.net_type) + "|" + std::to_string(job.priority) + "|" +
         std::to_string(job.night_tariff ? 1 : 0);
}
// The server's order of storing is kept, so comparing the result with a list also checks the
// sequence of the sends. No orders give an empty list, which is how a case says that nothing was
// sent.
std::vector<std::string> OrderTexts(const std::vector<SendOrder>& orders) {
  std::vector<std::string> texts;
  for (const SendOrder& o : orders) texts.push_back(OrderText(o));
  return texts;
}

// A row after the submission: "+" delivered, "!" not, then the start of
// its report text ("-": none).
using RowExpect = std::string;

// One table row, filled by position. A new field therefore belongs at the end with a default, or
// the existing cases would shift; those that leave off the tail run without a gateway, with one
// page and without extra message values.
struct Submission {
  const char* what;
  std::vector<Addressee> recipients;
  std::vector<std::string> orders;             // OrderText of each send order, in order
  // The first character is the delivered flag and the rest is matched as the start of the row's
  // text, so an entry must hold at least that one character.
  std::map<std::string, RowExpect> rows;       // by display name
  std::vector<std::string> reports;            // each report's one row: "<name>: <start of its text>"
  // Counted as make-document calls, not as documents left over. Two fax rows and one SMS row give
  // 2, because the fax rows share a rendering.
  int documents = 0;                           // documents made
  const char* gateway = "";
  int pages = 1;
  std::vector<SPropValue> values = {};
};

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class OutgoingMessageTest : public OutgoingTest {};

// The cases share one fixture, so each pass through the loop ends the former logon and empties
// what the checks count.
TEST_F(OutgoingMessageTest, EachRecipientIsSentOrReportedByWhatItsAddressNames) {
  // The three members take different ways: AD1 becomes a send order, AD9 a BadRecipient report,
  // and AD8, for which no entry is added below, is expected to leave neither an order nor a
  // report.
  Group("G1", {{kOutBook, "AD1"}, {kOutBook, "AD9"}, {kOutBook, "AD8"}});
  // With this value the expected orders carry priority 327 in place of 3276.
  const SPropValue low = LongValue(PR_PRIORITY, -1);
  // The limit travels as a value of the message itself; the case using it submits three pages
  // against these two.
  const SPropValue maxTwo = LongValue(PR_ZT_MAX_PAGES, 2);
  // The page limit case expects one document although no order follows: the document has been made
  // by the time its pages are held against the limit. Reports are listed in the order in which
  // they must arrive.
  const std::vector<Submission> cases = {
      {"two fax and one SMS recipient: one rendering per net type",
       {{"Bau", "FAX", "+49301234"}, {"Dach", "FAX", "Dach@+49305678"}, {"Handy", "SMS", "+4917012"}},
       {"+49301234|1|3276|0", "+49305678|1|3276|0", "+4917012|6|3276|0"},
       {{"Bau", "+-"}, {"Dach", "+-"}, {"Handy", "+-"}},
       {},
       2},
      {"a cover recipient stores a cover",
       {{"Deckblatt", "FAX", "COVER"}},
       {},
       {{"Deckblatt", "+CoverOk"}},
       {},
       1},
      {"background and one digit stores a background, other backgrounds are numbers",
       {{"Brief", "FAX", "background3"}, {"Null", "FAX", "background"}, {"Zwei", "FAX", "background12"}},
       {"background|1|3276|0", "background12|1|3276|0"},
       {{"Brief", "+BackgroundOk"}, {"Null", "+-"}, {"Zwei", "+-"}},
       {},
       2},
      {"a telebook entry is sent with its net type and the address as number",
       {{"Eintrag", "ZENTRA", "PB1:AD2"}},
       {"PB1:AD2|2|3276|0"},
       {{"Eintrag", "+-"}},
       {},
       1},
      {"a telebook entry of a net type without rendering fails",
       {{"Drei", "ZENTRA", "PB1:AD3"}},
       {},
       {{"Drei", "!ConversionFailed"}},
       {{"Drei: ConversionFailed"}},
       0},
      {"an unknown entry and an unknown address type are bad recipients",
       {{"Fehlt", "ZENTRA", "PB1:AD7"}, {"Netz", "SMTP", "anna@example.org"}},
       {},
       {{"Fehlt", "!BadRecipient"}, {"Netz", "!BadRecipient"}},
       {"Fehlt: BadRecipient", "Netz: BadRecipient"},
       0},
      {"a server group is sent member by member, each failure reported",
       {{"Gruppe", "ZENTRA", "G1"}},
       {"PB1:AD1|1|3276|0"},
       // The group's own row is written last, without a delivery time.
       {{"Gruppe", "!-"}},
       {"AD9: BadRecipient"},
       1},
      {"low priority gives night rate on a NOTES gateway",
       {{"Bau", "FAX", "+49301234"}},
       {"+49301234|1|327|1"},
       {{"Bau", "+-"}},
       {},
       1,
       "notes",
       1,
       {low, TextValue(PR_SENDER_ADDRTYPE, "SMTP"), TextValue(PR_SENDER_EMAIL_ADDRESS, "anna@firma")}},
      {"low priority on any other logon is only a priority",
       {{"Bau", "FAX", "+49301234"}},
       {"+49301234|1|327|0"},
       {{"Bau", "+-"}},
       {},
       1,
       "",
       1,
       {low}},
      {"more pages than the limit is no send order",
       {{"Bau", "FAX", "+49301234"}},
       {},
       {{"Bau", "!The document has 3 pages, more than the 2 allowed."}},
       {"Bau: The document has 3 pages, more than the 2 allowed."},
       1,
       "",
       3,
       {maxTwo}},
      {"a video recipient is net type 5, never voice",
       {{"Video", "VIDEO", "+49309999"}, {"Stimme", "VOICE", "+49308888"}},
       {},
       {{"Video", "!ConversionFailed"}, {"Stimme", "!ConversionFailed"}},
       {"Video: ConversionFailed", "Stimme: ConversionFailed"},
       1},
  };
  for (const Submission& c : cases) {
    SCOPED_TRACE(c.what);
    // Must come before the new logon below. On the first pass this body has made no logon yet, so
    // the call has to cope with that too.
    EndLogon();
    statusHost_.reports.clear();
    // Orders and recorded calls pile up in the host's state. Left in place, the orders of the
    // former case would show up in OrderTexts and its calls in the document count.
    server().WithHost(kHost, [](HostState& h) {
      h.store.send_orders.clear();
      h.calls.clear();
    });
    // Added anew for each case, because the end of the loop releases the entries and empties the
    // map.
    AddEntry(TelebookEntryId("AD1"), {TextValue(PR_DISPLAY_NAME, "AD1"), TextValue(PR_ADDRTYPE, "ZENTRA"),
                                      TextValue(PR_EMAIL_ADDRESS, "PB1:AD1"), LongValue(PR_OBJECT_TYPE, MAPI_MAILUSER)});
    // AD9 has an entry just like AD1's, so a missing address book entry is not what makes this
    // member fail.
    AddEntry(TelebookEntryId("AD9"), {TextValue(PR_DISPLAY_NAME, "AD9"), TextValue(PR_ADDRTYPE, "ZENTRA"),
                                      TextValue(PR_EMAIL_ADDRESS, "PB1:AD9"), LongValue(PR_OBJECT_TYPE, MAPI_MAILUSER)});
    // The night rate case passes the gateway as "notes" in small letters while other tests write
    // "NOTES"; both must be recognised.
    SendingLogon(12, c.gateway);
    MessagePtr message(MessageOf(c.recipients, BodyOfPages(c.pages), c.values));
    // S_OK is expected even where no recipient could be served: a recipient's failure shows in its
    // row and its report, not in the result of the submission.
    ASSERT_EQ(Submit(message.get()), S_OK);
    const std::vector<SendOrder> orders = Orders();
    EXPECT_EQ(OrderTexts(orders), c.orders);
    // Recipients of one kind are sent one rendering.
    for (const SendOrder& a : orders)
      for (const SendOrder& b : orders)
        if (a.job.job.net_type == b.job.job.net_type) {
          // Each pair is compared, an order with itself included. In the first case the two fax
          // orders must name one document, while the SMS order meets only itself; that different
          // net types have different documents is not checked here.
          EXPECT_EQ(a.faxid, b.faxid);
        }
    // Keyed by display name, so the recipients of one case need distinct names.
    const std::map<std::string, RowAfter> rows = Rows(message.get());
    for (const auto& [name, expect] : c.rows) {
      // Has to stop the test on failure, since at() below throws for a name that is not there.
      ASSERT_EQ(rows.count(name), 1u) << name;
      const RowAfter& row = rows.at(name);
      // Holds for failed rows as well: a recipient that got a report counts as handled, and the
      // delivered flag alone tells the two outcomes apart.
      EXPECT_TRUE(row.responsible) << name;
      EXPECT_EQ(row.delivered, expect[0] == '+') << name;
      // The flag is cut off on both sides. "+CoverOk" has 8 characters, so the first 7 of the text
      // are compared with "CoverOk"; "+-" compares one character with the "-" that stands for no
      // text.
      EXPECT_EQ(row.text.substr(0, expect.size() - 1), expect.substr(1)) << name;
    }
    std::vector<std::string> reports;
    // A report with two rows would mean that failures were gathered into one message; here each
    // failed recipient has its own.
    for (const std::vector<std::string>& report : statusHost_.reports) {
      ASSERT_EQ(report.size(), 1u);
      reports.push_back(report[0]);
    }
    // Checked before the loop, which uses one index for both lists.
    ASSERT_EQ(reports.size(), c.reports.size());
    for (size_t i = 0; i < reports.size(); ++i) EXPECT_EQ(reports[i].substr(0, c.reports[i].size()), c.reports[i]);
    EXPECT_EQ(AlphaCalls(kProcMakeDocument), c.documents);
    // Every document the submission made has left the desk.
    EXPECT_EQ(DeskDocuments(), std::vector<int32_t>{});
    // The outcomes are written into the message's rows and saved, also when the whole submission
    // ended in reports.
    EXPECT_TRUE(zt::mapi::MessageWasSaved(message.get()));
    // The map holds a reference to each entry, which clear() alone would not give back.
    for (auto& [id, entry] : statusHost_.entries) entry->Release();
    statusHost_.entries.clear();
  }
}

// One message is sent to three interface versions. What the newer forms add can be read off the
// table: the texts from version 10 on, the gateway fields from version 11 on.
TEST_F(OutgoingMessageTest, TheSendOrderTakesTheFormOfTheServersInterfaceVersion) {
  struct Case {
    int version;
    const char* form;
    // Joined below as text, name, text2, text3. "zwei|030111|drei|eins" thus means that the second
    // extra value lands in text, the office fax in name, the third in text2 and the first in
    // text3.
    std::string texts;    // the four texts as the server decoded them
    // The gateway's name, then the sender as address type, colon and address: SMTP and anna@firma
    // become "SMTP:anna@firma". Where the form does not carry them, both are empty and the bar
    // stands alone.
    std::string gateway;  // the record's gateway fields
    int status;
  };
  const SPropValue values[] = {TextValue(PR_SENDER_ADDRTYPE, "SMTP"), TextValue(PR_SENDER_EMAIL_ADDRESS, "anna@firma"),
                               TextValue(PR_ZT_SEND_EXTRA_1, "eins"), TextValue(PR_ZT_SEND_EXTRA_2, "zwei"),
                               TextValue(PR_ZT_SEND_EXTRA_3, "drei"), TextValue(PR_ZT_OFFICE_FAX, "030111")};
  for (const Case& c : {Case{9, "a_sende_1", "|||", "|", 0x10}, Case{10, "a_send_new_1/0", "zwei|030111|drei|eins", "|", 0x400},
                        Case{11, "a_send_new_1/1", "zwei|030111|drei|eins", "NOTES|SMTP:anna@firma", 0x400}}) {
    SCOPED_TRACE(c.version);
    EndLogon();
    // The two user tables are emptied along with the orders, otherwise the count of one sender
    // line would grow with each version.
    server().WithHost(kHost, [](HostState& h) {
      h.store.send_orders.clear();
      h.store.mail_users.clear();
      h.store.gateway_users.clear();
    });
    SendingLogon(c.version, "NOTES");
    MessagePtr message(MessageOf({{"Handy", "SMS", "+4917012"}}, "Guten Tag",
                                 std::vector<SPropValue>(std::begin(values), std::end(values))));
    ASSERT_EQ(Submit(message.get()), S_OK);
    const std::vector<SendOrder> orders = Orders();
    // Guards the access to the first order below.
    ASSERT_EQ(orders.size(), 1u);
    const SendOrder& o = orders[0];
    EXPECT_EQ(o.form, c.form);
    EXPECT_EQ(o.user, kUser);
    EXPECT_EQ(Text(o.job.job.number), "+4917012");
    EXPECT_EQ(Text(o.job.job.comment), "Angebot 4711");
    EXPECT_EQ(o.job.job.net_type, 6);
    EXPECT_EQ(o.job.job.status, c.status);
    EXPECT_EQ(o.text + "|" + o.name + "|" + o.text2 + "|" + o.text3, c.texts);
    EXPECT_EQ(Text(o.job.id2) + "|" + Text(o.job.text1), c.gateway);
    // The sender is the gateway's mail user, in whichever table the version keeps.
    const size_t lines = server().ReadHost<size_t>(kHost, [](HostState& h) {
      // Adding the two sizes keeps the check independent of which table is in use, and a sender
      // entered in both would give 2.
      return h.store.mail_users.size() + h.store.gateway_users.size();
    });
    EXPECT_EQ(lines, 1u);
    EXPECT_EQ(Rows(message.get())["Handy"].delivered, true);
  }
}

// A gateway logon needs a sender to send for. Without one the submission still succeeds, but the
// recipient gets no order and is reported instead.
TEST_F(OutgoingMessageTest, AGatewayLogonWithoutASenderReportsTheRecipient) {
  SendingLogon(12, "NOTES");
  MessagePtr message(MessageOf({{"Bau", "FAX", "+49301234"}}));
  ASSERT_EQ(Submit(message.get()), S_OK);
  EXPECT_TRUE(Orders().empty());
  EXPECT_EQ(Rows(message.get())["Bau"].delivered, false);
  EXPECT_EQ(statusHost_.reports.size(), 1u);
}

// Unlike a refused recipient, a lost server is no recipient's fault: the submission as a whole
// fails, no row is decided and no report goes out, so a later attempt can start with both
// recipients again.
TEST_F(OutgoingMessageTest, AServerThatCannotBeReachedHasTheWholeSubmissionTriedAgain) {
  SendingLogon();
  // The call fails on the wire (the session's client stays usable).
  server().SetFault("alpha", kProcSendNew, Fault::SystemError());
  MessagePtr message(MessageOf({{"Bau", "FAX", "+49301234"}, {"Dach", "FAX", "+49305678"}}));
  // Starts at 0 so that the 60 seconds can only have come from the call.
  ULONG wait = 0;
  EXPECT_EQ(Submit(message.get(), &wait), MAPI_E_NETWORK_ERROR);
  EXPECT_EQ(wait, 60u);
  // A saved message would carry outcomes of an attempt that is going to be repeated.
  EXPECT_FALSE(zt::mapi::MessageWasSaved(message.get()));
  EXPECT_TRUE(statusHost_.reports.empty());
  // Nothing the attempt made stays on the desk.
  server().ClearFaults();
  EXPECT_EQ(DeskDocuments(), std::vector<int32_t>{});
}

// Runs the retry through the host's transport pass, with the test moving the clock instead of
// waiting.
TEST_F(OutgoingMessageTest, TheHarnessSendsAgainOnceTheClockHasMovedSixtySeconds) {
  EXPECT_EQ(MakeService({TextProp(PR_ZT_SERVER, kHost), TextProp(PR_ZT_USER, kUser), TextProp(PR_ZT_PASSWORD, kPassword),
                         BooleanProp(PR_ZT_INCOMING_COPY, false)}),
            S_OK);
  ASSERT_EQ(StartSession(), S_OK);
  // One failure only. From then on the server would accept the order, so an empty order list at 59
  // seconds shows that the clock holds the message back, not the server.
  server().SetFault("alpha", kProcSendNew, Fault::SystemError().Times(1));
  SubmitInSession("Angebot", {{"Bau", "FAX", "+49301234"}});
  zt::mapi::RunTransportPass(session_);
  EXPECT_TRUE(Orders().empty());
  ClockAdvance(std::chrono::seconds(59));
  zt::mapi::RunTransportPass(session_);
  EXPECT_TRUE(Orders().empty());
  // 59 + 1 makes exactly the 60 seconds the provider asked for; the retry is due at that moment,
  // not after it.
  ClockAdvance(std::chrono::seconds(1));
  zt::mapi::RunTransportPass(session_);
  EXPECT_EQ(OrderTexts(Orders()), std::vector<std::string>{"+49301234|1|3276|0"});
  // The message is found among the sent items once the second attempt has gone through. The list
  // holds references, which the loop below gives back.
  std::vector<LPMESSAGE> sent = zt::mapi::FolderMessages(session_, zt::mapi::Folder::SentItems);
  EXPECT_EQ(sent.size(), 1u);
  for (LPMESSAGE m : sent) m->Release();
}

TEST_F(OutgoingMessageTest, ASecondSubmissionDuringOneIsBusyAndTouchesNothing) {
  SendingLogon();
  MessagePtr other(MessageOf({{"Dach", "FAX", "+49305678"}}));
  HRESULT second = S_OK;
  // Any value but 0 would do: the check for 0 then proves that the busy answer writes the wait.
  ULONG secondWait = 99;
  // Runs inside the first SubmitMessage, at the moment it reports its failing recipient, which is
  // how the second call falls into the middle of the first without another thread.
  statusHost_.onReport = [&](LPMESSAGE) {
    ULONG ref = 0;
    second = logon_->SubmitMessage(0, other.get(), &ref, &secondWait);
  };
  // The recipient has to fail. A deliverable one would cause no report, the callback would not
  // run, and the second result would stay at S_OK.
  MessagePtr message(MessageOf({{"Netz", "SMTP", "anna@example.org"}}));
  ASSERT_EQ(Submit(message.get()), S_OK);
  EXPECT_EQ(second, MAPI_E_BUSY);
  EXPECT_EQ(secondWait, 0u);
  EXPECT_FALSE(zt::mapi::MessageWasSaved(other.get()));
  EXPECT_EQ(Rows(other.get())["Dach"].responsible, false);
  // AddRef returns the new count, so 2 means that one reference, the test's own, was left before
  // it: the refused call kept none. The Release after it restores the count.
  EXPECT_EQ(other->AddRef(), 2u);
  other->Release();
}

// The message names both a sender of its own and the entry of a forced one. Name, address type,
// address and entry id must afterwards be the forced entry's, with the order still sent.
TEST_F(OutgoingMessageTest, AForcedSenderReplacesTheSendersFourValues) {
  const std::vector<BYTE> id = TelebookEntryId("AD1");
  AddEntry(id, {TextValue(PR_DISPLAY_NAME, "Zentrale"), TextValue(PR_ADDRTYPE, "ZENTRA"),
                TextValue(PR_EMAIL_ADDRESS, "PB1:AD1")});
  SendingLogon();
  const SPropValue values[] = {BinaryValue(PR_ZT_FORCED_SENDER, id.data(), static_cast<ULONG>(id.size())),
                               TextValue(PR_SENDER_NAME, "Anna"), TextValue(PR_SENDER_ADDRTYPE, "SMTP"),
                               TextValue(PR_SENDER_EMAIL_ADDRESS, "anna@firma")};
  MessagePtr message(MessageOf({{"Bau", "FAX", "+49301234"}}, "Guten Tag",
                               std::vector<SPropValue>(std::begin(values), std::end(values))));
  ASSERT_EQ(Submit(message.get()), S_OK);
  EXPECT_EQ(ValueOf(message.get(), PR_SENDER_NAME), "Zentrale");
  EXPECT_EQ(ValueOf(message.get(), PR_SENDER_ADDRTYPE), "ZENTRA");
  EXPECT_EQ(ValueOf(message.get(), PR_SENDER_EMAIL_ADDRESS), "PB1:AD1");
  LPSPropValue sender = nullptr;
  // The fourth value is binary, so it is fetched here and compared byte by byte with the id that
  // was put in; the buffer is the caller's to free.
  ASSERT_EQ(HrGetOneProp(message.get(), PR_SENDER_ENTRYID, &sender), S_OK);
  EXPECT_EQ(std::vector<BYTE>(sender->Value.bin.lpb, sender->Value.bin.lpb + sender->Value.bin.cb), id);
  MAPIFreeBuffer(sender);
  EXPECT_EQ(Orders().size(), 1u);
}

TEST_F(OutgoingMessageTest, AnIncompleteRecipientIsCompletedThroughItsEntry) {
  const std::vector<BYTE> id = TelebookEntryId("AD2");
  AddEntry(id, {TextValue(PR_ADDRTYPE, "ZENTRA"), TextValue(PR_EMAIL_ADDRESS, "PB1:AD2"),
                LongValue(PR_OBJECT_TYPE, MAPI_MAILUSER)});
  SendingLogon();
  // The first row lacks type and address but has an entry id to look them up by; the second has
  // nothing to go on.
  MessagePtr message(MessageOf({{"Eintrag", "", "", {BinaryValue(PR_ENTRYID, id.data(), static_cast<ULONG>(id.size()))}},
                                {"Leer", "", ""}}));
  ASSERT_EQ(Submit(message.get()), S_OK);
  EXPECT_EQ(OrderTexts(Orders()), std::vector<std::string>{"PB1:AD2|2|3276|0"});
  // A row that stays without an address is skipped without a report.
  EXPECT_TRUE(statusHost_.reports.empty());
  // The row stays unclaimed, which sets it apart from a failed recipient: that one is marked as
  // handled and reported.
  EXPECT_FALSE(Rows(message.get())["Leer"].responsible);
}

// Follows two orders all the way round: submitted, finished on the server, then polled and
// received as report messages that carry the original subject and sender.
TEST_F(OutgoingMessageTest, FinishedSendOrdersComeBackAsReportsRestoredFromTheirEnvelope) {
  LogonWith({.incomingCopy = false, .outgoingReport = true}, 12);
  // The sender asks for delivery reports, so the successful fax should bring a message too and not
  // just the failed SMS.
  const SPropValue values[] = {BooleanValue(PR_ORIGINATOR_DELIVERY_REPORT_REQUESTED, true),
                               TextValue(PR_SENDER_NAME, "Anna Adler")};
  MessagePtr message(MessageOf({{"Bau", "FAX", "+49301234"}, {"Handy", "SMS", "+4917012"}}, "Guten Tag",
                               std::vector<SPropValue>(std::begin(values), std::end(values))));
  ASSERT_EQ(Submit(message.get()), S_OK);
  const std::vector<SendOrder> orders = Orders();
  ASSERT_EQ(orders.size(), 2u);
  // The server finishes them: the fax delivered, the SMS failed.
  server().WithHost(kHost, [&](HostState& h) {
    // The two orders have different net types and are told apart by that: the fax gets the
    // delivered status and a time, the SMS an error and no time.
    for (const SendOrder& o : orders) {
      StoredDocument& d = *h.store.Find(kUser, o.faxid);
      const bool fax = o.job.job.net_type == 1;
      d.job.job.error_status = fax ? A_SEND_DELIVERED : 3;
      d.job.job.delivery_time = fax ? 1750000100 : 0;
      d.read_flag = true;
    }
  });
  // Keyed by class, so the reports may arrive in either order. Two reports of the same class would
  // fall together and fail the final comparison.
  std::map<std::string, std::string> reports;  // class -> subject
  // Poll answers 1 although two reports are waiting, so its result says that something is there,
  // not how much; the loop starts two messages on its own count.
  ASSERT_EQ(Poll(), 1u);
  for (int i = 0; i < 2; ++i) {
    MessagePtr report(Start());
    reports[ValueOf(report.get(), PR_MESSAGE_CLASS)] = ValueOf(report.get(), PR_SUBJECT);
    EXPECT_EQ(ValueOf(report.get(), PR_RCVD_REPRESENTING_NAME), "Anna Adler");
  }
  EXPECT_EQ(reports, (std::map<std::string, std::string>{{"REPORT.IPM.Note.DR", "FaxDelivered Angebot 4711"},
                                                         {"REPORT.IPM.Note.NDR", "FaxDeliveryError Angebot 4711"}}));
}

TEST_F(OutgoingMessageTest, AServerGroupsMembersAreTheAddressBooksEntriesInAMailClientsSession) {
  // AD1 can be sent while AD3 has a net type without a rendering, so one group gives one order and
  // one failure.
  Group("G1", {{kOutBook, "AD1"}, {kOutBook, "AD3"}});
  // The whole service: the members are opened through the address book.
  windowsFolder_.Write("mapisvc.inf", kServiceInf);
  EXPECT_EQ(MakeService({TextProp(PR_ZT_SERVER, kHost), TextProp(PR_ZT_USER, kUser), TextProp(PR_ZT_PASSWORD, kPassword),
                         BooleanProp(PR_ZT_INCOMING_COPY, false)}),
            S_OK);
  ASSERT_EQ(StartSession(), S_OK);
  SubmitInSession("Rundschreiben", {{"Gruppe", "ZENTRA", "G1"}});
  zt::mapi::RunTransportPass(session_);
  EXPECT_EQ(OrderTexts(Orders()), std::vector<std::string>{"PB1:AD1|1|3276|0"});
  // The member whose net type nothing renders has its own report.
  std::vector<LPMESSAGE> inbox = zt::mapi::FolderMessages(session_, zt::mapi::Folder::Inbox);
  ASSERT_EQ(inbox.size(), 1u);
  EXPECT_EQ(ValueOf(inbox[0], PR_SUBJECT), "Undeliverable: Rundschreiben");
  std::map<std::string, RowAfter> rows = Rows(inbox[0]);
  // The report lists the failed member alone, neither the group nor the member that was sent.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows.begin()->second.text, "ConversionFailed");
  for (LPMESSAGE m : inbox) m->Release();
  std::vector<LPMESSAGE> sent = zt::mapi::FolderMessages(session_, zt::mapi::Folder::SentItems);
  // The failure of one member does not keep the submitted message from ending among the sent
  // items.
  EXPECT_EQ(sent.size(), 1u);
  for (LPMESSAGE m : sent) m->Release();
}

TEST_F(OutgoingMessageTest, ATelebookEntrysCoverShowsTheEntrysNumber) {
  // One logon serves both submissions: the first stores the user's cover, the second uses it.
  SendingLogon();
  // The user's cover is a page with the recipient's number.
  MessagePtr cover(MessageOf({{"Deckblatt", "FAX", "PERSONALCOVER"}}, "%NUMBER%"));
  ASSERT_EQ(Submit(cover.get()), S_OK);
  // Without a stored cover the rest of the test would have nothing to show, so it stops here.
  ASSERT_EQ(Rows(cover.get())["Deckblatt"].text, "CoverOk");
  const SPropValue personal = LongValue(PR_ZT_COVER_PAGE, kCoverPersonal);
  MessagePtr message(MessageOf({{"Eintrag", "ZENTRA", "PB1:AD1"}}, "Guten Tag", {personal}));
  ASSERT_EQ(Submit(message.get()), S_OK);
  const std::vector<SendOrder> orders = Orders();
  ASSERT_EQ(orders.size(), 1u);
  // The order keeps the entry's address as its number, while the cover must show the number behind
  // it, 0301234.
  EXPECT_EQ(Text(orders[0].job.job.number), "PB1:AD1");
  Bytes bytes = server().ReadHost<Bytes>(
      kHost, [&](HostState& h) { return h.store.Find(kUser, orders[0].faxid)->pages[{1, 0}]; });
  ASSERT_FALSE(bytes.empty());
  // The record points into the bytes read above, which therefore have to live until the bitmap has
  // been made.
  CompBitmap record{static_cast<int32_t>(bytes.size()), bytes.data()};
  Bitmap* got = bm_CreateBitmapFromCompBitmap(&record);
  // The expected picture is the number laid out and drawn as a text page of its own, so the
  // comparison does not depend on a stored image.
  Bitmap* want = DrawTextPage(LayoutTextPages("0301234").at(0));
  ASSERT_NE(got, nullptr);
  ASSERT_NE(want, nullptr);
  EXPECT_EQ(got->width, want->width);
  // The comparison of the bits runs over the wanted height, so a differing height has to end the
  // test first.
  ASSERT_EQ(got->height, want->height);
  // Rows are packed at eight pixels to the byte and rounded up: a width of 1728 would give (1728 +
  // 7) / 8 = 216 bytes a row.
  EXPECT_EQ(std::memcmp(got->bits, want->bits, static_cast<size_t>((want->width + 7) / 8) * want->height), 0);
  bm_FreeBitmap(got);
  bm_FreeBitmap(want);
  // The recipient's copy with the cover is the send order's; the desk keeps none.
  EXPECT_EQ(DeskDocuments(), std::vector<int32_t>{});
}

}  // namespace
}  // namespace zttest
