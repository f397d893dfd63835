// File New, Properties and Delete as a person gives them, from the tree and
// from the list: what each kind hands its details form (the contract forms
// stand in for the forms), what each removal deletes on the server and how
// tree and list follow.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "admin/gui/listview/kept_views.h"
#include "tests/admin/gui/listview/listview_fixture.h"
#include "tests/admin/gui/mainwnd/contract_form.h"

namespace zt::admin::gui::testing {
namespace {

using zt::ui::vbCancel;
using zt::ui::vbDefaultButton2;
using zt::ui::vbNo;
using zt::ui::vbQuestion;
using zt::ui::vbRetry;
using zt::ui::vbYes;
using zt::ui::vbYesNo;

const std::string kHost = zttest::kHost;
constexpr const char* kQuestion = "Do you really want to delete this object?";
constexpr int kQuestionStyle = vbYesNo + vbQuestion + vbDefaultButton2;  // 292
// The master's procedure that writes a configuration value.
constexpr uint32_t kPutConfig = 48;
constexpr const char* kPutFailed = "The RPC call failed.\r\no_put_config_1: RPC: Remote system error (81002733).";
constexpr const char* kDeleteFailed = "The RPC call failed.\r\no_del_config_1: RPC: Remote system error (81002733).";

class CommandsTest : public ListViewTest {
 protected:
  void SetUp() override {
    ListViewTest::SetUp();
    server().WithHost(kHost, [](zttest::HostState& h) {
      for (const char* name : {"sales", "support"}) {
        ts_o_group g{};
        zttest::SetText(g.name, name);
        h.admin.master.groups[name] = g;
      }
      for (const char* name : {"day", "night"}) {
        ts_a_route_v1 r{};
        zttest::SetText(r.route_name, name);
        h.admin.master.routes[name] = r;
      }
      h.config["SPECDIAL1"] = "0049=0";
      h.config["SPECDIAL2"] = "+=00";
      for (const char* mail : {"a@x.org", "b@x.org"}) h.store.gateway_users[{"SMTP", mail}] = zttest::GatewayUser{"7", 7};
      // Zone 3 with two rates and two destinations (the second without a
      // comment), zone 4 with one of each.
      const std::pair<const char*, const char*> lcr[] = {
          {"ROUTE3", zttest::kHost}, {"ROUTEC3", "three"},        {"RATE3a0", "12345,0800-1700"},
          {"RATE3a1", "67,0000-2400"}, {"DEST0", "FAX:A0033,3"},  {"DESTC0", "France"},
          {"DEST1", "FAX:A0044,3"},  {"ROUTE4", zttest::kHost},   {"ROUTEC4", "four"},
          {"RATE4a0", "1,0900-1000"},  {"DEST2", "FAX:A0039,4"}};
      for (const auto& [key, value] : lcr) h.config[key] = value;
    });
    SeedPrinter("lp1", kHost);
    SeedDevice("fax1", kHost, false);
    for (const char* name : {"anna", "bert"}) UserSeeds::SeedUser(kHost, name);
  }

  frmMain& OpenWithForms(const std::string& key) {
    frmMain& w = OpenAt(key);
    forms_.Register(w);
    return w;
  }
  // The command by its menu item; a modal form it opens is expected and
  // closed. "beep" for a command that only beeps, "" for one that does nothing.
  void Run(const std::string& item, const std::string& expected) {
    forms_.log.requests.clear();
    zt::ui::TakeBeeps();
    const std::string form = expected.substr(0, expected.find('|'));
    const bool viewer = form == "frmEvents" || form == "frmProcesses";
    if (!expected.empty() && expected != "beep" && !viewer)
      Boxes().ExpectModal(form, [](zt::ui::Form& f) { zt::ui::testing::CloseBox(f); });
    window_->MenuItem(item).Choose();
    EXPECT_EQ(zt::ui::TakeBeeps(), expected == "beep" ? 1 : 0);
    if (expected.empty() || expected == "beep") EXPECT_TRUE(forms_.log.requests.empty());
    else EXPECT_EQ(forms_.log.requests, std::vector<std::string>{expected});
    EXPECT_EQ(Boxes().Pending(), 0u);
  }
  static std::set<std::string> ConfigValues() {
    return server().ReadHost<std::set<std::string>>(kHost, [](zttest::HostState& h) {
      std::set<std::string> values;
      for (const auto& [key, value] : h.config) values.insert(value);
      return values;
    });
  }
  static bool HasValue(const std::string& value) { return ConfigValues().count(value) > 0; }

