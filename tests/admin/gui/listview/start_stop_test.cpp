// Start, stop and terminate from the popups as a person gives them, over
// the test server's log of what each host was asked; the process popup's
// items by the state of the process in that slot; and the reload of the
// least-cost-routing tables on every server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "admin/gui/shell/labels.h"
#include "tests/admin/gui/listview/listview_fixture.h"

namespace zt::admin::gui::testing {
namespace {

using zt::ui::vbNo;
using zt::ui::vbYes;
using zt::ui::vbYesNo;

const std::string kHost = zttest::kHost;
const std::string kSecond = zttest::kSecondHost;
constexpr const char* kTimedOut = "The driver of the device fax1 did not end within 1 seconds (80004005).";
constexpr const char* kServerGone = "The server does not exist. (5B).";
constexpr const char* kReloadFailed = "The RPC call failed.\r\no_get_alpha_ll_1: RPC: Remote system error (81002733).";
// The master's procedure that lists the user servers.
constexpr uint32_t kUserServerList = 21;

class StartStopTest : public ListViewTest {
 protected:
  static std::vector<std::string> Log(const std::string& host) {
    return server().ReadHost<std::vector<std::string>>(host, [](zttest::HostState& h) { return h.admin.log; });
  }
  static void ClearLogs() {
    for (const std::string& host : {kHost, kSecond})
      server().WithHost(host, [](zttest::HostState& h) { h.admin.log.clear(); });
  }
  // A right click on the node, the popup's item picked, and the question
  // of the label key answered (none for "").
  void FromNode(const std::string& key, const std::string& popup, const std::string& item,
                const std::string& question = "", int answer = vbYes) {
    Boxes().ExpectPopup(popup, item);
    if (!question.empty()) Boxes().ExpectBox(Label(question), vbYesNo, answer);
    ClickNode(key, 2);
  }
};

TEST_F(StartStopTest, ServersAndDevicesStartAtOnceAndStopAfterYes) {
  SeedDevice("fax1", kHost, false);
  OpenAt(kSecond);
  ClearLogs();
  FromNode(kSecond, "mnuPopupServer", "mnuPopupServerStart");
  FromNode(kSecond, "mnuPopupServer", "mnuPopupServerStop", "WANT_STOP_SERVER", vbNo);
  FromNode(kSecond, "mnuPopupServer", "mnuPopupServerStop", "WANT_STOP_SERVER", vbYes);
  EXPECT_EQ(Log(kSecond), (std::vector<std::string>{"lambda start", "lambda stop"}));
  FromNode(kHost + "Devicesfax1", "mnuPopupDevice", "mnuPopupDeviceStart");
  FromNode(kHost + "Devicesfax1", "mnuPopupDevice", "mnuPopupDeviceStop", "WANT_STOP_DEVICE", vbYes);
  FromNode(kHost + "Devicesfax1", "mnuPopupDevice", "mnuPopupDeviceTerminate", "WANT_TERMINATE_DEVICE", vbYes);
  EXPECT_EQ(Log(kHost), (std::vector<std::string>{"lambda start_dev fax1", "lambda stop_dev fax1",
                                                  "theta put_trstat fax1=0"}));
  EXPECT_EQ(Log(kSecond).size(), 2u);
  EXPECT_EQ(Boxes().Pending(), 0u);
  EXPECT_EQ(window_->ShownKey(), kHost + "Devicesfax1") << "the tree rebuilt with the node selected again";
}

TEST_F(StartStopTest, StopAnsweredNoCallsNothingAndRebuildsNothing) {
  OpenAt(kSecond);
  ClearLogs();
  SeedServer("faxnew", Roles{true, false, false});
  gServersViewValid = false;  // a rebuild would show it
  FromNode(kSecond, "mnuPopupServer", "mnuPopupServerStop", "WANT_STOP_SERVER", vbNo);
  EXPECT_TRUE(Log(kSecond).empty());
  EXPECT_FALSE(Has("faxnew"));
}

// Slots 0, 3 and 7: the row of slot 7 acts on slot 7, and its popup's items
// follow that process's state.
TEST_F(StartStopTest, AProcessRowActsOnTheProcessInItsSlot) {
  zt::admin::testing::SeedProcesses(server(), kHost,
                                    {{0, 10, 0, "cmd0", "dir"},
                                     {3, 13, 0, "cmd3", "dir"},
                                     {7, 17, -1, "cmd7", "dir"}});
  frmMain& w = OpenAt(kHost + "Processes");
  ClearLogs();
  ClickRow("7");
  Boxes().ExpectPopup("mnuPopupProcess", "");
  ClickRow("7", 2);
  EXPECT_TRUE(w.MenuItem("mnuPopupProcessStop").Enabled());
  EXPECT_FALSE(w.MenuItem("mnuPopupProcessStart").Enabled());
  ClickRow("3");
  Boxes().ExpectPopup("mnuPopupProcess", "");
  ClickRow("3", 2);
  EXPECT_FALSE(w.MenuItem("mnuPopupProcessStop").Enabled());
  EXPECT_TRUE(w.MenuItem("mnuPopupProcessStart").Enabled());
  ClickRow("7");
  Boxes().ExpectPopup("mnuPopupProcess", "mnuPopupProcessStop");
  Boxes().ExpectBox(Label("WANT_STOP_PROCESS"), vbYesNo, vbYes);
  ClickRow("7", 2);
  EXPECT_EQ(Log(kHost), std::vector<std::string>{"lambda stop_cmd cmd7"});
  EXPECT_EQ(Boxes().Pending(), 0u);
}

// A driver that never ends, and a server gone meanwhile: reported, and the
// tree built again all the same.
TEST_F(StartStopTest, AFailingStepIsReportedAndTheTreeRebuilt) {
  ScopedEnv patience("ZT_TERMINATE_SECONDS", "1");
  SeedDevice("fax1", kHost, true);
  server().WithHost(kHost, [](zttest::HostState& h) { h.admin.theta.hung_drivers.push_back("fax1"); });
  OpenAt(kHost + "Devicesfax1");
  Boxes().ExpectPopup("mnuPopupDevice", "mnuPopupDeviceTerminate");
  Boxes().ExpectBox(Label("WANT_TERMINATE_DEVICE"), vbYesNo, vbYes);
  Boxes().ExpectBox(kTimedOut, zt::ui::vbOKOnly + zt::ui::vbCritical, zt::ui::vbOK);
  ClickNode(kHost + "Devicesfax1", 2);
  EXPECT_EQ(Boxes().Pending(), 0u);
  ClickNode(kSecond);
  DropServer(kSecond);
  ClearLogs();
  // Told before the popup opens, and again by Start.
  Boxes().ExpectBox(kServerGone, zt::ui::vbOKOnly + zt::ui::vbCritical, zt::ui::vbOK);
  Boxes().ExpectPopup("mnuPopupServer", "mnuPopupServerStart");
  Boxes().ExpectBox(kServerGone, zt::ui::vbOKOnly + zt::ui::vbCritical, zt::ui::vbOK);
  ClickNode(kSecond, 2);
  EXPECT_EQ(Boxes().Pending(), 0u);
  EXPECT_TRUE(Log(kSecond).empty()) << "nothing started";
}

TEST_F(StartStopTest, TheReloadAsksEveryServerAndAFailureIsReported) {
  OpenAt("LCR");
  ClearLogs();
  FromNode("LCR", "mnuPopupLCR", "mnuPopupLCRReload");
  EXPECT_EQ(Log(kHost), std::vector<std::string>{"alpha reload_routing"});
  EXPECT_EQ(Log(kSecond), std::vector<std::string>{"alpha reload_routing"});
  // The master fails to list the servers: reported, and the program goes on.
  server().SetFault("vovor", kUserServerList, zttest::Fault::SystemError());
  Boxes().ExpectPopup("mnuPopupLCR", "mnuPopupLCRReload");
  Boxes().ExpectBox(kReloadFailed, zt::ui::vbRetryCancel + zt::ui::vbCritical, zt::ui::vbCancel);
  ClickNode("LCR", 2);
  server().ClearFaults();
  EXPECT_EQ(Boxes().Pending(), 0u);
  ClickNode("Groups");
  EXPECT_EQ(window_->ShownKey(), "Groups");
}

}  // namespace
}  // namespace zt::admin::gui::testing
