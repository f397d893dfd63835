/*
 * Checks how configuration values are stored, read and deleted, on the master through procedures
 * 48 to 50 and on the alpha server through 143 to 145, with 105 to 107 as the older set. A test
 * calls a helper with master_ or alpha_ and then compares the HRESULT, the text from LastError,
 * and what the test server stored or how often a procedure was called. Old and failing servers are
 * imitated by a fault set on a procedure number before the call. The last test stands apart and
 * needs no server: it reads the transport name from the environment.
 */
#include "admin/model/support/config_values.h"

#include <gtest/gtest.h>

#include <string>

#include "admin/model/support/rpc_error.h"
#include "tests/admin/model/support/support_fixture.h"

namespace zttest {
namespace {

using zt::admin::DeleteConfig;
using zt::admin::DeleteUserConfig;
using zt::admin::GetConfig;
using zt::admin::GetUserConfig;
using zt::admin::PutConfig;
using zt::admin::PutUserConfig;

constexpr ULONG kRpcBits = 0x81000000u;

// Both bits of the mask have to be set, not just one. E_FAIL, 0x80004005, gives 0x80000000 under
// the mask and so does not count as an RPC failure. The cast keeps the comparison unsigned, since
// HRESULT is a signed type.
bool IsRpcFailure(HRESULT hr) { return (static_cast<ULONG>(hr) & kRpcBits) == kRpcBits; }

class ConfigValuesTest : public SupportTest {};

TEST_F(ConfigValuesTest, PutGetAndDeleteOnTheMaster) {
  ASSERT_EQ(PutConfig(master_.get(), "JOURNALBLK", "12"), S_OK);
  BSTR value = nullptr;
  ASSERT_EQ(GetConfig(master_.get(), "JOURNALBLK", &value), S_OK);
  EXPECT_EQ(Text(value), "12");
  ASSERT_EQ(DeleteConfig(master_.get(), "JOURNALBLK"), S_OK);
  // S_OK says only that the call went through; that the value is gone shows in the empty text
  // alone.
  ASSERT_EQ(GetConfig(master_.get(), "JOURNALBLK", &value), S_OK);
  EXPECT_EQ(Text(value), "") << "a missing value reads empty";
  EXPECT_EQ(Host().admin.log,
            (std::vector<std::string>{"vovor put_config JOURNALBLK", "vovor del_config JOURNALBLK"}));
}

TEST_F(ConfigValuesTest, NamesAndValuesAreCutToTheirFields) {
  const std::string longValue(100, 'v');
  // The name has 11 characters and the value 100. Cutting them is no error, so two names that
  // differ only after the tenth character would share one entry.
  ASSERT_EQ(PutConfig(master_.get(), "ABCDEFGHIJK", longValue.c_str()), S_OK);
  ASSERT_EQ(PutConfig(master_.get(), "EMPTY", nullptr), S_OK);
  HostState h = Host();
  ASSERT_EQ(h.config.count("ABCDEFGHIJ"), 1u) << "first 10 characters of the name";
  EXPECT_EQ(h.config["ABCDEFGHIJ"], std::string(80, 'v')) << "first 80 characters of the value";
  EXPECT_EQ(h.config["EMPTY"], "") << "a null value is stored empty";
}

TEST_F(ConfigValuesTest, ValuesKeepTheCodePage) {
  ASSERT_EQ(PutConfig(master_.get(), "LOGOSTRING", "M\xFCller & S\xF6hne"), S_OK);
  BSTR value = nullptr;
  ASSERT_EQ(GetConfig(master_.get(), "LOGOSTRING", &value), S_OK);
  // The bytes 0xFC and 0xF6 have to become the single units U+00FC and U+00F6. Neither byte is
  // valid in UTF-8, so a conversion from UTF-8 would not give this text.
  EXPECT_EQ(std::u16string(value), u"M\u00fcller & S\u00f6hne");
  SysFreeString(value);
}

TEST_F(ConfigValuesTest, FailedCallsReportTheProcedure) {
  struct Case {
    uint32_t procedure;
    const char* name;
    std::function<HRESULT()> call;
  } cases[] = {
      {48, "o_put_config_1", [&] { return PutConfig(master_.get(), "A", "b"); }},
      {49, "o_get_config_1", [&] {
         BSTR v = nullptr;
         HRESULT hr = GetConfig(master_.get(), "A", &v);
         // A failed read leaves the pointer null, so the caller has nothing to free.
         EXPECT_EQ(v, nullptr);
         return hr;
       }},
      {50, "o_del_config_1", [&] { return DeleteConfig(master_.get(), "A"); }},
  };
  for (const Case& c : cases) {
    server().SetFault("vovor", c.procedure, Fault::ProcUnavailable());
    HRESULT hr = c.call();
    EXPECT_TRUE(IsRpcFailure(hr)) << c.name << std::hex << " " << hr;
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the message. What follows the colon is left open.
    EXPECT_EQ(LastError().rfind(std::string("The RPC call failed.\r\n") + c.name + ": ", 0), 0u) << c.name;
  }
}

// A master that answers FALSE kept nothing: the put fails, with the name.
TEST_F(ConfigValuesTest, APutTheMasterDidNotStoreFails) {
  // The call itself succeeds and is answered with 0. The result is therefore E_FAIL, and the
  // message lacks the heading about a failed RPC call.
  server().SetFault("vovor", 48, Fault::Refuse(0));
  EXPECT_EQ(PutConfig(master_.get(), "JOURNALBLK", "12"), E_FAIL);
  EXPECT_EQ(LastError(), "o_put_config_1 : the master did not store JOURNALBLK");
  EXPECT_EQ(Host().config.count("JOURNALBLK"), 0u);
  server().ClearFaults();
  EXPECT_EQ(PutConfig(master_.get(), "JOURNALBLK", "12"), S_OK);
}

TEST_F(ConfigValuesTest, UserValuesUseTheNewerProcedures) {
  const std::string longName = "MAPICOVER_TEMPLATE";  // longer than the older 10
  ASSERT_EQ(PutUserConfig(alpha_.get(), "FAXADM", longName.c_str(), "cover1"), S_OK);
  BSTR value = nullptr;
  ASSERT_EQ(GetUserConfig(alpha_.get(), "FAXADM", longName.c_str(), &value), S_OK);
  EXPECT_EQ(Text(value), "cover1");
  ASSERT_EQ(DeleteUserConfig(alpha_.get(), "FAXADM", longName.c_str()), S_OK);
  ASSERT_EQ(GetUserConfig(alpha_.get(), "FAXADM", longName.c_str(), &value), S_OK);
  EXPECT_EQ(Text(value), "") << "status 25 (no such value) reads empty";
  // The put went out once, through 145, and was not repeated through the older 106.
  EXPECT_EQ(Calls("alpha", 145), 1);
  EXPECT_EQ(Calls("alpha", 106), 0);
}

TEST_F(ConfigValuesTest, UserValuesFallBackToTheOlderProceduresOnOldServers) {
  // With the newer set gone, put falls back from 145 to 106, get from 144 to 105 and delete from
  // 143 to 107. DEBUGLEVEL has exactly 10 characters, the longest name the older procedures take.
  for (uint32_t newer : {143u, 144u, 145u}) server().SetFault("alpha", newer, Fault::ProcUnavailable());
  ASSERT_EQ(PutUserConfig(alpha_.get(), "FAXADM", "DEBUGLEVEL", "3"), S_OK);
  EXPECT_EQ(Calls("alpha", 106), 1);
  BSTR value = nullptr;
  ASSERT_EQ(GetUserConfig(alpha_.get(), "FAXADM", "DEBUGLEVEL", &value), S_OK);
  EXPECT_EQ(Text(value), "3");
  EXPECT_EQ(Calls("alpha", 105), 1);
  ASSERT_EQ(DeleteUserConfig(alpha_.get(), "FAXADM", "DEBUGLEVEL"), S_OK);
  EXPECT_EQ(Calls("alpha", 107), 1);
  EXPECT_EQ(Host().user_config["FAXADM"].count("DEBUGLEVEL"), 0u);
}

TEST_F(ConfigValuesTest, OlderServersRefuseLongValueNames) {
  for (uint32_t newer : {143u, 144u, 145u}) server().SetFault("alpha", newer, Fault::ProcUnavailable());
  struct Case {
    const char* message;
    std::function<HRESULT()> call;
  } cases[] = {
      {"a_put_usrconf_1 : SERIAL_OFF1 too long (old db)",
       [&] { return PutUserConfig(alpha_.get(), "FAXADM", "SERIAL_OFF1", "x"); }},
      {"a_get_usrconf_1 : SERIAL_OFF1 too long (old db)",
       [&] {
         BSTR v = nullptr;
         return GetUserConfig(alpha_.get(), "FAXADM", "SERIAL_OFF1", &v);
       }},
      {"a_del_usrconf_1 : SERIAL_OFF1 too long (old db)",
       [&] { return DeleteUserConfig(alpha_.get(), "FAXADM", "SERIAL_OFF1"); }},
  };
  for (const Case& c : cases) {
    HRESULT hr = c.call();
    EXPECT_TRUE(IsRpcFailure(hr)) << c.message;
    EXPECT_EQ(LastError(), c.message);
  }
  EXPECT_EQ(Calls("alpha", 105) + Calls("alpha", 106) + Calls("alpha", 107), 0)
      << "nothing is sent for a name the older record cannot hold";
}

TEST_F(ConfigValuesTest, ServerStatusOfAUserValueIsReportedWithItsText) {
  // Status 3 is an error, unlike status 25, which reads as an empty value. The call was answered,
  // so the message has only the procedure and the status text.
  server().SetFault("alpha", 144, Fault::Refuse(3));
  BSTR value = nullptr;
  HRESULT hr = GetUserConfig(alpha_.get(), "FAXADM", "DISPATCH", &value);
  EXPECT_TRUE(IsRpcFailure(hr));
  EXPECT_EQ(value, nullptr);
  EXPECT_EQ(LastError(), "a_get_usrconf_new_1 : EC_3");
}

TEST_F(ConfigValuesTest, OtherFailuresOfTheNewerProceduresAreNotRetried) {
  // Only an unavailable procedure leads to the older set. A system error is reported under the
  // newer name, and 106 is not tried.
  server().SetFault("alpha", 145, Fault::SystemError());
  HRESULT hr = PutUserConfig(alpha_.get(), "FAXADM", "DISPATCH", "1");
  EXPECT_TRUE(IsRpcFailure(hr));
  EXPECT_EQ(LastError().rfind("The RPC call failed.\r\na_put_usrconf_new_1: ", 0), 0u);
  EXPECT_EQ(Calls("alpha", 106), 0);
}

TEST_F(ConfigValuesTest, LastStatusTellsTimeOutsAndMissingProcedures) {
  // A null handle is allowed and reads as a general failure.
  EXPECT_EQ(zt::admin::GetRpcError(nullptr), RPC_FAILED);
  server().SetFault("vovor", 49, Fault::ProcUnavailable());
  BSTR value = nullptr;
  GetConfig(master_.get(), "X", &value);
  EXPECT_EQ(zt::admin::GetRpcError(master_.get()), RPC_PROCUNAVAIL);
  server().ClearFaults();
  // A successful call replaces the earlier status, so the reason for a failure has to be fetched
  // before the handle is used again.
  ASSERT_EQ(GetConfig(master_.get(), "X", &value), S_OK);
  SysFreeString(value);
  EXPECT_EQ(zt::admin::GetRpcError(master_.get()), RPC_SUCCESS);
}

TEST(RpcTransportName, FollowsTheEnvironment) {
  // The variable may be set where the tests run, so it is removed before the default is checked.
  // The later calls see each change, so the name is not remembered between calls.
  unsetenv("RPCTRANSPORT");
  EXPECT_STREQ(zt::admin::RpcTransportName(), "tcp");
  setenv("RPCTRANSPORT", "udp", 1);
  EXPECT_STREQ(zt::admin::RpcTransportName(), "udp");
  unsetenv("RPCTRANSPORT");
}

}  // namespace
}  // namespace zttest
