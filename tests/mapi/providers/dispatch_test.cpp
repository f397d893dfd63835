// The dispatch account's documents handed out: a run while the user's
// received pot is empty claims the account's first new document, forwards
// it to the user and deletes it; a refused login switches dispatching off,
// a document another client claimed is left alone, a failed forward gives
// the claim back, and the logon may end during a run. Over real RPC
// against the test server.
#include <netinet/in.h>

#include <cstdlib>

#include "mapi/providers/profile_config.h"
#include "tests/mapi/providers/incoming_fixture.h"

namespace zttest {
namespace {

constexpr const char* kPool = "POOL";
constexpr uint32_t kProcNewFlag = 10, kProcMultLogin = 108, kProcClaim = 76, kProcForward = 52;

class DispatchTest : public IncomingTest {
 protected:
  void SetUp() override {
    IncomingTest::SetUp();
    server().WithHost(kHost, [](HostState& h) { h.AddUser(kPool, "pool"); });
  }

  IXPLogon* DispatchingLogon(const char* user = kPool, const char* password = "pool") {
    IXPLogon* logon = LogonWith({.incomingCopy = false,
                                 .extra = {TextProp(PR_ZT_DISPATCH_SERVER, kHost), TextProp(PR_ZT_DISPATCH_USER, user),
                                           TextProp(PR_ZT_DISPATCH_PASSWORD, password)}});
    SetIndicators(0, 0);
    baselineLogins_ = AlphaCalls(kProcMultLogin);
    return logon;
  }
  // Logins of the dispatch account since the logon.
  int DispatchLogins() const { return AlphaCalls(kProcMultLogin) - baselineLogins_; }
  // Whether the dispatch account is still logged in anywhere.
  static bool PoolLoggedIn() {
    return server().ReadHost<bool>(kHost, [](HostState& h) {
      for (const auto& [login, user] : h.logins)
        if (user == kPool) return true;
      return false;
    });
  }
  // A new document of the dispatch account.
  static int32_t Pooled(const std::string& comment) {
    int32_t faxid = 0;
    server().WithHost(kHost, [&](HostState& h) {
      faxid = h.store.AddDocument(kPool, kPotReceived);
      StoredDocument& d = *h.store.Find(kPool, faxid);
      SetFieldText(d.received.comment, comment);
      d.pages = {{{1, 0}, FaxPage(50)}};
      d.read_flag = true;
    });
    return faxid;
  }
  // The comments of a user's received documents.
  static std::vector<std::string> ReceivedBy(const std::string& user) {
    return server().ReadHost<std::vector<std::string>>(kHost, [&](HostState& h) {
      std::vector<std::string> comments;
      for (const auto& [faxid, d] : h.store.Owner(user).documents)
        if (d.pot == kPotReceived) comments.push_back(Text(d.received.comment));
      return comments;
    });
  }
  // A poll while the user's pot is empty; it waits for the run before.
  void EmptyPoll() {
    SetIndicators(0, 0);
    Poll();
  }
  // Ends the logon, which waits for a run still going.
  void Logoff() { ASSERT_EQ(logon_->TransportLogoff(0), S_OK); }

