// LogOn, LogOff, reconnection and credentials of the root over real RPC.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <rpc/rpc.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/rpc/rpc_program.h"
#include "common/stubs/program_numbers.h"
#include "admin/model/interfaces/gateway_interfaces.h"
#include "admin/model/interfaces/lcr_interfaces.h"
#include "tests/admin/model/model_fixture.h"
#include "tests/platform/base/scoped_env.h"

namespace zt::admin::testing {
namespace {

// Takes a root through logging on, losing its logon and getting it back, and checks what a caller
// sees at each stage. A test prepares the server's HostState or a fault first, then makes a root,
// with NewRoot for one that is logged off or LoggedOnRoot for one that is connected. After a call
// it looks at the HRESULT, then at the report from TakeError, which has to be read before another
// call on the root can replace it. Where the result alone proves too little, the server's call
// counts, log or stored password are compared as well.
constexpr HRESULT kRpcBits = static_cast<HRESULT>(0x81000000u);

// Both bits have to be set, bit 31 (failure) and bit 24. E_ACCESSDENIED is 0x80070005, and masked
// with 0x81000000 it leaves 0x80000000, so a refusal is not taken for a failed RPC call.
bool IsRpcFailure(HRESULT hr) { return (hr & kRpcBits) == kRpcBits; }

class LogOnTest : public ModelTest {};

// One logon attempt and its outcome. compat_high is the highest compatibility the server is told
// to report, and ok selects which half of the loop's checks runs; text is compared only when ok is
// false.
struct LogOnCase {
  const char* name;
  const char* host;
  const char* password;
  int32_t compat_high;
  bool ok;
  HRESULT hr;  // 0: an RPC failure
  const char* text;
};

// The rows with 3 and 4 fix the limit from both sides: 3 is refused as too old although the
// password is right, 4 logs on.
TEST_F(LogOnTest, EndsLoggedOnOnlyWithTheRightPasswordOnARecentMaster) {
  const LogOnCase cases[] = {
      {"right password", zttest::kHost, kPassword, 8, true, S_OK, ""},
      {"wrong password", zttest::kHost, "wrong", 8, false, E_ACCESSDENIED, "The password is wrong"},
      {"compatibility 3", zttest::kHost, kPassword, 3, false, E_FAIL, "This server installation is too old"},
      {"compatibility 4", zttest::kHost, kPassword, 4, true, S_OK, ""},
      {"offline host", zttest::kOfflineHost, kPassword, 8, false, 0, "The server (lambda) is not online"},
  };
  for (const LogOnCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the root is made and logs on, so that a row never runs with the value of the row
    // before it.
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) { h.compat_highest = c.compat_high; });
    ComPtr<IAdministrator> root = NewRoot(c.host, c.password);
    ASSERT_TRUE(root);
    HRESULT hr = root->LogOn();
    // Taken at once, for good rows too, because the calls below can leave reports of their own.
    ErrorReport error = TakeError();
    if (c.ok) {
      EXPECT_EQ(hr, S_OK) << error.description;
      LONG high = 0;
      EXPECT_EQ(root->get_CompatHigh(&high), S_OK);
      EXPECT_EQ(high, c.compat_high);
      EXPECT_EQ(root->CheckValid(), S_OK);
      continue;
    }
    // S_OK is 0 as well, so this test is right only because the successful rows have already left
    // through the continue above.
    if (c.hr == 0)
      EXPECT_TRUE(IsRpcFailure(hr)) << std::hex << hr;
    else
      EXPECT_EQ(hr, c.hr);
    EXPECT_EQ(error.description, c.text);
    EXPECT_EQ(error.source, "Administrator");
    EXPECT_TRUE(IsEqualIID(error.guid, IID_IAdministrator));
    // A failed LogOn leaves the root logged off.
    EXPECT_EQ(root->CheckValid(), E_ACCESSDENIED);
    EXPECT_EQ(TakeError().description, "You are not logged on");
  }
}

// The outputs start with values that are not the expected ones where it matters: client is 99 and
// has to come back as 0, so a refused call must still clear its output.
TEST_F(LogOnTest, ANewRootRefusesEverythingThatNeedsTheMaster) {
  ComPtr<IAdministrator> root = NewRoot();
  LONG client = 99;
  EXPECT_EQ(root->GetClient(&client), E_ACCESSDENIED);
  EXPECT_EQ(client, 0);
  ComPtr<IGroups> groups;
  EXPECT_EQ(root->get_Groups(groups.Put()), E_ACCESSDENIED);
  EXPECT_FALSE(groups);
  EXPECT_EQ(TakeError().description, "You are not logged on");
  LONG value = 0;
  EXPECT_EQ(root->get_JournalBlockSize(&value), E_ACCESSDENIED);
  Bstr id;
  EXPECT_EQ(root->get_GetUniqueID(id.Out()), E_ACCESSDENIED);
}

