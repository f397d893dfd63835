// The transport's provider and logon as MAPI uses them: the initialiser's
// version check, the logon with its flags and status row, the spooler's
// notifications, the members' argument checks and the cheap members, and
// what the logon does once logged off.
#include <gtest/gtest.h>

#include <functional>

#include "mapi/providers/transport.h"
#include "platform/mapi/message.h"
#include "tests/mapi/providers/transport_fixture.h"

namespace zttest {
namespace {

// Drives the transport through its MAPI interfaces and watches three places for the effect: the
// status rows kept by the recording host, the trace, and the state of the fake server. Most tests
// log on directly, which gives them the provider and logon objects to call; the others start a
// whole MAPI session and see the transport through its status table or folders. A service must be
// in the profile before either kind of logon.
constexpr uint32_t kLogin = 11;

TEST_F(TransportTest, TheInitialiserRefusesOlderInterfacesAndAnswersItsVersion) {
  struct Case {
    ULONG mapiVersion;
    HRESULT result;
  };
  // The limit is 0x00010010: one below it is refused, the value itself and a higher one are
  // accepted.
  const Case table[] = {{0x0001000F, MAPI_E_VERSION}, {0x00010010, S_OK}, {0x00020000, S_OK}};
  for (const Case& c : table) {
    SCOPED_TRACE(c.mapiVersion);
    ULONG version = 0;
    // The pointer starts out non-null so that a refusal has to clear it; otherwise the check below
    // would find the 1 still there.
    IXPProvider* provider = reinterpret_cast<IXPProvider*>(1);
    EXPECT_EQ(Init()(library_.Handle(), nullptr, MAPIAllocateBuffer, MAPIAllocateMore, MAPIFreeBuffer, 0,
                     c.mapiVersion, &version, &provider),
              c.result);
    // The transport's own version is answered even when the caller's is refused.
    EXPECT_EQ(version, 0x10010u);
    EXPECT_EQ(provider != nullptr, c.result == S_OK);
    if (provider) {
      // A count of 0 shows that the caller held the only reference.
      EXPECT_EQ(provider->Release(), 0u);
    }
  }
}

TEST_F(TransportTest, AFailedLoginWithoutDialogsGivesTheConfigurationsErrorAndNoLogon) {
  MakeGoodService("falsch");
  ConfigData data{};
  // The configuration's own logon is run first with the same wrong password, and its error becomes
  // the expected one. The qualifier is needed because the fixture's Logon for the transport hides
  // this one.
  const HRESULT configured = ProfileTest::Logon(FALSE, &data);
  ASSERT_TRUE(FAILED(configured));
  ULONG flags = kHeadlessLogon;
  EXPECT_EQ(Logon(&flags), configured);
  EXPECT_EQ(logon_, nullptr);
  // The flags are answered although the logon failed, so they have to be written before its
  // outcome is known.
  EXPECT_EQ(flags, 0x70000u);
  EXPECT_TRUE(statusHost_.calls.empty()) << "no status row";
  EXPECT_TRUE(windows_.Boxes().Shown().empty());
  const std::string trace = Traced();
  EXPECT_NE(trace.find("DoLogon() failed, hResult = "), std::string::npos) << trace;
}

TEST_F(TransportTest, AGoodLogonPublishesItsStatusRowAndAnswersTheSameFlags) {
  ASSERT_NE(GoodLogon(), nullptr);
  ASSERT_EQ(statusHost_.calls.size(), 1u);
  const StatusCall& row = statusHost_.calls[0];
  // The first row is published with flags 0; later changes carry STATUS_ROW_UPDATE, as the
  // notification test checks.
  EXPECT_EQ(row.flags, 0u);
  EXPECT_EQ(row.texts.at(PR_PROVIDER_DISPLAY), "Zentra Transport");
  EXPECT_EQ(row.texts.at(PR_DISPLAY_NAME), "Zentra Transport");
  EXPECT_EQ(row.texts.at(PR_ZT_SERVER), kHost);
  EXPECT_EQ(row.texts.at(PR_ZT_USER), kUser);
  EXPECT_EQ(row.numbers.at(PR_STATUS_CODE), 0x110001u);
  EXPECT_EQ(row.numbers.at(PR_RESOURCE_METHODS), 0u);
}

TEST_F(TransportTest, TheSessionsStatusTableShowsTheLogonAndItsState) {
  MakeGoodService();
  ASSERT_EQ(StartSession(), S_OK);
  std::map<ULONG, std::string> row = StatusRow();
  EXPECT_EQ(row[PR_PROVIDER_DISPLAY], "Zentra Transport");
  EXPECT_EQ(row[PR_DISPLAY_NAME], "Zentra Transport");
  // StatusRow turns numbers into decimal text, so the code is expected as 1114113, while the
  // status string shows the same value as eight hex digits.
  EXPECT_EQ(row[PR_STATUS_CODE], std::to_string(0x110001));
  // The host told both directions to begin after the logon.
  EXPECT_EQ(row[PR_STATUS_STRING], "state 00110001");
  EXPECT_EQ(row[PR_ZT_SERVER], kHost);
  EXPECT_EQ(row[PR_ZT_USER], kUser);
}

TEST_F(TransportTest, TheSpoolersNotificationsSetAndClearTheEnabledBits) {
  ASSERT_NE(GoodLogon(), nullptr);
  struct Case {
    ULONG notify;
    ULONG status;
    const char* text;
  };
  // The rows build on one another and cannot be reordered. From 0x110001, ending outbound clears
  // 0x100000 and beginning it sets it again; ending inbound clears 0x10000. Ending both leaves 0x1
  // although inbound was already off, and beginning inbound then gives 0x10001.
  const Case table[] = {{NOTIFY_END_OUTBOUND, 0x10001, "state 00010001"},
                        {NOTIFY_BEGIN_OUTBOUND, 0x110001, "state 00110001"},
                        {NOTIFY_END_INBOUND, 0x100001, "state 00100001"},
                        {NOTIFY_END_INBOUND | NOTIFY_END_OUTBOUND, 0x1, "state 00000001"},
                        {NOTIFY_BEGIN_INBOUND, 0x10001, "state 00010001"}};
  for (const Case& c : table) {
    SCOPED_TRACE(c.text);
    // Emptying the list first makes sure that the row examined comes from this notification and
    // not from an earlier one.
    statusHost_.calls.clear();
    ULONG flags = c.notify;
    EXPECT_EQ(logon_->TransportNotify(&flags, nullptr), S_OK);
    ASSERT_FALSE(statusHost_.calls.empty());
    const StatusCall& last = statusHost_.calls.back();
    EXPECT_EQ(last.flags, STATUS_ROW_UPDATE);
    EXPECT_EQ(last.numbers.at(PR_STATUS_CODE), c.status);
    EXPECT_EQ(last.texts.at(PR_STATUS_STRING), c.text);
  }
}

TEST_F(TransportTest, TheFlushAndCancelNotificationsAreOnlyTracedWithTheirOwnTexts) {
  ASSERT_NE(GoodLogon(), nullptr);
  // The logon has left its own lines in the trace; reading them here removes them.
  Traced();
  ULONG flags = NOTIFY_CANCEL_MESSAGE | NOTIFY_BEGIN_INBOUND_FLUSH | NOTIFY_END_INBOUND_FLUSH |
                NOTIFY_BEGIN_OUTBOUND_FLUSH | NOTIFY_END_OUTBOUND_FLUSH;
  EXPECT_EQ(logon_->TransportNotify(&flags, nullptr), S_OK);
  // The single row is the one the logon published, so none of these five bits caused another.
  EXPECT_TRUE(statusHost_.calls.size() == 1u) << "the status stays";
  const std::string trace = Traced();
  for (const char* text : {"NOTIFY_CANCEL_MESSAGE", "NOTIFY_BEGIN_INBOUND_FLUSH", "NOTIFY_END_INBOUND_FLUSH",
                           "NOTFY_BEGIN_OUTBOUND_FLUSH", "NOTIFY_END_OUTBOUND_FLUSH"})
    EXPECT_NE(trace.find(text), std::string::npos) << text << "\n" << trace;
}

TEST_F(TransportTest, BadArgumentsOfEachCheckedMemberAreRefusedByName) {
  ASSERT_NE(GoodLogon(), nullptr);
  LPMESSAGE message = nullptr;
  ASSERT_EQ(zt::mapi::CreateMessage(nullptr, &message), S_OK);
  ULONG n = 0, flags = 0;
  LPSTR* types = nullptr;
  LPOPTIONDATA options = nullptr;
  struct Case {
    const char* name;
    std::function<HRESULT()> call;
  };
  // Each call has something wrong with it, and the name is the one its trace line must carry.
  // Where a real message or a valid output is passed, it is there so that the remaining argument
  // alone is at fault.
  const Case table[] = {
      {"IXPProvider_TransportLogon",
       [&] { return provider_->TransportLogon(support_, 0, const_cast<LPSTR>("fax"), &flags, nullptr, nullptr); }},
      {"IXPProvider_TransportLogon",
       [&] {
         // The other arguments are good here, so the refusal can only come from the unknown flag.
         ULONG unknown = 0x100;
         IXPLogon* other = nullptr;
         return provider_->TransportLogon(support_, 0, const_cast<LPSTR>("fax"), &unknown, nullptr, &other);
       }},
      {"IXPLogon_AddressTypes", [&] { return logon_->AddressTypes(&flags, &n, &types, &n, nullptr); }},
      {"IXPLogon_RegisterOptions", [&] { return logon_->RegisterOptions(&flags, nullptr, &options); }},
      {"IXPLogon_TransportNotify", [&] { return logon_->TransportNotify(nullptr, nullptr); }},
      {"IXPLogon_TransportNotify",
       [&] {
         ULONG unknown = 0x100;
         return logon_->TransportNotify(&unknown, nullptr);
       }},
      {"IXPLogon_TransportLogoff", [&] { return logon_->TransportLogoff(0x2); }},
      {"IXPLogon_SubmitMessage", [&] { return logon_->SubmitMessage(0, nullptr, &n, &n); }},
      {"IXPLogon_SubmitMessage", [&] { return logon_->SubmitMessage(0, message, &n, nullptr); }},
      {"IXPLogon_EndMessage", [&] { return logon_->EndMessage(0, nullptr); }},
      {"IXPLogon_Poll", [&] { return logon_->Poll(nullptr); }},
      {"IXPLogon_StartMessage", [&] { return logon_->StartMessage(0, nullptr, &n); }},
      {"IXPLogon_ValidateState", [&] { return logon_->ValidateState(0, 0x80000000); }},
  };
  // The trace is emptied once before the loop and then by each turn's own read, so a line cannot
  // be credited to the wrong call.
  Traced();
  for (const Case& c : table) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(), MAPI_E_INVALID_PARAMETER);
    const std::string trace = Traced();
    EXPECT_NE(trace.find(std::string(c.name) + ":bad parameter!"), std::string::npos) << trace;
  }
  // Nothing changed: the logon still works.
  ULONG incoming = 7;
  EXPECT_EQ(logon_->Poll(&incoming), S_OK);
  EXPECT_EQ(incoming, 0u);
  message->Release();
}

