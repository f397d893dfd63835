// A server's dispatch settings on its user server, its compatibility range
// and its offline state, over real RPC.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/admin/model/servers/servers_fixture.h"

namespace zt::admin::testing {
namespace {

// Adds to the servers fixture a second host that is already a user server on the master, and a way
// to bring the alpha program back after a test has taken it down.
class SettingsTest : public ServersTest {
 protected:
  void SetUp() override {
    ServersTest::SetUp();
    SeedRoles(zttest::kSecondHost, Roles{true, false, false}, "second");
  }
  // The restore sits here and not at the end of the test because a failed ASSERT returns from the
  // test body at once, while TearDown still runs. It comes before the base class's TearDown.
  void TearDown() override {
    if (withdrawn_) {
      EXPECT_TRUE(server().Restore("alpha"));
    }
    ServersTest::TearDown();
  }
  // True from the moment a test has withdrawn alpha. The test sets it itself, directly after
  // Withdraw succeeds.
  bool withdrawn_ = false;
};

TEST_F(SettingsTest, EverySettingRoundTripsThroughTheUserServersValues) {
  SetValue(zttest::kSecondHost, "DEBUGLEVEL", "3");
  SetValue(zttest::kSecondHost, "DISPATCH", "20");
  // The text is of no importance: NODISPATCH works as a switch by being there, and "x" turns
  // dispatching off as well as the sentence that a save writes.
  SetValue(zttest::kSecondHost, "NODISPATCH", "x");
  server().WithHost(zttest::kSecondHost, [](zttest::HostState& h) {
    h.compat_lowest = 3;
    h.compat_highest = 7;
  });
  ComPtr<IServer> item = Item(zttest::kSecondHost);
  EXPECT_EQ(Flag(item.Get(), &IServer::get_IsOffline), FALSE);
  SHORT level = 0;
  ASSERT_EQ(item->get_DebugLevel(&level), S_OK) << TakeError().description;
  EXPECT_EQ(level, 3);
  EXPECT_EQ(Flag(item.Get(), &IServer::get_DispatchCount), 20);
  EXPECT_EQ(Flag(item.Get(), &IServer::get_DispatchOff), TRUE);
  // The stored value has the opposite sense of the property: without SERIAL_OFF the property is
  // TRUE, and with it FALSE.
  EXPECT_EQ(Flag(item.Get(), &IServer::get_SerializeSameNumber), TRUE) << "no SERIAL_OFF";
  EXPECT_EQ(Flag(item.Get(), &IServer::get_CompatLow), 3);
  EXPECT_EQ(Flag(item.Get(), &IServer::get_CompatHigh), 7);

  // All four settings are changed before one Add, so the log below can show that a save asks for
  // one reload and not for one per setting.
  ASSERT_EQ(item->put_DebugLevel(5), S_OK);
  ASSERT_EQ(item->put_DispatchCount(7), S_OK);
  ASSERT_EQ(item->put_DispatchOff(FALSE), S_OK);
  ASSERT_EQ(item->put_SerializeSameNumber(FALSE), S_OK);
  EXPECT_EQ(Value(zttest::kSecondHost, "DEBUGLEVEL"), "3") << "nothing before Add";
  ASSERT_EQ(servers_->Add(item.Get()), S_OK) << TakeError().description;
  EXPECT_EQ(Value(zttest::kSecondHost, "DEBUGLEVEL"), "5");
  EXPECT_EQ(Value(zttest::kSecondHost, "DISPATCH"), "7");
  // Setting DispatchOff to FALSE removes the value instead of storing a "no", since its presence
  // alone would keep dispatching off.
  EXPECT_EQ(Value(zttest::kSecondHost, "NODISPATCH"), "<missing>");
  EXPECT_EQ(Value(zttest::kSecondHost, "SERIAL_OFF"), "Please send them all.");
  EXPECT_EQ(Log(zttest::kSecondHost), std::vector<std::string>{"alpha reload_config"});

  // The same object is changed and saved again, now in the other direction: NODISPATCH has to
  // appear and SERIAL_OFF has to go.
  ASSERT_EQ(item->put_DispatchOff(TRUE), S_OK);
  ASSERT_EQ(item->put_SerializeSameNumber(TRUE), S_OK);
  ASSERT_EQ(servers_->Add(item.Get()), S_OK) << TakeError().description;
  EXPECT_EQ(Value(zttest::kSecondHost, "NODISPATCH"), "No, do not do it.");
  EXPECT_EQ(Value(zttest::kSecondHost, "SERIAL_OFF"), "<missing>");

  // A new object reads the values from the host, so this checks what was stored and not what the
  // first object remembers. DebugLevel 5 and DispatchCount 7 were not put again before the second
  // Add and must have survived it.
  ComPtr<IServer> again = Item(zttest::kSecondHost);
  ASSERT_EQ(again->get_DebugLevel(&level), S_OK);
  EXPECT_EQ(level, 5);
  EXPECT_EQ(Flag(again.Get(), &IServer::get_DispatchCount), 7);
  EXPECT_EQ(Flag(again.Get(), &IServer::get_DispatchOff), TRUE);
  EXPECT_EQ(Flag(again.Get(), &IServer::get_SerializeSameNumber), TRUE);
}

// One stored value and all four settings as they must then read. The settings the case does not
// touch are expected at their defaults: level 0, count 50, dispatching on, serializing on.
struct ReadCase {
  const char* name;
  const char* stored;  // null: no value
  LONG debug_level;
  LONG dispatch_count;
  LONG dispatch_off;
  LONG serialize;
};

TEST_F(SettingsTest, StoredValuesReadAsTheirSettings) {
  // Reading corrects bad values instead of failing. A DISPATCH of "0", "-4" or "abc" reads as 1,
  // while a missing one reads as 50. A DEBUGLEVEL of "-2" reads as 0, and "99999" as 32767, the
  // largest value a SHORT holds.
  const ReadCase cases[] = {
      {"DISPATCH", nullptr, 0, 50, FALSE, TRUE},  {"DISPATCH", "0", 0, 1, FALSE, TRUE},
      {"DISPATCH", "-4", 0, 1, FALSE, TRUE},      {"DISPATCH", "abc", 0, 1, FALSE, TRUE},
      {"DEBUGLEVEL", "-2", 0, 50, FALSE, TRUE},   {"DEBUGLEVEL", "99999", 32767, 50, FALSE, TRUE},
      {"DEBUGLEVEL", "12", 12, 50, FALSE, TRUE},  {"NODISPATCH", "", 0, 50, FALSE, TRUE},
      {"SERIAL_OFF", "anything", 0, 50, FALSE, FALSE},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "=" + (c.stored ? c.stored : "<none>"));
    // Removes the values of the case before, which would otherwise show up in settings this case
    // expects at their defaults.
    server().WithHost(zttest::kSecondHost, [](zttest::HostState& h) { h.user_config.clear(); });
    if (c.stored) SetValue(zttest::kSecondHost, c.name, c.stored);
    ComPtr<IServer> item = Item(zttest::kSecondHost);
    SHORT level = -1;
    ASSERT_EQ(item->get_DebugLevel(&level), S_OK) << TakeError().description;
    EXPECT_EQ(level, c.debug_level);
    EXPECT_EQ(Flag(item.Get(), &IServer::get_DispatchCount), c.dispatch_count);
    EXPECT_EQ(Flag(item.Get(), &IServer::get_DispatchOff), c.dispatch_off);
    EXPECT_EQ(Flag(item.Get(), &IServer::get_SerializeSameNumber), c.serialize);
  }
}

// A put is stricter than a read: a stored "0" reads as 1, but putting 0 is an error. The refused
// put leaves the count at its default of 50.
TEST_F(SettingsTest, ADispatchCountBelowOneIsRefused) {
  ComPtr<IServer> item = Item(zttest::kSecondHost);
  for (LONG bad : {0, -1}) {
    EXPECT_EQ(item->put_DispatchCount(bad), E_INVALIDARG);
    ErrorReport error = TakeError();
    EXPECT_EQ(error.description, "The DispatchCount must be greater than 0");
    EXPECT_EQ(error.source, "Server");
  }
  EXPECT_EQ(Flag(item.Get(), &IServer::get_DispatchCount), 50);
}

TEST_F(SettingsTest, AnOfflineUserServerRefusesItsSettings) {
  SeedRoles(zttest::kOfflineHost, Roles{true, false, false});
  ComPtr<IServer> item = Item(zttest::kOfflineHost);
  ASSERT_TRUE(item);
  EXPECT_EQ(Flag(item.Get(), &IServer::get_IsOffline), TRUE);
  EXPECT_FALSE(TakeError().present) << "loading an offline server is no failure";
  SHORT level = 0;
  LONG value = 0;
  IServer* s = item.Get();
  // A braced list is evaluated from left to right and completely before the loop starts. All five
  // calls have therefore been made when the first result is checked, and the error text taken
  // after the loop follows the last of them, get_CompatHigh.
  for (HRESULT hr : {s->get_DebugLevel(&level), s->put_DebugLevel(2), s->get_DispatchCount(&value),
                     s->put_DispatchOff(TRUE), s->get_CompatHigh(&value)}) {
    EXPECT_EQ(hr, E_ACCESSDENIED);
  }
  EXPECT_EQ(TakeError().description, "Sorry, the server is offline");
  // Its role record is still the master's to change.
  ASSERT_EQ(item->put_Comment(Bstr("down")), S_OK);
  // The save succeeds with the host offline because the refused puts left no setting to write and
  // the user role is not new, so the master is all it needs.
  ASSERT_EQ(servers_->Add(item.Get()), S_OK) << TakeError().description;
  EXPECT_EQ(zttest::Text(StoredUserServer(zttest::kOfflineHost).comment), "down");
}

// Loading many servers (a view of them all) waits on no user server: each
// is asked once, when a setting or the offline state is first needed.
TEST_F(SettingsTest, AUserServerIsAskedForItsSettingsOnlyWhenOneIsFirstNeeded) {
  server().WithHost(zttest::kSecondHost, [](zttest::HostState& h) { h.user_config["FAXADM"]["DEBUGLEVEL"] = "3"; });
  ComPtr<IServer> item = Item(zttest::kSecondHost);
  ASSERT_TRUE(item);
  EXPECT_EQ(Calls("alpha", 75, zttest::kSecondHost), 0) << "nothing read at the load";
  SHORT level = 0;
  ASSERT_EQ(item->get_DebugLevel(&level), S_OK) << TakeError().description;
  EXPECT_EQ(level, 3);
  EXPECT_EQ(Flag(item.Get(), &IServer::get_IsOffline), FALSE);
  LONG count = 0;
  ASSERT_EQ(item->get_DispatchCount(&count), S_OK);
  // DebugLevel, IsOffline and DispatchCount are all answered from one read, so the count stays at
  // 1 after three different properties.
  EXPECT_EQ(Calls("alpha", 75, zttest::kSecondHost), 1) << "read once";
}

TEST_F(SettingsTest, FromDatabaseVersionFiveAReloadFollowsTheWrite) {
  const struct {
    int32_t version;
    std::vector<std::string> log;
  } cases[] = {{4, {}}, {5, {"alpha reload_config"}}, {6, {"alpha reload_config"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE("database version " + std::to_string(c.version));
    // The version that decides is the highest one the master's host reports, not that of the host
    // whose settings are written.
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) { h.compat_highest = c.version; });
    // The log grows from case to case. Without this the reload of version 5 would still be in it
    // when version 6 is checked.
    server().WithHost(zttest::kSecondHost, [](zttest::HostState& h) { h.admin.log.clear(); });
    // Each case logs on anew after the version is set, since root_ logged on before that.
    ComPtr<IAdministrator> level_root = LoggedOnRoot();
    ComPtr<IServers> servers;
    ASSERT_EQ(level_root->get_Servers(servers.Put()), S_OK);
    ComPtr<IServer> item;
    ASSERT_EQ(servers->get_Item(Bstr(zttest::kSecondHost), item.Put()), S_OK);
    // The version number doubles as the debug level, so each case writes a different value. For
    // version 4, where the log stays empty, this is what shows that the write took place.
    ASSERT_EQ(item->put_DebugLevel(static_cast<SHORT>(c.version)), S_OK) << TakeError().description;
    ASSERT_EQ(servers->Add(item.Get()), S_OK) << TakeError().description;
    EXPECT_EQ(Value(zttest::kSecondHost, "DEBUGLEVEL"), std::to_string(c.version));
    EXPECT_EQ(Log(zttest::kSecondHost), c.log);
  }
}

TEST_F(SettingsTest, SavingWhileTheUserServerIsDownFailsAndSaysWhatWasWritten) {
  ComPtr<IServer> item = Item(zttest::kSecondHost);
  // The setting must be put while the user server still answers, because an offline one refuses
  // the put. The withdrawal below then strikes between the put and the save.
  ASSERT_EQ(item->put_DebugLevel(4), S_OK);
  ASSERT_TRUE(server().Withdraw("alpha"));
  withdrawn_ = true;
  const HRESULT hr = servers_->Add(item.Get());
  const HRESULT rpc_bits = static_cast<HRESULT>(0x81000000u);
  EXPECT_EQ(hr & rpc_bits, rpc_bits) << std::hex << hr;
  ErrorReport error = TakeError();
  // The role record goes to the master first and the settings to the user server after it, so the
  // role is already written when the contact fails. The failed save also turns the object offline,
  // as checked next.
  EXPECT_EQ(error.description, "The server can not be contacted\r\nDone before this: the user server role was written.");
  EXPECT_EQ(Flag(item.Get(), &IServer::get_IsOffline), TRUE);
  EXPECT_EQ(Value(zttest::kSecondHost, "DEBUGLEVEL"), "<missing>");
}

// A server that takes the user role keeps its own values unless some were
// put; put ones reach its user programs after they are started.
TEST_F(SettingsTest, SettingsPutOnANewUserRoleAreWrittenOnceItsProgramsRun) {
  for (const bool put : {false, true}) {
    SCOPED_TRACE(put);
    // Takes away the user record that SetUp seeded and, in the second round, the one the first
    // round's Add wrote. Otherwise the user role would not be new and no program would be started.
    server().WithHost(zttest::kHost, [](zttest::HostState& h) { h.admin.master.user_servers.clear(); });
    SeedRoles(zttest::kSecondHost, Roles{false, true, false});
    SetValue(zttest::kSecondHost, "DISPATCH", "20");
    server().WithHost(zttest::kSecondHost, [](zttest::HostState& h) { h.admin.log.clear(); });
    ComPtr<IServer> item = Item(zttest::kSecondHost);
    ASSERT_EQ(item->put_IsUserServer(TRUE), S_OK);
    if (put) {
      // A setting can be put on a user role that is not saved yet, unlike the child collections,
      // which ask for Add first.
      ASSERT_EQ(item->put_DispatchCount(1), S_OK) << TakeError().description;
    }
    ASSERT_EQ(servers_->Add(item.Get()), S_OK) << TakeError().description;
    EXPECT_EQ(Value(zttest::kSecondHost, "DISPATCH"), put ? "1" : "20");
    const std::vector<std::string> started{"lambda start_proc alpha", "lambda start_proc sigma"};
    std::vector<std::string> expected = started;
    // The reload stands after both starts because the values are written through the user
    // programs, which have to run by then. Without a put nothing is written, and no reload
    // follows.
    if (put) expected.push_back("alpha reload_config");
    EXPECT_EQ(Log(zttest::kSecondHost), expected);
  }
}

TEST_F(SettingsTest, AFailedValueWriteNamesTheValuesAlreadyWritten) {
  ComPtr<IServer> item = Item(zttest::kSecondHost);
  ASSERT_EQ(item->put_DispatchCount(33), S_OK);
  // The first value write goes through and the second fails. Only DispatchCount was put, but the
  // save writes DEBUGLEVEL too, and before DISPATCH. So DEBUGLEVEL is the one reported as written,
  // and DISPATCH never arrives.
  server().SetFault("alpha", 145, zttest::Fault::SystemError().After(1));
  const HRESULT hr = servers_->Add(item.Get());
  EXPECT_TRUE(FAILED(hr));
  ErrorReport error = TakeError();
  EXPECT_EQ(error.description.rfind("The RPC call failed.\r\na_put_usrconf_new_1", 0), 0u) << error.description;
  EXPECT_NE(error.description.find(
                "\r\nDone before this: the user server role was written; the setting DEBUGLEVEL was written."),
            std::string::npos)
      << error.description;
  EXPECT_EQ(Value(zttest::kSecondHost, "DEBUGLEVEL"), "0") << "a missing value reads as 0";
  EXPECT_EQ(Value(zttest::kSecondHost, "DISPATCH"), "<missing>");
  EXPECT_EQ(Log(zttest::kSecondHost), std::vector<std::string>{}) << "no reload after a failed write";
}

}  // namespace
}  // namespace zt::admin::testing