// Takes the master's program off the machine's portmapper for a scope, as
// a master that has not started; it is registered again at the scope's end,
// at every address as the test server registers it.
class MasterDown {
 public:
  // A null netconfig removes the program for every transport. Only the portmapper's entry goes;
  // the server keeps its port, which is why the same port can be registered again later.
  explicit MasterDown(uint16_t port) : program_(RpcProgramNumber(VOVOR_PROGRAM)), port_(port) {
    rpcb_unset(program_, SERVER_PROGRAM_VERSION, nullptr);
  }
  // Runs at the end of the scope even when an expectation in it has failed, so later tests find
  // the master again. A transport this machine does not know is skipped.
  ~MasterDown() {
    for (const char* netid : {"tcp", "udp"}) {
      netconfig* config = getnetconfigent(netid);
      if (!config) continue;
      sockaddr_in any{};
      any.sin_family = AF_INET;
      any.sin_addr.s_addr = htonl(INADDR_ANY);
      any.sin_port = htons(port_);
      // The netbuf only points at the local address, which therefore has to live until rpcb_set
      // returns. The port in it is in network byte order.
      netbuf address{sizeof any, sizeof any, &any};
      rpcb_set(program_, SERVER_PROGRAM_VERSION, config, &address);
      freenetconfigent(config);
    }
  }
  // A copy would register the master again at its own end, while the first object's scope still
  // counts on it being away.
  MasterDown(const MasterDown&) = delete;
  MasterDown& operator=(const MasterDown&) = delete;

 private:
  u_long program_;
  uint16_t port_;
};

// The portmapper entry is missing only inside the inner block. The LogOn after it needs the
// destructor to have registered the master again.
TEST_F(LogOnTest, AsksLambdaToStartTheMasterWhenOnlyLambdaAnswers) {
  ComPtr<IAdministrator> root = NewRoot();
  // A short timeout, since the first LogOn waits for a master that does not come.
  ASSERT_EQ(root->put_ServerTimeout(1), S_OK);
  {
    MasterDown down(server().port());
    HRESULT hr = root->LogOn();
    // This master never comes up, so the client creation after the start decides.
    EXPECT_TRUE(IsRpcFailure(hr)) << std::hex << hr;
    // rfind with position 0 compares only the start of the text, so the RPC library's own wording
    // after the address is left open.
    EXPECT_EQ(TakeError().description.rfind("Host can not be contacted.\r\n127.0.0.1: ", 0), 0u);
  }
  EXPECT_EQ(Calls("lambda", 9), 1);
  auto log = server().ReadHost<std::vector<std::string>>(zttest::kHost,
                                                         [](zttest::HostState& h) { return h.admin.log; });
  EXPECT_NE(std::find(log.begin(), log.end(), "lambda start_proc vovor"), log.end());
  // With the master back, the same root logs on.
  EXPECT_EQ(root->LogOn(), S_OK) << TakeError().description;
  // Still one call: with the master registered, LogOn did not ask lambda again.
  EXPECT_EQ(Calls("lambda", 9), 1);
}

// The test's own reference keeps the groups object alive after LogOff, so the call on it is valid
// and has to be refused by the object itself.
TEST_F(LogOnTest, LogOffDropsTheConnectionAndTheChildren) {
  ComPtr<IAdministrator> root = LoggedOnRoot();
  ComPtr<IGroups> groups = GroupsOf(root.Get());
  ASSERT_TRUE(groups);
  EXPECT_EQ(root->LogOff(), S_OK);
  EXPECT_EQ(root->CheckValid(), E_ACCESSDENIED);
  // A child handed out before fails its next call.
  ComPtr<IGroup> group;
  EXPECT_EQ(groups->get_Item(Bstr("g1"), group.Put()), E_ACCESSDENIED);
  EXPECT_EQ(TakeError().description, "You are not logged on");
}