TEST_F(TransportTest, TheAddressTypesAreExactlyTheFiveOfTheServer) {
  ASSERT_NE(GoodLogon(), nullptr);
  // The outputs start with values that would be wrong answers, so an output left unwritten fails
  // the checks below.
  ULONG flags = 9, count = 0, uidCount = 9;
  LPSTR* types = nullptr;
  LPMAPIUID* uids = reinterpret_cast<LPMAPIUID*>(1);
  ASSERT_EQ(logon_->AddressTypes(&flags, &count, &types, &uidCount, &uids), S_OK);
  EXPECT_EQ(flags, 0u);
  EXPECT_EQ(uidCount, 0u);
  EXPECT_EQ(uids, nullptr);
  std::vector<std::string> names(types, types + count);
  // Comparing vectors fixes the order of the types as well as their number.
  EXPECT_EQ(names, (std::vector<std::string>{"ZENTRA", "FAX", "TELEX", "VOICE", "SMS"}));
}

TEST_F(TransportTest, TheCheapMembersAnswerWithoutChangingAnything) {
  ASSERT_NE(GoodLogon(), nullptr);
  // Both counts are taken after the logon, which itself publishes a row and calls the server, so
  // only the members called below could raise them.
  const size_t rows = statusHost_.calls.size();
  const size_t calls = server().ReadHost<size_t>(kHost, [](HostState& h) { return h.calls.size(); });
  ULONG type = 0;
  LPMAPISTATUS entry = nullptr;
  EXPECT_EQ(logon_->OpenStatusEntry(nullptr, 0, &type, &entry), MAPI_E_NO_SUPPORT);
  EXPECT_EQ(entry, nullptr);
  EXPECT_EQ(logon_->ValidateState(0, 0), S_OK);
  EXPECT_EQ(logon_->FlushQueues(0, 0, nullptr, 0), S_OK);
  EXPECT_EQ(logon_->Idle(0), S_OK);
  // The flags hold an arbitrary pattern, and finding it again afterwards shows that EndMessage
  // left them alone.
  ULONG endFlags = 0x55;
  EXPECT_EQ(logon_->EndMessage(1, &endFlags), S_OK);
  EXPECT_EQ(endFlags, 0x55u);
  EXPECT_EQ(statusHost_.calls.size(), rows);
  EXPECT_EQ(server().ReadHost<size_t>(kHost, [](HostState& h) { return h.calls.size(); }), calls);
  ULONG shutdown = 0;
  EXPECT_EQ(provider_->Shutdown(&shutdown), S_OK);
}