  ContractForms forms_;
};

struct CommandCase {
  const char* node;  // the tree's node clicked
  const char* row;   // then the list's row clicked; "" for the tree
  const char* item;
  const char* expected;
};
const CommandCase kCommands[] = {
    // New: always by the tree's node.
    {"Groups", "", "mnuFileNew", "frmGroupDetails|New="},
    {"Servers", "", "mnuFileNew", "frmServerDetails|New="},
    {"127.0.0.1", "", "mnuFileNew", "frmServerDetails|New="},
    {"Rates3", "", "mnuFileNew", "frmRateDetails|New=3|ZoneIndex=3|="},
    {"Destinations3", "", "mnuFileNew", "frmDestination|New=3|ZoneIndex=3|="},
    {"LCR", "", "mnuFileNew", "frmZoneDetails|New=NewZone|ZoneIndex="},
    {"zone3", "", "mnuFileNew", "frmZoneDetails|New=NewZone|ZoneIndex="},
    {"127.0.0.1Users", "", "mnuFileNew", "frmUserDetails|New=|HostName=127.0.0.1"},
    {"127.0.0.1Printerslp1", "", "mnuFileNew", "frmPrinterDetails|New=|HostName=127.0.0.1"},
    {"SMTP", "", "mnuFileNew", "frmGatewayUser|New=|GatewayAddress=SMTP"},
    {"127.0.0.1Users", "127.0.0.1Usersanna", "mnuFileNew", "frmUserDetails|New=|HostName=127.0.0.1"},
    {"Administrator", "", "mnuFileNew", "beep"},
    {"Gateways", "", "mnuFileNew", "beep"},
    {"127.0.0.1Processes", "", "mnuFileNew", "beep"},
    {"127.0.0.1Events", "", "mnuFileNew", "beep"},
    // Properties of the tree's node.
    {"Administrator", "", "mnuFileProperties", "frmAdministratorDetails"},
    {"127.0.0.1", "", "mnuFileProperties", "frmServerDetails|HostName=127.0.0.1"},
    {"127.0.0.1Printerslp1", "", "mnuFileProperties", "frmPrinterDetails|PrinterName=lp1|HostName=127.0.0.1"},
    {"127.0.0.1Events", "", "mnuFileProperties", "frmEvents|HostName=127.0.0.1"},
    {"zone3", "", "mnuFileProperties", "frmZoneDetails|ZoneModify=three|ZoneIndex=3"},
    {"Groups", "", "mnuFileProperties", "beep"},
    // Properties of the list's row.
    {"127.0.0.1Users", "127.0.0.1Usersanna", "mnuFileProperties", "frmUserDetails|UserName=anna|HostName=127.0.0.1"},
    {"Groups", "sales", "mnuFileProperties", "frmGroupDetails|GroupName=sales"},
    {"SMTP", "SMTPGatewaysa@x.org", "mnuFileProperties", "frmGatewayUser|GatewayUser=a@x.org|GatewayAddress=SMTP"},
    {"Rates3", "Rate1", "mnuFileProperties", "frmRateDetails|RateModify=3|ZoneIndex=3|RateIndex=1"},
    {"Destinations3", "Destination0", "mnuFileProperties",
     "frmDestination|DestinationModify=3|ZoneIndex=3|DestIndex=0"},
    {"LCR", "zone3", "mnuFileProperties", "frmZoneDetails|ZoneModify=three|ZoneIndex=3"},
    {"zone3", "Rates3", "mnuFileProperties", "beep"},
};

class CommandTable : public CommandsTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CommandTable, HandsTheFormTheArgumentsOfTheSelectedKind) {
  const CommandCase& c = GetParam();
  OpenWithForms(c.node);
  if (*c.row) ClickRow(c.row);
  Run(c.item, c.expected);
}
INSTANTIATE_TEST_SUITE_P(Cases, CommandTable, ::testing::ValuesIn(kCommands));

TEST_F(CommandsTest, WithTheTreeFocusedAndNoNodeSelectedPropertiesDoesNothing) {
  frmMain& w = OpenWithForms("127.0.0.1Users");
  ClickRow("127.0.0.1Usersanna");
  // The tree focused with no node selected.
  w.tvTreeView->SetFocus();
  w.tvTreeView->SelectedItem(nullptr);
  Run("mnuFileProperties", "");
}

// The toolbar's buttons, the popups' items and the tree's Delete key run
// the same commands as the File menu.
TEST_F(CommandsTest, ButtonsPopupItemsAndTheDeleteKeyRunTheFileCommands) {
  frmMain& w = OpenWithForms("127.0.0.1");
  Boxes().ExpectModal("frmServerDetails", [](zt::ui::Form& f) { zt::ui::testing::CloseBox(f); });
  w.tbToolBar->Press(w.tbToolBar->Item("Properties"));
  Boxes().ExpectPopup("mnuPopupServer", "mnuPopupServerNew");
  Boxes().ExpectModal("frmServerDetails", [](zt::ui::Form& f) { zt::ui::testing::CloseBox(f); });
  ClickNode("127.0.0.1", 2);
  EXPECT_EQ(forms_.log.requests,
            (std::vector<std::string>{"frmServerDetails|HostName=127.0.0.1", "frmServerDetails|New="}));
  ClickNode("127.0.0.1Devicesfax1");
  const std::string question = std::string("'fax1'\r") + kQuestion;
  Boxes().ExpectBox(question, kQuestionStyle, vbNo);
  w.tbToolBar->Press(w.tbToolBar->Item("Delete"));
  Boxes().ExpectPopup("mnuPopupDevice", "mnuPopupDeviceDelete");
  Boxes().ExpectBox(question, kQuestionStyle, vbNo);
  ClickNode("127.0.0.1Devicesfax1", 2);
  Boxes().ExpectBox(question, kQuestionStyle, vbNo);
  zt::ui::testing::PressKey(*w.tvTreeView, zt::ui::VK_DELETE);
  EXPECT_EQ(Boxes().Pending(), 0u);
  EXPECT_TRUE(Has("127.0.0.1Devicesfax1"));
  EXPECT_EQ(zt::ui::TakeBeeps(), 0);
}

// What a removal deletes on the server, how it is asked, and what goes from
// tree and list.
struct DeleteCase {
  const char* node;
  const char* row;  // "" for the node itself
  const char* question;
  std::function<bool(zttest::HostState&)> present;
  const char* tree_node_gone;  // "" when the tree keeps its nodes
};
const DeleteCase kDeletes[] = {
    {"Groups", "sales", "'sales'\r", [](zttest::HostState& h) { return h.admin.master.groups.count("sales") > 0; }, ""},
    {"Routes", "night", "'night'\r", [](zttest::HostState& h) { return h.admin.master.routes.count("night") > 0; }, ""},
    {"127.0.0.1Users", "127.0.0.1Usersanna", "'anna'\r",
     [](zttest::HostState& h) { return h.admin.master.users.count({zttest::kHost, "anna"}) > 0; }, ""},
    {"127.0.0.1Printers", "127.0.0.1Printerslp1", "'lp1'\r",
     [](zttest::HostState& h) { return h.admin.master.printers.count("lp1") > 0; }, "127.0.0.1Printerslp1"},
    {"127.0.0.1Devicesfax1", "", "'fax1'\r",
     [](zttest::HostState& h) { return h.admin.master.devices.count("fax1") > 0; }, "127.0.0.1Devicesfax1"},
    {"Servers", "127.0.0.2", "'127.0.0.2'\r",
     [](zttest::HostState& h) { return h.admin.master.user_servers.count(zttest::kSecondHost) > 0; }, "127.0.0.2"},
    {"SMTP", "SMTPGatewaysa@x.org", "'a@x.org'\r",
     [](zttest::HostState& h) { return h.store.gateway_users.count({"SMTP", "a@x.org"}) > 0; }, ""},
    {"Rates3", "Rate0", "",
     [](zttest::HostState& h) {
       for (const auto& [key, value] : h.config)
         if (value == "12345,0800-1700") return true;
       return false;
     },
     ""},
    {"Destinations3", "Destination1", "'Dest1'\r",
     [](zttest::HostState& h) {
       for (const auto& [key, value] : h.config)
         if (value.rfind("FAX:A0044", 0) == 0) return true;
       return false;
     },
     ""},
    {"LCR", "zone3", "'three'\r", [](zttest::HostState& h) { return h.config.count("ROUTEC3") > 0; }, "zone3"},
    {"zone4", "", "'four'\r", [](zttest::HostState& h) { return h.config.count("ROUTEC4") > 0; }, "zone4"},
};

class DeleteTable : public CommandsTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteTable, RemovesExactlyThatObjectAndUpdatesTreeAndList) {
  const DeleteCase& c = GetParam();
  auto present = [&] { return server().ReadHost<bool>(kHost, c.present); };
  OpenWithForms(c.node);
  if (*c.row) ClickRow(c.row);
  ASSERT_TRUE(present());
  const int rows = List().Count();
  // No: nothing removed.
  Boxes().ExpectBox(std::string(c.question) + kQuestion, kQuestionStyle, vbNo);
  window_->MenuItem("mnuFileDelete").Choose();
  EXPECT_TRUE(present());
  EXPECT_EQ(List().Count(), rows);
  Boxes().ExpectBox(std::string(c.question) + kQuestion, kQuestionStyle, vbYes);
  window_->MenuItem("mnuFileDelete").Choose();
  EXPECT_FALSE(present());
  EXPECT_EQ(Boxes().Pending(), 0u);
  EXPECT_EQ(zt::ui::TakeBeeps(), 0);
  if (*c.row) {
    EXPECT_EQ(List().Count(), rows - 1) << "the row gone";
  } else {
    EXPECT_NE(window_->ShownKey(), c.node) << "the list of the node selected now";
  }
  if (*c.tree_node_gone) {
    EXPECT_FALSE(Has(c.tree_node_gone));
  }
}
INSTANTIATE_TEST_SUITE_P(Cases, DeleteTable, ::testing::ValuesIn(kDeletes));