TEST_F(LogOnTest, ReconnectsAfterTheServerDroppedTheConnection) {
  ComPtr<IAdministrator> root = LoggedOnRoot();
  ComPtr<IGroups> before = GroupsOf(root.Get());
  // The fault hits procedure 49, the one the report below names as o_get_config_1. It strikes
  // once: the same read succeeds at the end of the test.
  server().SetFault("vovor", 49, zttest::Fault{zttest::Fault::Kind::Drop, 0, 0, {}, 1});
  Bstr value;
  HRESULT hr = root->get_Config(Bstr("JOURNALBLK"), value.Out());
  EXPECT_TRUE(IsRpcFailure(hr)) << std::hex << hr;
  EXPECT_EQ(TakeError().description.rfind("The RPC call failed.\r\no_get_config_1", 0), 0u);
  // Counted after the failed read, so the one extra call belongs to CheckValid alone. The failing
  // member does not reconnect by itself.
  const int checks = Calls("vovor", 66);
  EXPECT_EQ(root->CheckValid(), S_OK) << TakeError().description;
  EXPECT_EQ(Calls("vovor", 66), checks + 1);  // logged on again
  ComPtr<IGroups> after = GroupsOf(root.Get());
  // The old pointer is still held, so its address cannot have been reused and different pointers
  // do mean different objects.
  EXPECT_NE(before.Get(), after.Get());  // the children are fresh
  EXPECT_EQ(root->get_Config(Bstr("JOURNALBLK"), value.Out()), S_OK);
}

// The root hands out its last served collections once and caches them.
TEST_F(LogOnTest, TheRoutingAndGatewayChildrenAreCachedByTheRoot) {
  ComPtr<IAdministrator> root = LoggedOnRoot();
  ASSERT_TRUE(root);
  ComPtr<ILCR> lcr, lcr_again;
  ASSERT_EQ(root->get_LCR(lcr.Put()), S_OK) << TakeError().description;
  ASSERT_EQ(root->get_LCR(lcr_again.Put()), S_OK);
  // Both references are held at this point, so equal addresses mean one object.
  EXPECT_EQ(lcr.Get(), lcr_again.Get());
  ComPtr<IGatewayAddresses> gateways, gateways_again;
  ASSERT_EQ(root->get_GatewayAddresses(gateways.Put()), S_OK) << TakeError().description;
  ASSERT_EQ(root->get_GatewayAddresses(gateways_again.Put()), S_OK);
  EXPECT_EQ(gateways.Get(), gateways_again.Get());
}

// Reading the password succeeds with an empty text instead of failing.
TEST_F(LogOnTest, TheSecretIsNeverHandedBack) {
  ComPtr<IAdministrator> root = LoggedOnRoot();
  Bstr password;
  EXPECT_EQ(root->get_Password(password.Out()), S_OK);
  EXPECT_EQ(password.Text(), "");
}

// Each password the root is given or asked to set begins with the secret, so one search finds all
// variants, such as the wrong one ending in x or the new ones ending in 2 and 3.
TEST_F(LogOnTest, NeitherTracesNorReportsEverShowTheSecret) {
  const std::string secret = "Zq7-SecretWord";
  server().WithHost(zttest::kHost, [&](zttest::HostState& h) { h.admin_password = secret; });
  ScopedEnv listening("ZT_DEBUGOUTPUT", "1");  // the reports' debug output, where a debugger would see it
  ::testing::internal::CaptureStderr();
  {
    ComPtr<IAdministrator> root = NewRoot(zttest::kHost, (secret + "x").c_str());
    EXPECT_EQ(root->LogOn(), E_ACCESSDENIED);
    ASSERT_EQ(root->put_Password(Bstr(secret)), S_OK);
    EXPECT_EQ(root->LogOn(), S_OK);
    EXPECT_EQ(root->ChangePassword(Bstr(secret + "2")), S_OK);
    // Changed behind the root's back, so that the next ChangePassword is refused and produces a
    // report too.
    server().WithHost(zttest::kHost, [](zttest::HostState& h) { h.admin_password = "other"; });
    EXPECT_EQ(root->ChangePassword(Bstr(secret + "3")), E_ACCESSDENIED);
  }
  const std::string output = ::testing::internal::GetCapturedStderr();
  // Without this check an empty capture would pass the search for the secret.
  EXPECT_NE(output.find("The password is wrong"), std::string::npos);  // the reports did reach it
  EXPECT_EQ(output.find(secret), std::string::npos);
  TakeError();
}

