// The list's own events as a person gives them: a row opened by a double
// click or Enter, Backspace and Delete, and the popup of each row kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/admin/gui/listview/listview_fixture.h"
#include "tests/admin/gui/mainwnd/contract_form.h"

namespace zt::admin::gui::testing {
namespace {

// Sends mouse and keyboard events to a filled list and checks what follows: the node then shown,
// the details form requested with its arguments, the row deleted or the popup opened. The fixture
// seeds the objects before the window opens; a test then selects a node, clicks a row and sends
// the event. Boxes, modal forms and popups are announced to Boxes() before the event that raises
// them, and a Pending() of zero afterwards shows that they came. PopupTable runs one right click
// for each entry of kPopups on the same seeds.
const std::string kHost = zttest::kHost;

class ListEventsTest : public ListViewTest {
 protected:
  // The base class goes first because it seeds the servers that the objects below belong to.
  void SetUp() override {
    ListViewTest::SetUp();
    server().WithHost(kHost, [](zttest::HostState& h) {
      ts_o_group g{};
      zttest::SetText(g.name, "sales");
      h.admin.master.groups["sales"] = g;
      // Zone 3 with its server, its text, four rates and a destination. Rates count from 0, so
      // four are needed for the row Rate3 that is opened below.
      const std::pair<const char*, const char*> lcr[] = {
          {"ROUTE3", zttest::kHost}, {"ROUTEC3", "three"},     {"RATE3a0", "1,0800-1700"}, {"RATE3a1", "2,0800-1700"},
          {"RATE3a2", "3,0800-1700"}, {"RATE3a3", "4,0800-1700"}, {"DEST0", "FAX:A0033,3"}};
      for (const auto& [key, value] : lcr) h.config[key] = value;
    });
    SeedPrinter("lp1", kHost);
    SeedDevice("fax1", kHost, false);
    UserSeeds::SeedUser(kHost, "anna");
    zt::admin::testing::SeedEvents(server(), kHost, {{"started", kNoon - 60, 2}});
  }
  // Registers the forms with the window just opened, so it has to be called again after Restart.
  // The log in forms_ belongs to the test and goes on from one window to the next.
  frmMain& OpenWithForms(const std::string& key) {
    frmMain& w = OpenAt(key);
    forms_.Register(w);
    return w;
  }
  ContractForms forms_;
};

TEST_F(ListEventsTest, ADoubleClickOrEnterOnANodesRowSelectsThatNode) {
  for (bool enter : {false, true}) {
    SCOPED_TRACE(enter ? "Enter" : "double click");
    OpenWithForms(kHost);
    ClickRow(kHost + "Users");
    if (enter) zt::ui::testing::PressKey(List(), zt::ui::VK_RETURN);
    else zt::ui::testing::DoubleClick(List());
    EXPECT_EQ(window_->ShownKey(), kHost + "Users");
    EXPECT_EQ(window_->tvTreeView->SelectedItem()->Key(), kHost + "Users");
    EXPECT_EQ(Texts(), std::vector<std::string>{"anna"});
    Restart();
  }
}

TEST_F(ListEventsTest, ADoubleClickOnAnObjectsRowOpensItsDetails) {
  const struct {
    const char* node;
    const char* row;
    const char* request;
  } cases[] = {
      {"Rates3", "Rate3", "frmRateDetails|RateModify=3|ZoneIndex=3|RateIndex=3"},
      {"LCR", "zone3", "frmZoneDetails|ZoneModify=three|ZoneIndex=3"},
      {"127.0.0.1Users", "127.0.0.1Usersanna", "frmUserDetails|UserName=anna|HostName=127.0.0.1"},
      {"Groups", "sales", "frmGroupDetails|GroupName=sales"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    OpenWithForms(c.node);
    ClickRow(c.row);
    const std::string request = c.request;
    // The form's name is the part of the request before the first bar. The form is announced
    // before the double click and closed by the callback, so that the modal call can return.
    Boxes().ExpectModal(request.substr(0, request.find('|')), [](zt::ui::Form& f) { zt::ui::testing::CloseBox(f); });
    zt::ui::testing::DoubleClick(List());
    EXPECT_EQ(forms_.log.requests, std::vector<std::string>{c.request});
    EXPECT_EQ(Boxes().Pending(), 0u);
    // The log outlives the restarted window, and the next case expects its own request alone.
    forms_.log.requests.clear();
    Restart();
  }
}

// The row's node gone from the installation: the tree is built again and
// the row opened again, eleven times, then nothing more is said.
TEST_F(ListEventsTest, ARowWhoseNodeIsGoneGivesUpSilently) {
  OpenWithForms(zttest::kSecondHost);
  ClickRow(std::string(zttest::kSecondHost) + "Users");
  // Gone from the installation and from the tree, which the row still names.
  DropServer(zttest::kSecondHost);
  window_->tvTreeView->Remove(zttest::kSecondHost);
  // Takes off the beeps of the steps before, so that the count below is of the double click alone.
  zt::ui::TakeBeeps();
  zt::ui::testing::DoubleClick(List());
  EXPECT_TRUE(Boxes().Shown().empty());
  EXPECT_EQ(zt::ui::TakeBeeps(), 0);
  EXPECT_FALSE(Has(zttest::kSecondHost));
}

TEST_F(ListEventsTest, BackspaceGoesUpToTheParentNode) {
  OpenAt(kHost + "Users");
  zt::ui::testing::PressKey(List(), zt::ui::VK_BACK);
  EXPECT_EQ(window_->ShownKey(), kHost);
  window_->tvTreeView->SelectedItem(&window_->tvTreeView->Item("Administrator"));
  ClickNode("Groups");
  zt::ui::testing::PressKey(List(), zt::ui::VK_BACK);
  EXPECT_EQ(window_->ShownKey(), "Administrator");
  zt::ui::testing::PressKey(List(), zt::ui::VK_BACK);
  EXPECT_EQ(window_->ShownKey(), "Administrator") << "the root has no parent";
}

TEST_F(ListEventsTest, TheDeleteKeyDeletesTheSelectedRow) {
  OpenAt("Groups");
  ClickRow("sales");
  // The question is answered with Yes. As sales is the only group seeded, an empty list afterwards
  // means that its row went.
  Boxes().ExpectBox("'sales'\rDo you really want to delete this object?", 292, zt::ui::vbYes);
  zt::ui::testing::PressKey(List(), zt::ui::VK_DELETE);
  EXPECT_EQ(List().Count(), 0);
  EXPECT_EQ(Boxes().Pending(), 0u);
}

struct PopupCase {
  const char* node;
  const char* row;
  const char* popup;  // "" for none
};
const PopupCase kPopups[] = {
    {"127.0.0.1Events", "", "mnuPopup2"},  // the first row
    {"127.0.0.1Users", "127.0.0.1Usersanna", "mnuPopup3"},
    {"127.0.0.1Printers", "127.0.0.1Printerslp1", "mnuPopup3"},
    {"127.0.0.1Devices", "127.0.0.1Devicesfax1", "mnuPopupDevice"},
    {"Groups", "sales", "mnuPopup3"},
    {"Servers", "127.0.0.2", "mnuPopupServer"},
    {"Rates3", "Rate0", "mnuRatePopup"},
    {"Destinations3", "Destination0", "mnuDestsPopup"},
    {"LCR", "zone3", "mnuZonePopup"},
    {"127.0.0.1", "127.0.0.1Users", ""},  // a node's row has none
};

class PopupTable : public ListEventsTest, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(PopupTable, ARightClickOpensThePopupOfTheRowKind) {
  const PopupCase& c = GetParam();
  OpenAt(c.node);
  ASSERT_GT(List().Count(), 0);
  // An empty name in the case stands for the first row, found by its Key or, for an event, which
  // has none, by its text.
  const std::string row = *c.row ? c.row : List().Item(1).Key().empty() ? List().Item(1).Text() : List().Item(1).Key();
  // The left click selects the row first; the right click, button 2, then falls on a selected row.
  ClickRow(row);
  if (*c.popup) Boxes().ExpectPopup(c.popup, "");
  ClickRow(row, 2);
  EXPECT_EQ(Boxes().Pending(), 0u);
  EXPECT_EQ(zt::ui::TakeBeeps(), 0);
}
INSTANTIATE_TEST_SUITE_P(Cases, PopupTable, ::testing::ValuesIn(kPopups));

TEST_F(ListEventsTest, ARightClickOverAnEmptyListOpensTheFirstPopup) {
  OpenAt(std::string(zttest::kSecondHost) + "Users");
  ASSERT_EQ(List().Count(), 0);
  Boxes().ExpectPopup("mnuPopup1", "");
  // Half the list's height down, the click lands in the empty area below the column headers.
  zt::ui::testing::ClickAt(List(), 100, List().Height() / 2, 2);
  EXPECT_EQ(Boxes().Pending(), 0u);
}

}  // namespace
}  // namespace zt::admin::gui::testing