TEST_F(CommandsTest, TheLastDestinationOfAZoneIsRefusedSilently) {
  OpenWithForms("Destinations4");
  ClickRow("Destination0");
  Boxes().ExpectBox(std::string("'Dest2'\r") + kQuestion, kQuestionStyle, vbYes);
  window_->MenuItem("mnuFileDelete").Choose();
  EXPECT_TRUE(HasValue("FAX:A0039,4"));
  EXPECT_EQ(List().Count(), 1);
  EXPECT_EQ(Boxes().Pending(), 0u);
  EXPECT_EQ(zt::ui::TakeBeeps(), 0);
}

TEST_F(CommandsTest, RemoveObjectRefusesWhatIsNotOnTheServerAndReportsABadIndex) {
  frmMain& w = OpenWithForms("Groups");
  DropServer(zttest::kSecondHost);
  EXPECT_FALSE(w.RemoveObject(zttest::kSecondHost, "anna", "User"));
  EXPECT_FALSE(w.RemoveObject("", "nobody", "Group"));
  Boxes().ExpectBox("Type mismatch (D).", zt::ui::vbOKOnly + zt::ui::vbCritical, zt::ui::vbOK);
  EXPECT_FALSE(w.RemoveObject("3", "x", "Rate"));
  EXPECT_TRUE(HasValue("12345,0800-1700"));
  EXPECT_TRUE(HasValue("67,0000-2400"));
  EXPECT_EQ(Boxes().Pending(), 0u);
  EXPECT_TRUE(w.RemoveObject("", "sales", "Bogus")) << "a kind with no removal";
}