TEST_F(LogOnTest, GetClientHandsOutA32BitKeyPerConnection) {
  ComPtr<IAdministrator> first = LoggedOnRoot();
  ComPtr<IAdministrator> second = LoggedOnRoot();
  LONG a = 0, b = 0;
  EXPECT_EQ(first->GetClient(&a), S_OK);
  EXPECT_EQ(second->GetClient(&b), S_OK);
  EXPECT_NE(a, 0);
  EXPECT_NE(b, 0);
  EXPECT_NE(a, b);
  ASSERT_EQ(first->LogOff(), S_OK);
  // The variable held a key that was not 0, so reading 0 afterwards shows that the refused call
  // cleared it.
  EXPECT_EQ(first->GetClient(&a), E_ACCESSDENIED);
  EXPECT_EQ(a, 0);
}

TEST_F(LogOnTest, RefusesPasswordsLongerThanTheWireCarries) {
  // Twenty characters is the longest accepted length. It logs on, while put_Password refuses 25
  // and ChangePassword refuses 21.
  const std::string twenty(20, 'p');
  server().WithHost(zttest::kHost, [&](zttest::HostState& h) { h.admin_password = twenty; });
  ComPtr<IAdministrator> root = NewRoot(zttest::kHost, twenty.c_str());
  EXPECT_EQ(root->LogOn(), S_OK) << TakeError().description;
  EXPECT_EQ(root->put_Password(Bstr(twenty + "xxxxx")), E_INVALIDARG);
  EXPECT_EQ(TakeError().description, "The password must not be longer than 20 characters");
  EXPECT_EQ(root->ChangePassword(Bstr(std::string(21, 'n'))), E_INVALIDARG);
  // The refused value changed nothing: the old one still logs on.
  EXPECT_EQ(root->LogOn(), S_OK) << TakeError().description;
}

TEST_F(LogOnTest, LogOnAfterLogOffUsesThePasswordPutBefore) {
  ComPtr<IAdministrator> root = LoggedOnRoot();
  EXPECT_EQ(root->LogOff(), S_OK);
  EXPECT_EQ(root->LogOn(), S_OK) << TakeError().description;
  EXPECT_EQ(root->CheckValid(), S_OK);
  // Still never handed back.
  BSTR shown = nullptr;
  // SysStringLen gives 0 for a null string too, so a null and an empty result both pass, and
  // SysFreeString accepts either.
  EXPECT_EQ(root->get_Password(&shown), S_OK);
  EXPECT_EQ(SysStringLen(shown), 0u);
  SysFreeString(shown);
}

TEST_F(LogOnTest, ChangePasswordNeedsTheRightOldPassword) {
  ComPtr<IAdministrator> root = LoggedOnRoot();
  EXPECT_EQ(root->ChangePassword(Bstr("fresh")), S_OK) << TakeError().description;
  EXPECT_EQ(server().ReadHost<std::string>(zttest::kHost,
                                           [](zttest::HostState& h) { return h.admin_password; }),
            "fresh");
  // The root now holds the new one: it logs on again with it.
  EXPECT_EQ(root->LogOn(), S_OK) << TakeError().description;

  // The root still holds "fresh", which no longer is the server's password.
  server().WithHost(zttest::kHost, [](zttest::HostState& h) { h.admin_password = "elsewhere"; });
  EXPECT_EQ(root->ChangePassword(Bstr("other")), E_ACCESSDENIED);
  EXPECT_EQ(TakeError().description, "The old password is wrong.");
}

// The number is used as it stands, in eight lowercase hex digits between U and Q: 255 is ff,
// padded to 000000ff.
TEST_F(LogOnTest, UniqueIdsAreTheNumberServiceNumberInHex) {
  server().WithHost(zttest::kHost, [](zttest::HostState& h) { h.next_number = 255; });
  ComPtr<IAdministrator> root = LoggedOnRoot();
  Bstr id;
  EXPECT_EQ(root->get_GetUniqueID(id.Out()), S_OK) << TakeError().description;
  EXPECT_EQ(id.Text(), "U000000ffQ");
}

// Reset drops the test's only reference to the first root. Connection or library state wrongly
// shared between the two would then fail the second one's calls.
TEST_F(LogOnTest, ASecondRootKeepsWorkingWhenTheFirstIsReleased) {
  ComPtr<IAdministrator> first = LoggedOnRoot();
  ComPtr<IAdministrator> second = LoggedOnRoot();
  first.Reset();
  EXPECT_EQ(second->CheckValid(), S_OK);
  LONG value = 0;
  EXPECT_EQ(second->get_JournalBlockSize(&value), S_OK) << TakeError().description;
}