TEST_F(TransportTest, AfterLogoffTheWorkMembersFailWithoutTheReleasedSession) {
  ASSERT_NE(GoodLogon(), nullptr);
  ASSERT_EQ(logon_->TransportLogoff(0), S_OK);
  // An empty login list shows that the logoff ended the login at the server, not just the object
  // on this side.
  EXPECT_TRUE(server().ReadHost<bool>(kHost, [](HostState& h) { return h.logins.empty(); })) << "logged out";
  LPMESSAGE message = nullptr;
  ASSERT_EQ(zt::mapi::CreateMessage(nullptr, &message), S_OK);
  // The 9s must turn into 0 although the calls fail, so a caller who reads the outputs after an
  // error finds zeros.
  ULONG ref = 0, wait = 9, incoming = 9, count = 9, flags = 0;
  LPOPTIONDATA options = nullptr;
  // The arguments are valid, so the call gets past the parameter check and the error comes from
  // the session being gone.
  EXPECT_EQ(logon_->SubmitMessage(0, message, &ref, &wait), MAPI_E_NETWORK_ERROR);
  EXPECT_EQ(wait, 0u);
  EXPECT_EQ(logon_->Poll(&incoming), MAPI_E_NETWORK_ERROR);
  EXPECT_EQ(incoming, 0u);
  EXPECT_EQ(logon_->StartMessage(0, message, &ref), MAPI_E_NETWORK_ERROR);
  EXPECT_EQ(logon_->RegisterOptions(&flags, &count, &options), MAPI_E_NETWORK_ERROR);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(options, nullptr);
  EXPECT_EQ(logon_->TransportLogoff(0), S_OK) << "a second logoff is harmless";
  message->Release();
}