  int baselineLogins_ = 0;
};

TEST_F(DispatchTest, WithoutADispatchUserNothingIsAsked) {
  LogonWith({.incomingCopy = false});
  SetIndicators(0, 0);
  Pooled("eins");
  Poll();
  Logoff();
  EXPECT_EQ(AlphaCalls(kProcNewFlag), 0);
  EXPECT_EQ(ReceivedBy(kPool), std::vector<std::string>{"eins"});
}

TEST_F(DispatchTest, WithoutANewDocumentTheRunEndsBeforeItsLogin) {
  DispatchingLogon();
  Poll();
  Logoff();
  EXPECT_EQ(AlphaCalls(kProcNewFlag), 1);
  EXPECT_EQ(DispatchLogins(), 0);
}

TEST_F(DispatchTest, AWrongPasswordIsTracedOnceAndEndsDispatching) {
  DispatchingLogon(kPool, "falsch");
  Pooled("eins");
  Traced();
  Poll();
  EmptyPoll();
  EmptyPoll();
  Logoff();
  const std::string traced = Traced();
  size_t count = 0;
  for (size_t at = traced.find("Dispatch User information wrong!!"); at != std::string::npos;
       at = traced.find("Dispatch User information wrong!!", at + 1))
    ++count;
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(DispatchLogins(), 1);
  EXPECT_EQ(ReceivedBy(kPool), std::vector<std::string>{"eins"});
}

TEST_F(DispatchTest, DocumentsAreHandedOutOneAtATimeToAnEmptyPot) {
  DispatchingLogon();
  Pooled("eins");
  Pooled("zwei");
  Poll();
  // Forwarded: no run until the user's counter has been above 0 and back at 0.
  EmptyPoll();
  EmptyPoll();
  EXPECT_EQ(ReceivedBy(kUser), std::vector<std::string>{"eins"});
  EXPECT_EQ(ReceivedBy(kPool), std::vector<std::string>{"zwei"});
  SetIndicators(1, 0);
  Poll();
  EmptyPoll();
  Logoff();
  EXPECT_EQ(ReceivedBy(kUser), (std::vector<std::string>{"eins", "zwei"}));
  EXPECT_EQ(ReceivedBy(kPool), std::vector<std::string>{});
  EXPECT_EQ(AlphaCalls(kProcForward), 2);
  // Every run that logged in logged out.
  EXPECT_EQ(DispatchLogins(), 2);
  EXPECT_FALSE(PoolLoggedIn());
}

TEST_F(DispatchTest, TheRunTalksTcpWhateverTransportTheLogonTakes) {
  setenv("RPCTRANSPORT", "udp", 1);
  DispatchingLogon();
  Pooled("eins");
  Poll();
  Logoff();
  unsetenv("RPCTRANSPORT");
  EXPECT_EQ(ReceivedBy(kUser), std::vector<std::string>{"eins"});
  const std::vector<int> protocols = server().ReadHost<std::vector<int>>(kHost, [](HostState& h) {
    std::vector<int> seen;
    for (const CallRecord& call : h.calls)
      if (call.program == "alpha" && (call.procedure == kProcNewFlag || call.procedure == kProcForward))
        seen.push_back(call.protocol);
    return seen;
  });
  EXPECT_EQ(protocols, (std::vector<int>{IPPROTO_TCP, IPPROTO_TCP}));
}

TEST_F(DispatchTest, ADocumentAnotherClientClaimedIsLeftAlone) {
  DispatchingLogon();
  Pooled("eins");
  // The claim finds the flag already cleared: {previous flag FALSE, done TRUE}.
  server().SetFault("alpha", kProcClaim, Fault::RawReply({0, 0, 0, 0, 0, 0, 0, 1}).Times(1));
  Poll();
  Logoff();
  EXPECT_EQ(AlphaCalls(kProcClaim), 1);
  EXPECT_EQ(AlphaCalls(kProcForward), 0);
  EXPECT_EQ(ReceivedBy(kUser), std::vector<std::string>{});
}

TEST_F(DispatchTest, AFailedForwardGivesTheClaimBackAndALaterRunForwards) {
  DispatchingLogon();
  Pooled("eins");
  server().SetFault("alpha", kProcForward, Fault::Refuse(0).Times(1));
  Poll();
  EmptyPoll();  // the claim was given back: this run forwards
  Logoff();
  EXPECT_EQ(AlphaCalls(kProcForward), 2);
  EXPECT_EQ(ReceivedBy(kUser), std::vector<std::string>{"eins"});
  EXPECT_EQ(ReceivedBy(kPool), std::vector<std::string>{});
}

TEST_F(DispatchTest, TheLogonMayEndDuringARun) {
  DispatchingLogon();
  Pooled("eins");
  probe_.reset();
  server().SetFault("alpha", kProcForward, Fault::Delay(300).Times(1));
  Poll();
  // The session goes with the logoff while the run waits for its forward.
  Logoff();
  EXPECT_EQ(ReceivedBy(kUser), std::vector<std::string>{"eins"});
}

TEST_F(DispatchTest, OfTwoUsersSessionsClaimingOneDocumentExactlyOneForwardsIt) {
  server().WithHost(kHost, [](HostState& h) { h.AddUser("BERT", "bert"); });
  Pooled("eins");
  auto service = [](const char* user, const char* password) {
    return std::vector<SPropValue>{TextProp(PR_ZT_SERVER, kHost),         TextProp(PR_ZT_USER, user),
                                   TextProp(PR_ZT_PASSWORD, password),    BooleanProp(PR_ZT_INCOMING_COPY, false),
                                   TextProp(PR_ZT_DISPATCH_SERVER, kHost), TextProp(PR_ZT_DISPATCH_USER, kPool),
                                   TextProp(PR_ZT_DISPATCH_PASSWORD, "pool")};
  };
  ASSERT_EQ(MakeService(service("BERT", "bert"), "fax2"), S_OK);
  services_->Release();  // the next service's admin takes its place
  services_ = nullptr;
  ASSERT_EQ(MakeService(service(kUser, kPassword)), S_OK);
  LPMAPISESSION bert = nullptr;
  ASSERT_EQ(MAPILogonEx(0, const_cast<LPSTR>("fax2"), nullptr, MAPI_EXTENDED | MAPI_NEW_SESSION, &bert), S_OK);
  ASSERT_EQ(StartSession(), S_OK);
  // Both polls start a run before either has ended.
  zt::mapi::RunTransportPass(session_);
  zt::mapi::RunTransportPass(bert);
  // Logging off waits for each run.
  bert->Logoff(0, 0, 0);
  bert->Release();
  session_->Logoff(0, 0, 0);
  session_->Release();
  session_ = nullptr;
  const size_t forwarded = ReceivedBy(kUser).size() + ReceivedBy("BERT").size();
  EXPECT_EQ(forwarded, 1u);
  EXPECT_EQ(AlphaCalls(kProcForward), 1);
  EXPECT_EQ(ReceivedBy(kPool), std::vector<std::string>{});
}

}  // namespace
}  // namespace zttest