TEST_F(LogOnTest, WorksThroughIDispatchByTheFixedDispids) {
  ComPtr<IAdministrator> root = NewRoot();
  ComPtr<IDispatch> dispatch;
  ASSERT_EQ(root->QueryInterface(IID_IDispatch, dispatch.PutVoid()), S_OK);
  struct Name {
    const char16_t* name;
    DISPID id;
  };
  for (const Name& n : {Name{u"HostName", 1}, Name{u"LogOn", 3}, Name{u"GetClient", 7},
                        Name{u"Groups", 11}, Name{u"Label", 25}, Name{u"config", 37}}) {
    // GetIDsOfNames takes an array of non-const strings, hence the cast.
    LPOLESTR names[] = {const_cast<LPOLESTR>(n.name)};
    DISPID id = 0;
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
    EXPECT_EQ(id, n.id);
  }
  EXPECT_EQ(Invoke(root.Get(), 3, DISPATCH_METHOD, {}), S_OK) << TakeError().description;
  VARIANT version;
  VariantInit(&version);
  EXPECT_EQ(Invoke(root.Get(), 26, DISPATCH_PROPERTYGET, {}, &version), S_OK);
  EXPECT_EQ(version.vt, VT_I4);
  EXPECT_EQ(version.lVal, 8);
  // A failing member hands its error information to the caller.
  EXPECT_EQ(Invoke(root.Get(), 4, DISPATCH_METHOD, {}), S_OK);
  EXCEPINFO excep{};
  // Through Invoke the member's own HRESULT moves to scode, and the call itself returns
  // DISP_E_EXCEPTION.
  EXPECT_EQ(Invoke(root.Get(), 6, DISPATCH_METHOD, {}, nullptr, &excep), DISP_E_EXCEPTION);
  EXPECT_EQ(excep.scode, E_ACCESSDENIED);
  EXPECT_EQ(zt::com::BstrToAnsi(excep.bstrDescription), "You are not logged on");
  EXPECT_EQ(zt::com::BstrToAnsi(excep.bstrSource), "Administrator");
  // The strings in EXCEPINFO belong to the caller. The structure was zeroed, so a field left unset
  // is null and can be freed as well.
  SysFreeString(excep.bstrDescription);
  SysFreeString(excep.bstrSource);
  SysFreeString(excep.bstrHelpFile);
}

// base is the program number before RpcProgramNumber converts it to the one passed to CheckOnline.
struct OnlineCase {
  const char* host;
  u_long base;
  bool answers;
};

// The last two rows each change one part of a pair that answers: an unknown program on a live
// host, then a known program on the offline host.
TEST_F(LogOnTest, CheckOnlineTestsOneProgramOfOneHost) {
  const OnlineCase cases[] = {
      {zttest::kHost, VOVOR_PROGRAM, true},
      {zttest::kSecondHost, LAMBDA_PROGRAM, true},
      {zttest::kHost, 99999, false},
      {zttest::kOfflineHost, VOVOR_PROGRAM, false},
  };
  ComPtr<IAdministrator> root = NewRoot();  // no logon needed
  for (const OnlineCase& c : cases) {
    SCOPED_TRACE(std::string(c.host) + " " + std::to_string(c.base));
    HRESULT hr = root->CheckOnline(Bstr(c.host), RpcProgramNumber(c.base), SERVER_PROGRAM_VERSION);
    if (c.answers) {
      EXPECT_EQ(hr, S_OK);
      continue;
    }
    EXPECT_TRUE(IsRpcFailure(hr)) << std::hex << hr;
    EXPECT_EQ(TakeError().description, "The server can not be contacted");
  }
}

TEST_F(LogOnTest, SupportsErrorInfoForItsOwnInterfaceOnly) {
  ComPtr<IAdministrator> root = NewRoot();
  ComPtr<ISupportErrorInfo> support;
  ASSERT_EQ(root->QueryInterface(IID_ISupportErrorInfo, support.PutVoid()), S_OK);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IAdministrator), S_OK);
  // S_FALSE is a success code, so FAILED could not tell this answer from S_OK; the exact value has
  // to be compared.
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IGroups), S_FALSE);
}

}  // namespace
}  // namespace zt::admin::testing