TEST_F(TransportTest, ASubmittedMessageIsSentThroughTheHarness) {
  MakeGoodService();
  ASSERT_EQ(StartSession(), S_OK);
  LPMESSAGE message = nullptr;
  ASSERT_EQ(zt::mapi::CreateOutgoingMessage(session_, &message), S_OK);
  SPropValue subject = TextProp(PR_SUBJECT, "Angebot");
  ASSERT_EQ(message->SetProps(1, &subject, nullptr), S_OK);
  void* block = nullptr;
  ASSERT_EQ(MAPIAllocateBuffer(static_cast<ULONG>(CbNewADRLIST(1)), &block), S_OK);
  // The buffer has room for exactly one entry, the size asked of CbNewADRLIST above.
  auto* list = static_cast<LPADRLIST>(block);
  list->cEntries = 1;
  SPropValue row[] = {TextProp(PR_DISPLAY_NAME, "Bau GmbH"), TextProp(PR_ADDRTYPE, "FAX"),
                      TextProp(PR_EMAIL_ADDRESS, "+49301234"), LongProp(PR_RECIPIENT_TYPE, 1),
                      LongProp(PR_OBJECT_TYPE, MAPI_MAILUSER)};
  list->aEntries[0].cValues = 5;
  // The values are copied into a MAPI buffer of their own because FreePadrlist frees each entry's
  // values and then the list; the array on the stack could not be freed that way.
  ASSERT_EQ(ScDupPropset(5, row, MAPIAllocateBuffer, &list->aEntries[0].rgPropVals), S_OK);
  ASSERT_EQ(message->ModifyRecipients(MODRECIP_ADD, list), S_OK);
  FreePadrlist(list);
  ASSERT_EQ(message->SubmitMessage(0), S_OK);
  message->Release();
  // The test has already released its message, so the pass has to find the submitted one through
  // the session.
  zt::mapi::RunTransportPass(session_);
  // No report: the server has the send order, the message is among the sent items.
  std::vector<LPMESSAGE> inbox = zt::mapi::FolderMessages(session_, zt::mapi::Folder::Inbox);
  // A failed submission would come back as a report in the inbox, so an empty inbox is part of the
  // proof.
  EXPECT_TRUE(inbox.empty());
  for (LPMESSAGE m : inbox) m->Release();
  std::vector<LPMESSAGE> sent = zt::mapi::FolderMessages(session_, zt::mapi::Folder::SentItems);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(ValueOf(sent[0], PR_SUBJECT), "Angebot");
  for (LPMESSAGE m : sent) m->Release();
  EXPECT_EQ(server().ReadHost<size_t>(kHost, [](HostState& h) { return h.store.send_orders.size(); }), 1u);
  // A single login shows that sending used the session made at the logon and did not log in again.
  EXPECT_EQ(Calls(kLogin), 1);
}

}  // namespace
}  // namespace zttest
