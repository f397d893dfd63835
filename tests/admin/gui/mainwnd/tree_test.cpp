// The object tree of the main window over an installation on the test
// server: its nodes with their Keys, Texts, kinds and Tags, rebuilds that
// keep what the administrator opened and selected, and Key clashes.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "admin/gui/shell/errors.h"
#include "admin/gui/shell/labels.h"
#include "platform/ui/messages.h"
#include "tests/admin/gui/mainwnd/mainwnd_fixture.h"
#include "tests/server/demo_seed.h"
#include "tests/server/sized_seed.h"

namespace zt::admin::gui::testing {
namespace {

using TreeTest = MainWindowTest;

// Compares the complete tree, node by node, with lines of the form Key|Text|kind|Tag|parent's Key,
// for example "faxaPrinterslp1|lp1|Printer|faxa|faxaPrinters". Keys are put together from the host
// name, the kind and the object's name, and a child names its parent by Key. The expected lines
// are built in the order the nodes were added, so a node that is missing, extra or out of order
// fails the test.
TEST_F(TreeTest, EveryServerShowsTheNodesOfItsRoles) {
  SeedServer("faxc", Roles{true, false, true});
  SeedServer("faxa", Roles{false, false, true});
  SeedServer("faxb", Roles{true, false, false});
  SeedPrinter("lp2", "faxc");
  SeedPrinter("lp1", "faxa");
  frmMain& w = Open();
  EXPECT_EQ(w.Caption(), zt::ui::App().Title);
  const std::string L = "|";
  std::vector<std::string> expected = {
      "Administrator|" + Label("Administrator") + "|Administrator||",
      "Groups|" + Label("Groups") + "|Groups||Administrator",
      "Routes|" + Label("Routes") + "|Routes||Administrator",
      "LCR|" + Label("Lcr") + "|LCR||Administrator",
      "NumberMappings|" + Label("NumberMappings") + "|NumberMappings||Administrator",
      "Gateways|" + Label("Gateways") + "|Gateways||Administrator",
      "Servers|" + Label("Servers") + "|Servers||Administrator",
  };
  // The table's two special zones, each with its rates and destinations,
  // and the fixed gateway addresses.
  for (const auto& [zone, name] : {std::pair{"-4", "Illegal"}, std::pair{"-3", "Reject"}}) {
    // The zone number runs through the Keys of the whole branch: "zone-4" is the parent of
    // "Rates-4" and "Destinations-4".
    const std::string key = std::string("zone") + zone;
    expected.push_back(key + L + name + "|Zone|" + name + "|LCR");
    expected.push_back(std::string("Rates") + zone + L + Label("Rates") + "|Rates||" + key);
    expected.push_back(std::string("Destinations") + zone + L + Label("Destinations") + "|Destinations||" + key);
  }
  for (const std::string gateway : {"OMGW", "SAP", "SMTP", "EXCHANGE", "NOTES", "SCANJET"})
    expected.push_back(gateway + L + gateway + "|Gateway|" + gateway + "|Gateways");
  // The kinds under each server follow its roles, "Processes" and "Events"
  // come with every server; the servers come in the view's order.
  for (const std::string host : {"faxb", "faxc", "faxa"}) {
    // faxb and faxc have the first role, which brings the Users node, and stand before faxa, which
    // lacks it. This is the order in Nodes(), not the name order that ChildTexts gives in a later
    // test.
    expected.push_back(host + L + host + "|Server|" + host + "|Servers");
    if (host != "faxa") expected.push_back(host + "Users|" + Label("Users") + "|Users|" + host + L + host);
    if (host != "faxb") {
      // Each printer is listed under the server it was seeded for, so a printer hung under the
      // wrong host would be noticed.
      const std::string printer = host == "faxa" ? "lp1" : "lp2";
      expected.push_back(host + "Printers|" + Label("Printers") + "|Printers|" + host + L + host);
      expected.push_back(host + "Printers" + printer + L + printer + "|Printer|" + host + L + host + "Printers");
    }
    expected.push_back(host + "Processes|" + Label("Processes") + "|Processes|" + host + L + host);
    expected.push_back(host + "Events|" + Label("Events") + "|Events|" + host + L + host);
  }
  EXPECT_EQ(Nodes(), expected);
  // Only the root and the Servers node start open; a server's own nodes are there but closed.
  EXPECT_TRUE(w.tvTreeView->Item("Administrator").Expanded());
  EXPECT_TRUE(w.tvTreeView->Item("Servers").Expanded());
  EXPECT_FALSE(w.tvTreeView->Item("faxa").Expanded());
  // Every kind has its picture.
  for (int i = 1; i <= w.tvTreeView->Count(); ++i)
    EXPECT_TRUE(w.imlTreeIcons->Exists(w.tvTreeView->Item(i).Image())) << w.tvTreeView->Item(i).Image();
  // The first activation shows the root's list.
  EXPECT_EQ(w.ShownKey(), "Administrator");
  EXPECT_EQ(zt::ui::TakeBeeps(), 0);
}

// The installation the benchmarks of scale build, at its smallest: the
// primary devices of a device server show, their second lines do not.
TEST_F(TreeTest, ASizedInstallationShowsEveryServerWithItsPrintersAndPrimaryDevices) {
  zttest::SeedSizedInstallation(server(), {2, 6, 3, 4});
  // Set after the seeding, so that this password stands whatever the seeding wrote.
  server().WithHost(zttest::kHost, [](zttest::HostState& h) { h.admin_password = kPassword; });
  Open();
  EXPECT_EQ(ChildTexts("Servers"), (std::vector<std::string>{zttest::kHost, zttest::kSecondHost}));
  const std::string first = zttest::kHost, second = zttest::kSecondHost;
  EXPECT_EQ(ChildTexts(first), (std::vector<std::string>{Label("Users"), Label("Printers"), Label("Devices"),
                                                          Label("Processes"), Label("Events")}));
  EXPECT_EQ(ChildTexts(first + "Printers"), (std::vector<std::string>{"lp00000", "lp00001", "lp00002"}));
  // The gap at dev00003 is a second line, which gets no node.
  EXPECT_EQ(ChildTexts(first + "Devices"),
            (std::vector<std::string>{"dev00000", "dev00001", "dev00002", "dev00004", "dev00005"}));
  EXPECT_EQ(ChildTexts(second), (std::vector<std::string>{Label("Users"), Label("Processes"), Label("Events")}));
}

// With the mixed roles the view does not give the servers by name, yet they show so. "Faxb"
// between "faxa" and "faxc" also shows that case is ignored: by character code the capital F would
// come first.
TEST_F(TreeTest, ServersShowInNameOrderWhateverTheViewGives) {
  SeedServer("faxc", Roles{true, false, false});
  SeedServer("faxa", Roles{false, false, true});
  SeedServer("Faxb", Roles{true, false, false});
  Open();
  EXPECT_EQ(ChildTexts("Servers"), (std::vector<std::string>{"faxa", "Faxb", "faxc"}));
}

TEST_F(TreeTest, RefreshKeepsTheOpenNodesAndTheSelection) {
  SeedServer("faxa", Roles{false, false, true});
  SeedServer("faxb", Roles{true, false, false});
  SeedPrinter("lp1", "faxa");
  frmMain& w = Open();
  w.tvTreeView->Item("faxa").Expanded(true);
  // Closed on purpose, to show that the rebuild opens the root even if the administrator had
  // closed it, while "faxa" is open because it was open before.
  w.tvTreeView->Item("Administrator").Expanded(false);
  w.tvTreeView->SelectedItem(&w.tvTreeView->Item("faxaPrinters"));
  SeedServer("faxc", Roles{true, false, false});
  // Marks the servers view as out of date; the rebuild then reads the servers again and finds
  // faxc.
  gServersViewValid = false;
  w.RefreshTree();
  EXPECT_TRUE(Has("faxc")) << "the rebuild reads the servers anew";
  EXPECT_TRUE(w.tvTreeView->Item("faxa").Expanded());
  EXPECT_TRUE(w.tvTreeView->Item("Administrator").Expanded()) << "the root always opens";
  EXPECT_FALSE(w.tvTreeView->Item("faxb").Expanded());
  ASSERT_NE(w.tvTreeView->SelectedItem(), nullptr);
  // Compared by Key and not by address, since the rebuild makes the nodes anew.
  EXPECT_EQ(w.tvTreeView->SelectedItem()->Key(), "faxaPrinters");
  EXPECT_EQ(w.ShownKey(), "faxaPrinters");
  EXPECT_EQ(w.ShownKind(), "Printers");
  EXPECT_TRUE(w.tvTreeView->Visible());
}

TEST_F(TreeTest, RefreshFallsBackToTheRootWhenTheSelectedServerIsGone) {
  SeedServer("faxa", Roles{true, false, false});
  SeedServer("faxb", Roles{true, false, false});
  frmMain& w = Open();
  w.tvTreeView->SelectedItem(&w.tvTreeView->Item("faxb"));
  // The server goes from the installation while its node is still selected, so the Key to be
  // selected again no longer exists after the rebuild.
  DropServer("faxb");
  gServersViewValid = false;
  w.RefreshTree();
  EXPECT_FALSE(Has("faxb"));
  ASSERT_NE(w.tvTreeView->SelectedItem(), nullptr);
  EXPECT_EQ(w.tvTreeView->SelectedItem()->Key(), "Administrator");
  EXPECT_EQ(w.ShownKey(), "Administrator");
  EXPECT_EQ(w.ShownKind(), "Administrator");
}

// Even with the view marked out of date and a new server seeded, a refresh without a selected node
// does not rebuild: faxb must not show.
TEST_F(TreeTest, RefreshWithoutASelectionChangesNothing) {
  SeedServer("faxa", Roles{true, false, false});
  frmMain& w = Open();
  w.tvTreeView->SelectedItem(nullptr);
  SeedServer("faxb", Roles{true, false, false});
  gServersViewValid = false;
  w.RefreshTree();
  EXPECT_FALSE(Has("faxb"));
}

TEST_F(TreeTest, AKeyClashIsShownAndTheRestOfTheTreeIsBuilt) {
  // The printer p of server a has the Key "aPrintersp", the host name of the
  // next server (user servers come first in the view, by name).
  SeedServer("a", Roles{true, false, true});
  SeedServer("aPrintersp", Roles{true, false, false});
  SeedServer("b", Roles{true, false, false});
  SeedPrinter("p", "a");
  Boxes().ExpectBox(AppendErrorCode(zt::ui::ErrorDescription(zt::ui::ccKeyNotUnique), zt::ui::ccKeyNotUnique),
                    zt::ui::vbOKOnly + zt::ui::vbCritical, zt::ui::vbOK);
  frmMain& w = Open();
  EXPECT_EQ(Boxes().Pending(), 0u);
  // One clash gives one box. The users, processes and events of the clashing server are not tried
  // and so bring no further message.
  EXPECT_EQ(Boxes().Shown().size(), 1u);
  // The printer was added first and keeps the Key; the server of the same Key gets no node.
  EXPECT_EQ(w.tvTreeView->Item("aPrintersp").Image(), "Printer");
  EXPECT_FALSE(Has("aPrinterspUsers")) << "nothing of the clashing server hangs under the printer";
  // The server after the clash is complete, down to its Events node, so the error ended the work
  // on one server only.
  EXPECT_TRUE(Has("b"));
  EXPECT_TRUE(Has("bEvents"));
}

TEST_F(TreeTest, TheDemoInstallationShowsEveryKindOfNode) {
  zttest::SeedDemoInstallation(server(), server().hosts());
  server().WithHost(zttest::kHost, [](zttest::HostState& h) { h.admin_password = kPassword; });
  frmMain& w = Open();
  std::set<std::string> kinds;
  // The picture's name serves as the kind, and the set keeps each kind once however many nodes
  // have it.
  for (int i = 1; i <= w.tvTreeView->Count(); ++i) kinds.insert(w.tvTreeView->Item(i).Image());
  const std::set<std::string> every = {
      "Administrator", "Groups",  "Routes",   "LCR",     "Zone",    "Rates",    "Destinations",
      "NumberMappings", "Gateways", "Gateway", "Servers", "Server",  "Users",    "Printers",
      "Printer",       "Devices", "Device",   "Processes", "Events",
  };
  EXPECT_EQ(kinds, every);
  // The demo's own zones come in number order after the special ones.
  EXPECT_EQ(ChildTexts("LCR"), (std::vector<std::string>{"Illegal", "Reject", "National", "Neighbours"}));
  // The Key carries the zone's number and the Tag its name.
  EXPECT_EQ(w.tvTreeView->Item("zone1").Tag, "Neighbours");
  EXPECT_EQ(ChildTexts(std::string(zttest::kHost) + "Devices"), (std::vector<std::string>{"fax1", "fax3", "voice4"}));
  EXPECT_EQ(ChildTexts(std::string(zttest::kHost) + "Printers"), (std::vector<std::string>{"lp-fax", "lp-office"}));
  EXPECT_EQ(zt::ui::TakeBeeps(), 0);
}

// One round of the test below: how the viewer behaves and what must come of it.
struct RetryCase {
  // A number far above the limit, such as 1000, means that no attempt succeeds.
  int failures;  // calls that fail before one succeeds
  long error;
  // One more than the rebuilds, as the first attempt comes before any rebuild.
  int calls;     // times the viewer is asked to open
  int rebuilds;
};

TEST_F(TreeTest, ANodeGoneWhileOpeningRebuildsTheTreeAndOpensAgainElevenTimesAtMost) {
  // With 3 failures the calls 1 to 3 fail, each followed by a rebuild, and call 4 succeeds. With
  // 1000 the first call and the 11 after rebuilds all fail, which makes 12, and then it stops.
  // Error 5 is not about a missing node, so it is not tried again.
  const RetryCase cases[] = {
      {0, zt::ui::ccElementNotFound, 1, 0},
      {3, zt::ui::ccElementNotFound, 4, 3},
      {1000, zt::ui::ccElementNotFound, 12, 11},
      {1000, 5, 1, 0},
  };
  for (const RetryCase& c : cases) {
    SCOPED_TRACE(c.failures);
    SCOPED_TRACE(c.error);
    SeedServer("faxa", Roles{true, false, false});
    frmMain& w = Open();
    std::vector<std::string> opened;
    // Each attempt finds a new server on the master, so the servers that
    // show afterwards tell how often the tree was built from a fresh view.
    w.DetailsForms["frmEvents"].make = [&]() -> std::unique_ptr<zt::ui::Form> {
      // Records the parameter as well, to show that each new attempt still asks for the same
      // server.
      opened.push_back(gParameters.at(0).Key + "=" + gParameters.at(0).Value);
      // Seeded before the error is raised, so the rebuild that follows a failed call finds the new
      // server. The size is taken after the push, so the first call adds srv101.
      SeedServer("srv" + std::to_string(100 + opened.size()), Roles{true, false, false});
      if (static_cast<int>(opened.size()) <= c.failures) zt::ui::RaiseError(c.error);
      // Returning no form counts as success here: the attempts end and no window has to be closed.
      return nullptr;
    };
    zt::ui::TreeView& tree = *w.tvTreeView;
    // Scrolls the node into view, since the double click goes to its place on the screen.
    tree.Item("faxaEvents").EnsureVisible();
    tree.SelectedItem(&tree.Item("faxaEvents"));
    // Empties the beep count, so that the check after the double click covers only the attempts.
    zt::ui::TakeBeeps();
    zt::ui::testing::DoubleClick(tree);
    ASSERT_EQ(static_cast<int>(opened.size()), c.calls);
    for (const std::string& call : opened) EXPECT_EQ(call, "HostName=faxa");
    int rebuilt = 0;
    // The server of the last call is seeded but no rebuild follows it. With 3 failures srv101 to
    // srv104 exist and srv101 to srv103 show, which gives 3.
    for (size_t i = 1; i <= opened.size(); ++i) rebuilt += Has("srv" + std::to_string(100 + i));
    EXPECT_EQ(rebuilt, c.rebuilds);
    EXPECT_EQ(Boxes().Shown().size(), 0u) << "giving up says nothing";
    EXPECT_EQ(zt::ui::TakeBeeps(), 0);
    EXPECT_EQ(zt::ui::Err().Number, 0);
    // Takes the added servers away, so that the next round counts only its own.
    for (size_t i = 1; i <= opened.size(); ++i) DropServer("srv" + std::to_string(100 + i));
    Restart();
  }
}

TEST_F(TreeTest, DoubleClickAndDeleteActOnlyOnTheirKinds) {
  SeedServer("faxa", Roles{true, true, true});
  SeedPrinter("lp1", "faxa");
  SeedDevice("fax1", "faxa", false);
  frmMain& w = Open();
  zt::ui::TreeView& tree = *w.tvTreeView;
  zt::ui::TakeBeeps();
  // What a double click opens, by kind: the kinds without a form open
  // nothing.
  std::vector<std::string> opened;
  // These two forms are recorded when they are made and given a single parameter, the host.
  for (const char* form : {"frmEvents", "frmProcesses"})
    w.DetailsForms[form].make = [&opened, form]() -> std::unique_ptr<zt::ui::Form> {
      opened.push_back(std::string(form) + "|" + gParameters.at(0).Value);
      return nullptr;
    };
  // The details forms are recorded when shown, with the object's name and its host. The user and
  // server forms are hooked as well, so that opening one by mistake would be recorded.
  for (const char* form : {"frmPrinterDetails", "frmDeviceDetails", "frmUserDetails", "frmServerDetails"})
    w.DetailsForms[form].show = [&opened, form](zt::ui::Form&) {
      opened.push_back(std::string(form) + "|" + gParameters.at(0).Value + "|" + gParameters.at(1).Value);
      // Hands back one parameter in place of those it was given, as the form's answer to the
      // window.
      gParameters = {{"Refresh", " 0"}};
    };
  // Seven nodes are double-clicked and four open something: the user list, the server and the
  // device list must leave no entry.
  for (const char* key : {"faxaUsers", "faxa", "faxaEvents", "faxaProcesses", "faxaPrinterslp1", "faxaDevices",
                          "faxaDevicesfax1"}) {
    tree.Item(key).EnsureVisible();
    tree.SelectedItem(&tree.Item(key));
    zt::ui::testing::DoubleClick(tree);
  }
  EXPECT_EQ(opened, (std::vector<std::string>{"frmEvents|faxa", "frmProcesses|faxa", "frmPrinterDetails|lp1|faxa",
                                              "frmDeviceDetails|fax1|faxa"}));
  EXPECT_EQ(zt::ui::TakeBeeps(), 0);
  tree.SelectedItem(&tree.Item("faxaPrinterslp1"));
  zt::ui::testing::Type(tree, "x");
  EXPECT_EQ(zt::ui::TakeBeeps(), 0) << "typing runs no command";
  // Delete asks about the printer; answered No, it stays.
  Boxes().ExpectBox("'lp1'\rDo you really want to delete this object?", 292, zt::ui::vbNo);
  // The box and its answer are set up before the key is pressed, because the question comes up
  // while the key is handled.
  zt::ui::testing::PressKey(tree, zt::ui::VK_DELETE);
  EXPECT_EQ(Boxes().Pending(), 0u);
  EXPECT_TRUE(Has("faxaPrinterslp1"));
  // The Events node has no removal: the beep.
  tree.SelectedItem(&tree.Item("faxaEvents"));
  // No box is expected here: the command is refused with a beep before any question is asked.
  zt::ui::testing::PressKey(tree, zt::ui::VK_DELETE);
  EXPECT_EQ(zt::ui::TakeBeeps(), 1);
}

}  // namespace
}  // namespace zt::admin::gui::testing