// A save of the least-cost-routing table that fails after a rate was taken
// out: Retry writes it; Cancel puts the rate back in memory, so the row
// stays and a later save of another zone keeps it on the server.
struct SaveFailureCase {
  const char* name;
  int answer;
  bool master_gone;  // every call of the master failing during the save, until the box
  const char* report;
};
class SaveFailureTable : public CommandsTest, public ::testing::WithParamInterface<SaveFailureCase> {};

TEST_P(SaveFailureTable, IsRetriedOrTheRemovalPutBack) {
  const SaveFailureCase& c = GetParam();
  OpenWithForms("Rates3");
  ClickRow("Rate0");
  Boxes().ExpectBox(kQuestion, kQuestionStyle, vbYes);
  if (c.master_gone) {
    for (uint32_t procedure : {kPutConfig, kPutConfig + 1, kPutConfig + 2})
      server().SetFault("vovor", procedure, zttest::Fault::SystemError());
  } else {
    server().SetFault("vovor", kPutConfig, zttest::Fault::SystemError().Times(1));
  }
  Boxes().ExpectBox(c.report, zt::ui::vbRetryCancel + zt::ui::vbCritical, c.answer,
                    [&] { server().ClearFaults(); });
  window_->MenuItem("mnuFileDelete").Choose();
  EXPECT_EQ(Boxes().Pending(), 0u);
  EXPECT_TRUE(HasValue("three")) << "the table keeps its zones";
  if (c.answer == vbRetry) {
    EXPECT_FALSE(HasValue("12345,0800-1700"));
    return;
  }
  EXPECT_TRUE(HasValue("12345,0800-1700"));
  EXPECT_NO_THROW(List().Item("Rate0"));
  // Another zone's rate removed and the table saved: the first stays.
  EXPECT_TRUE(window_->RemoveObject("4", "0", "Rate"));
  EXPECT_FALSE(HasValue("1,0900-1000"));
  EXPECT_TRUE(HasValue("12345,0800-1700"));
}
INSTANTIATE_TEST_SUITE_P(Cases, SaveFailureTable,
                         ::testing::Values(SaveFailureCase{"Retry", vbRetry, false, kPutFailed},
                                           SaveFailureCase{"Cancel", vbCancel, false, kPutFailed},
                                           SaveFailureCase{"MasterGone", vbRetry, true, kDeleteFailed}),
                         [](const auto& info) { return std::string(info.param.name); });

// The number mappings are written back as the least-cost-routing table is:
// Cancel after a failed save keeps the mapping, in the list and on the
// server, also through the next save.
TEST_F(CommandsTest, AMappingWhoseSaveFailedIsPutBackOnCancel) {
  OpenWithForms("NumberMappings");
  ClickRow("0049");
  Boxes().ExpectBox(std::string("'0049'\r") + kQuestion, kQuestionStyle, vbYes);
  server().SetFault("vovor", kPutConfig, zttest::Fault::SystemError().Times(1));
  Boxes().ExpectBox(kPutFailed, zt::ui::vbRetryCancel + zt::ui::vbCritical, vbCancel);
  zt::ui::testing::PressKey(List(), zt::ui::VK_DELETE);
  EXPECT_EQ(Boxes().Pending(), 0u);
  EXPECT_TRUE(HasValue("0049=0"));
  EXPECT_EQ(List().Count(), 2) << "the row stays";
  EXPECT_TRUE(window_->RemoveObject("", "+", "NumberMapping"));
  EXPECT_FALSE(HasValue("+=00"));
  EXPECT_TRUE(HasValue("0049=0"));
}

}  // namespace
}  // namespace zt::admin::gui::testing
