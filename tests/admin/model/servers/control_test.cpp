// Start, Stop and ReloadRouting of a server, and the process control of the
// roles a save adds, over real RPC to each host's lambda and user program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/admin/model/servers/servers_fixture.h"

namespace zt::admin::testing {
namespace {

constexpr HRESULT kRpcBits = static_cast<HRESULT>(0x81000000u);

TEST_F(ServersTest, StartStopAndReloadRoutingReachTheServersOwnHost) {
  SeedRoles(zttest::kSecondHost, Roles{true, false, false});
  ComPtr<IServer> item = Item(zttest::kSecondHost);
  EXPECT_EQ(item->Start(), S_OK) << TakeError().description;
  EXPECT_EQ(item->Stop(), S_OK) << TakeError().description;
  EXPECT_EQ(item->ReloadRouting(), S_OK) << TakeError().description;
  EXPECT_EQ(Log(zttest::kSecondHost),
            (std::vector<std::string>{"lambda start", "lambda stop", "alpha reload_routing"}));
  EXPECT_EQ(Log(zttest::kHost), std::vector<std::string>{});
}

// Once the host's lambda is reached, Start and Stop have done their part: an
// answer that does not come is traced, not failed.
TEST_F(ServersTest, AControlCallWithoutAnAnswerSucceedsAndTheNextConnectsAfresh) {
  SeedRoles(zttest::kSecondHost, Roles{false, true, false});
  ComPtr<IServer> item = Item(zttest::kSecondHost);
  const struct {
    uint32_t procedure;
    const char* stub;
    HRESULT (IServer::*call)();
  } cases[] = {{7, "l_start_1", &IServer::Start}, {8, "l_stop_1", &IServer::Stop}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stub);
    server().SetFault("lambda", c.procedure, zttest::Fault::Drop().Times(1));
    EXPECT_EQ((item.Get()->*c.call)(), S_OK) << TakeError().description;
    EXPECT_FALSE(TakeError().present);
    // The broken connection is not kept: the next call connects afresh.
    EXPECT_EQ((item.Get()->*c.call)(), S_OK) << TakeError().description;
  }
  EXPECT_EQ(Log(zttest::kSecondHost), (std::vector<std::string>{"lambda start", "lambda stop"}));
}

TEST_F(ServersTest, StartOnAHostWhoseLambdaDoesNotAnswerFailsWithTheOnlineCheck) {
  SeedRoles(zttest::kOfflineHost, Roles{false, false, true});
  ComPtr<IServer> item = Item(zttest::kOfflineHost);
  for (auto call : {&IServer::Start, &IServer::Stop}) {
    const HRESULT hr = (item.Get()->*call)();
    EXPECT_EQ(hr & kRpcBits, kRpcBits) << std::hex << hr;
    EXPECT_EQ(TakeError().description, "The server can not be contacted");
  }
}

TEST_F(ServersTest, ReloadRoutingCallsNothingWithoutALocalReachableUserServer) {
  SeedRoles(zttest::kSecondHost, Roles{false, true, false});
  SeedRoles("remote-host", Roles{true, false, false}, "", "rrpc");
  SeedRoles(zttest::kOfflineHost, Roles{true, false, false});
  for (const char* host : {zttest::kSecondHost, "remote-host", zttest::kOfflineHost}) {
    SCOPED_TRACE(host);
    ComPtr<IServer> item = Item(host);
    EXPECT_EQ(item->ReloadRouting(), S_OK);
    EXPECT_FALSE(TakeError().present);
  }
  EXPECT_EQ(Calls("alpha", 94, zttest::kSecondHost), 0);
  EXPECT_EQ(Calls("alpha", 94, zttest::kHost), 0);
}

TEST_F(ServersTest, AReloadWithoutAnAnswerSucceeds) {
  SeedRoles(zttest::kSecondHost, Roles{true, false, false});
  ComPtr<IServer> item = Item(zttest::kSecondHost);
  server().SetFault("alpha", 94, zttest::Fault::SystemError());
  EXPECT_EQ(item->ReloadRouting(), S_OK) << TakeError().description;
  EXPECT_FALSE(TakeError().present);
  EXPECT_EQ(Calls("alpha", 94, zttest::kSecondHost), 1);
}

// Taking the device role away stops the device server's program only after
// each of its devices was told to end.
TEST_F(ServersTest, ClearingTheDeviceRoleTerminatesEveryDeviceBeforeThetaStops) {
  const std::string host = zttest::kSecondHost;
  SeedRoles(host, Roles{true, true, false});
  server().WithHost(zttest::kHost, [&](zttest::HostState& h) {
    ts_o_faxg type{};
    zttest::SetText(type.type_name, "fax1");
    type.min_lines = type.max_lines = 1;
    h.admin.master.device_types["fax1"] = type;
    for (const char* name : {"d1", "d2"}) {
      ts_a_faxl_v1 d{};
      for (auto* field : {&d.line_id, &d.box_id}) zttest::SetText(*field, name);
      for (auto* field : {&d.theta_id, &d.alpha_id}) zttest::SetText(*field, host);
      zttest::SetText(d.typ_id, "fax1");
      d.line_number = 1;
      h.admin.master.devices[name] = d;
    }
  });
  server().WithHost(host, [](zttest::HostState& h) {
    int pid = 100;
    for (const char* name : {"d1", "d2"}) {
      ts_l_process p{};
      p.pid = pid++;
      p.status = -1;
      zttest::SetText(p.command, name);
      zttest::SetText(p.directory, std::string("theta/") + name);
      h.admin.lambda.processes.push_back(p);
    }
  });
  ComPtr<IServer> item = Item(host);
  ASSERT_EQ(item->put_IsDeviceServer(FALSE), S_OK);
  ASSERT_EQ(servers_->Add(item.Get()), S_OK) << TakeError().description;
  std::vector<std::string> control;
  for (const std::string& line : Log(host))
    if (line.rfind("theta put_trstat", 0) == 0 || line == "lambda stop_proc theta") control.push_back(line);
  EXPECT_EQ(control, (std::vector<std::string>{"theta put_trstat d1=0", "theta put_trstat d2=0",
                                               "lambda stop_proc theta"}));
  EXPECT_EQ(StoredRoles(host), (Roles{true, false, false}));
}

// Once its roles are on the master the server is saved: a program that did
// not start is written to the trace, and a retried Add is no different.
using ServersTraceTest = WithTraceFile<ServersTest>;

TEST_F(ServersTraceTest, AProgramThatDidNotStartLeavesTheServerSavedAndIsTraced) {
  ComPtr<IServer> item = Item(zttest::kSecondHost);
  ASSERT_EQ(item->put_IsPrinterServer(TRUE), S_OK);
  server().SetFault("lambda", 9, zttest::Fault::Refuse(0));
  EXPECT_EQ(servers_->Add(item.Get()), S_OK) << TakeError().description;
  EXPECT_FALSE(TakeError().present);
  EXPECT_EQ(StoredRoles(zttest::kSecondHost), (Roles{false, false, true}));
  EXPECT_EQ(Flag(item.Get(), &IServer::get_IsNew), FALSE);
  EXPECT_NE(TraceText().find("The host 127.0.0.2 refused to start pi"), std::string::npos) << TraceText();
  // A retry writes the role again and starts nothing: the role is saved.
  EXPECT_EQ(servers_->Add(item.Get()), S_OK) << TakeError().description;
  EXPECT_EQ(Calls("lambda", 9, zttest::kSecondHost), 1);

  // A host whose lambda cannot be reached: the same.
  ComPtr<IServer> offline = Item(zttest::kOfflineHost);
  ASSERT_EQ(offline->put_IsPrinterServer(TRUE), S_OK);
  EXPECT_EQ(servers_->Add(offline.Get()), S_OK) << TakeError().description;
  EXPECT_EQ(StoredRoles(zttest::kOfflineHost), (Roles{false, false, true}));
  EXPECT_NE(TraceText().find("The server can not be contacted"), std::string::npos);
}

TEST_F(ServersTraceTest, AReloadOfTheSettingsWithoutAnAnswerFailsNothing) {
  SeedRoles(zttest::kSecondHost, Roles{true, false, false});
  ComPtr<IServer> item = Item(zttest::kSecondHost);
  ASSERT_EQ(item->put_DispatchCount(7), S_OK) << TakeError().description;
  server().SetFault("alpha", 129, zttest::Fault::SystemError());
  EXPECT_EQ(servers_->Add(item.Get()), S_OK) << TakeError().description;
  EXPECT_EQ(Value(zttest::kSecondHost, "DISPATCH"), "7");
  EXPECT_EQ(Calls("alpha", 129, zttest::kSecondHost), 1);
  EXPECT_NE(TraceText().find("a_reload_config_1"), std::string::npos);
}

}  // namespace
}  // namespace zt::admin::testing
