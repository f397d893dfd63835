// The details forms behind the main window's objects, opened as a person
// opens them from the tree and the list: a save makes the window rebuild
// its tree and show the saved object in the list.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "admin/gui/listview/kept_views.h"
#include "admin/gui/routing/number_mapping_details.h"
#include "admin/gui/routing/printer_details.h"
#include "admin/gui/routing/route_details.h"
#include "admin/gui/startup/frm_main_window.h"
#include "admin/gui/users/frm_gateway_user.h"
#include "admin/gui/users/frm_group_details.h"
#include "admin/gui/users/frm_user_details.h"
#include "tests/admin/gui/list_clicks.h"
#include "platform/ui/messages.h"
#include "platform/ui/timers.h"
#include "tests/admin/gui/listview/listview_fixture.h"

namespace zt::admin::gui::testing {
namespace {

using zt::ui::testing::Click;
using zt::ui::testing::PressKey;
using zt::ui::testing::Type;

// Each test seeds the server and describes, as cases, the ways to open a details form and what to
// type there. SavesRebuildTheTreeAndShow runs the cases in turn: it opens the window at the node,
// selects a row if one is named, registers the form's script and opens the form. It then checks
// that the tree was rebuilt, that the node is still shown and that the list has the saved object.
// Objects saved on the server are kept from case to case, so later cases see what earlier ones
// saved.
struct OpenCase {
  const char* how;
  const char* row;  // the list's row clicked first; "" for none
  std::function<void(frmMain&)> open;
  std::function<void(zt::ui::Form&)> edit;
  const char* shown;  // how the list shows the saved object afterwards
};

class DetailsFormsTest : public ListViewTest {
 protected:
  void SetUp() override {
    ListViewTest::SetUp();
    server().WithHost(zttest::kHost, [](zttest::HostState& h) {
      // This is the existing address whose row the gateway test opens; the two edits there change
      // its extension to 8 and then to 9.
      h.store.gateway_users[{"SMTP", "a@x.org"}] = zttest::GatewayUser{"7", 7};
    });
  }
  frmMain& OpenWithForms(const std::string& key) {
    frmMain& w = OpenAt(key);
    AddDetailsForms(w);
    return w;
  }
  // The way a person opens the form; the form's script after its start-up.
  void ExpectForm(const std::string& name, const std::function<void(zt::ui::Form&)>& script) {
    // The expectation must be registered before the form is opened, because the script runs inside
    // the call that shows it. Advancing the clock lets the form finish starting before the script
    // touches its fields.
    Boxes().ExpectModal(name, [script](zt::ui::Form& form) {
      zt::ui::AdvanceClock(1);
      script(form);
    });
  }
  // Each case opens the node's form and saves: the tree is rebuilt and the
  // node's list shows the saved object.
  template <size_t N>
  void SavesRebuildTheTreeAndShow(const std::string& node, const std::string& form, const OpenCase (&cases)[N]) {
    // The cases share one server, and their order matters where one edits what another has saved.
    for (const OpenCase& c : cases) {
      SCOPED_TRACE(c.how);
      frmMain& w = OpenWithForms(node);
      // The first character tells whether a row is named, so a case without one acts on the node
      // itself.
      if (*c.row) ClickRow(c.row);
      // A printer that comes meanwhile shows only in a tree built anew.
      SeedPrinter("lpnew", zttest::kHost);
      // The printer was added after the window had built its tree, so the old tree cannot contain
      // it. The script is registered now, just before the opening that uses it.
      ExpectForm(form, c.edit);
      c.open(w);
      // A form that never opened would leave its script pending, and its checks would have been
      // passed over in silence.
      EXPECT_EQ(Boxes().Pending(), 0u);
      EXPECT_TRUE(Has(std::string(zttest::kHost) + "Printerslpnew")) << "the tree is rebuilt";
      EXPECT_EQ(w.ShownKey(), node);
      bool shown = false;
      for (const std::string& row : Rows()) shown |= row.find("|" + std::string(c.shown) + "|") != std::string::npos;
      EXPECT_TRUE(shown) << ::testing::PrintToString(Rows());
      // The dialog's reply in gParameters must have been taken up by now, so that nothing is left
      // over for the next dialog.
      EXPECT_TRUE(gParameters.empty());
      Restart();
      // The printer has to go before the next case opens its window. Otherwise that window's first
      // tree would already show it, and the check for a rebuilt tree would pass without a rebuild.
      server().WithHost(zttest::kHost, [](zttest::HostState& h) { h.admin.master.printers.erase("lpnew"); });
    }
  }
};


TEST_F(DetailsFormsTest, AGatewayUserSavedFromTheTreeOrTheListRebuildsTheTreeAndShowsInTheList) {
  // This makes a script for an existing address. The typed text is captured by value, because the
  // script runs long after this call has returned.
  const auto extension_to = [](const char* typed) {
    return [typed](zt::ui::Form& form) {
      auto& f = dynamic_cast<frmGatewayUser&>(form);
      // The loaded state shows that the form opened on the existing record and not as a new one.
      ASSERT_EQ(f.mEditState, EditStateLoaded);
      Type(*f.edtExtension, typed);
      Click(*f.cmdOK);
    };
  };
  const OpenCase cases[] = {
      {"New on the gateway address's node", "", [](frmMain& w) { w.MenuItem("mnuFileNew").Choose(); },
       [](zt::ui::Form& form) {
         auto& f = dynamic_cast<frmGatewayUser&>(form);
         Type(*f.edtMailAddress, " c@x.org");
         // Return completes the key field before the other field is filled in.
         PressKey(*f.edtMailAddress, zt::ui::VK_RETURN);
         Type(*f.edtExtension, "30");
         Click(*f.cmdOK);
       },
       "c@x.org|30"},
      {"Enter on the row", "SMTPGatewaysa@x.org", [this](frmMain&) { PressKey(List(), zt::ui::VK_RETURN); },
       extension_to("8"), "a@x.org|8"},
      {"Properties of the row", "SMTPGatewaysa@x.org", [](frmMain& w) { w.MenuItem("mnuFileProperties").Choose(); },
       extension_to("9"), "a@x.org|9"},
  };
  SavesRebuildTheTreeAndShow("SMTP", "frmGatewayUser", cases);
}

TEST_F(DetailsFormsTest, AGroupSavedFromTheTreeOrTheListRebuildsTheTreeAndShowsInTheList) {
  // The group is written straight into the server's data, without members, so that the second case
  // has something to open.
  server().WithHost(zttest::kHost, [](zttest::HostState& h) {
    ts_o_group g{};
    zttest::SetText(g.name, "sales");
    zttest::SetText(g.comment, "the sales team");
    h.admin.master.groups["sales"] = g;
  });
  // The user is needed by the first case, which picks it from the form's list of users and moves
  // it into the new group.
  UserSeeds::SeedUser(zttest::kHost, "anna", "Anna");
  const OpenCase cases[] = {
      {"New on the groups' node", "", [](frmMain& w) { w.MenuItem("mnuFileNew").Choose(); },
       [](zt::ui::Form& form) {
         auto& f = dynamic_cast<frmGroupDetails&>(form);
         // A new group starts in the state where its key, the name, is still to be entered.
         ASSERT_EQ(f.mEditState, EditStateNewKey);
         Type(*f.edtGroupName, "team");
         PressKey(*f.edtGroupName, zt::ui::VK_RETURN);
         Type(*f.edtComment, "the team");
         // Row keys in this list join the host, "Users" and the user's name.
         ClickListRow(*f.lvSrvUsers, std::string(zttest::kHost) + "Usersanna");
         Click(*f.cmdMoveToGrp);
         Click(*f.cmdOK);
       },
       "team|the team"},
      {"Properties of the row", "sales", [](frmMain& w) { w.MenuItem("mnuFileProperties").Choose(); },
       [](zt::ui::Form& form) {
         auto& f = dynamic_cast<frmGroupDetails&>(form);
         ASSERT_EQ(f.mEditState, EditStateLoaded);
         Type(*f.edtComment, "the new sales team");
         Click(*f.cmdOK);
       },
       "sales|the new sales team"},
  };
  SavesRebuildTheTreeAndShow("Groups", "frmGroupDetails", cases);
  // The one member is anna, whom the first case put into "team". The count is taken after both
  // cases, so it also shows that saving "sales" with a new comment added no member and removed
  // none.
  EXPECT_EQ(server().ReadHost<size_t>(zttest::kHost, [](zttest::HostState& h) { return h.admin.master.members.size(); }),
            1u);
}

TEST_F(DetailsFormsTest, AUserSavedFromTheTreeOrTheListRebuildsTheTreeAndShowsInTheList) {
  // Seeding comes first, because the lines below look anna up without checking that she was found.
  UserSeeds::SeedUser(zttest::kHost, "anna", "Anna");
  server().WithHost(zttest::kHost, [](zttest::HostState& h) {
    // The priority is kept in two places, the master's user and the host's own record, and both
    // are given the value 1 that fill_in later types.
    h.admin.master.users[{zttest::kHost, "anna"}].AdminPriority = 1;
    h.users.find("anna")->second.record.Priority = 1;
  });
  // A user a save accepts: its comment and both priorities.
  const auto fill_in = [](frmUserDetails& f, const char* comment) {
    // Clearing the field first makes the result independent of what was there and of what is
    // selected. The same is done for both priorities, since a new user and an existing one go
    // through this one helper.
    f.edtComment->Text("");
    Type(*f.edtComment, comment);
    f.edtAdminPriority->Text("");
    Type(*f.edtAdminPriority, "1");
    // The tab is switched before the second priority is typed, as that field belongs to the send
    // settings.
    f.tabDetails->CurrentTab(kUserTabSend);
    f.edtPriority->Text("");
    Type(*f.edtPriority, "1");
    Click(*f.cmdOK);
  };
  const std::string users = std::string(zttest::kHost) + "Users";
  const OpenCase cases[] = {
      {"New on the users' node", "", [](frmMain& w) { w.MenuItem("mnuFileNew").Choose(); },
       [&](zt::ui::Form& form) {
         auto& f = dynamic_cast<frmUserDetails&>(form);
         ASSERT_EQ(f.mEditState, EditStateNewKey);
         Type(*f.edtUserName, "neo");
         PressKey(*f.edtUserName, zt::ui::VK_RETURN);
         fill_in(f, "The new one");
       },
       "neo|The new one"},
      {"Properties of the row", "", [&](frmMain& w) {
         // This case clicks its row itself, so the key can be put together from the node's key:
         // the host followed by "Usersanna".
         ClickRow(users + "anna");
         w.MenuItem("mnuFileProperties").Choose();
       },
       [&](zt::ui::Form& form) {
         auto& f = dynamic_cast<frmUserDetails&>(form);
         ASSERT_EQ(f.mEditState, EditStateLoaded);
         fill_in(f, "Anna Berg");
       },
       "anna|Anna Berg"},
  };
  // The scripts hold fill_in and users by reference. That works because they run inside this call,
  // while both are still alive.
  SavesRebuildTheTreeAndShow(users, "frmUserDetails", cases);
}

TEST_F(DetailsFormsTest, ANumberMappingSavedFromTheTreeOrTheListRebuildsTheTreeAndShowsInTheList) {
  // The seeded mapping turns 0049 into 0. The second case opens it by its match, which is also its
  // row key, and changes the replacement to 9.
  server().WithHost(zttest::kHost, [](zttest::HostState& h) { h.config["SPECDIAL1"] = "0049=0"; });
  const OpenCase cases[] = {
      {"New on the number mappings' node", "", [](frmMain& w) { w.MenuItem("mnuFileNew").Choose(); },
       [](zt::ui::Form& form) {
         auto& f = dynamic_cast<frmNumberMappingsDetails&>(form);
         Type(*f.edtMatch, "0033");
         PressKey(*f.edtMatch, zt::ui::VK_RETURN);
         Type(*f.edtReplace, "33");
         Click(*f.cmdOK);
       },
       "0033|33"},
      {"Properties of the row", "0049", [](frmMain& w) { w.MenuItem("mnuFileProperties").Choose(); },
       [](zt::ui::Form& form) {
         auto& f = dynamic_cast<frmNumberMappingsDetails&>(form);
         ASSERT_EQ(f.mEditState, EditStateLoaded);
         Type(*f.edtReplace, "9");
         Click(*f.cmdOK);
       },
       "0049|9"},
  };
  SavesRebuildTheTreeAndShow("NumberMappings", "frmNumberMappingsDetails", cases);
}

TEST_F(DetailsFormsTest, APrinterSavedFromTheTreeOrTheListRebuildsTheTreeAndShowsInTheList) {
  SeedPrinter("lp1", zttest::kHost);
  const std::string node = std::string(zttest::kHost) + "Printers";
  // The case keeps only a pointer into this string, so the string has to outlive the table.
  const std::string row = node + "lp1";
  const OpenCase cases[] = {
      {"New on the printers' node", "", [](frmMain& w) { w.MenuItem("mnuFileNew").Choose(); },
       [](zt::ui::Form& form) {
         auto& f = dynamic_cast<frmPrinterDetails&>(form);
         Type(*f.edtPrinterName, "lp2");
         PressKey(*f.edtPrinterName, zt::ui::VK_RETURN);
         Type(*f.edtComment, "back office");
         Type(*f.edtFilterCommand, "lpr");
         Click(*f.cmdOK);
       },
       "lp2|back office"},
      {"Properties of the row", row.c_str(), [](frmMain& w) { w.MenuItem("mnuFileProperties").Choose(); },
       [](zt::ui::Form& form) {
         auto& f = dynamic_cast<frmPrinterDetails&>(form);
         ASSERT_EQ(f.mEditState, EditStateLoaded);
         Type(*f.edtComment, "front desk");
         // Typing here fills in the filter command as in the new printer's case, but the list is
         // checked for the name and the comment only.
         Type(*f.edtFilterCommand, "lpr -Plp1");
         Click(*f.cmdOK);
       },
       "lp1|front desk"},
  };
  SavesRebuildTheTreeAndShow(node, "frmPrinterDetails", cases);
}

TEST_F(DetailsFormsTest, ARouteSavedFromTheTreeOrTheListRebuildsTheTreeAndShowsInTheList) {
  server().WithHost(zttest::kHost, [](zttest::HostState& h) {
    // The record starts zeroed, so the fields not set below are empty or 0.
    ts_a_route_v1 r{};
    zttest::SetText(r.route_name, "sales-in");
    zttest::SetText(r.comment, "to sales");
    zttest::SetText(r.extension, "100");
    h.admin.master.routes["sales-in"] = r;
  });
  // This makes a script for an existing route. As with the gateway addresses, the text is captured
  // by value so that it is still there when the form opens.
  const auto comment_to = [](const char* typed) {
    return [typed](zt::ui::Form& form) {
      auto& f = dynamic_cast<frmRouteDetails&>(form);
      ASSERT_EQ(f.mEditState, EditStateLoaded);
      // The comment has the focus with its text selected: typing replaces it.
      Type(*f.edtComment, typed);
      Click(*f.cmdOK);
    };
  };
  const OpenCase cases[] = {
      {"New on the routes' node", "", [](frmMain& w) { w.MenuItem("mnuFileNew").Choose(); },
       [](zt::ui::Form& form) {
         auto& f = dynamic_cast<frmRouteDetails&>(form);
         ASSERT_EQ(f.mEditState, EditStateNewKey);
         Type(*f.edtRouteName, "night");
         PressKey(*f.edtRouteName, zt::ui::VK_RETURN);
         Type(*f.edtComment, "after hours");
         // The extension is the third column looked for, so the new route must appear as
         // "|night|after hours|300|".
         Type(*f.edtMatchExt, "300");
         Click(*f.cmdOK);
       },
       "night|after hours|300"},
      {"Enter on the row", "sales-in", [this](frmMain&) { PressKey(List(), zt::ui::VK_RETURN); },
       comment_to("sales line"), "sales-in|sales line|100"},
      {"Properties of the row", "sales-in", [](frmMain& w) { w.MenuItem("mnuFileProperties").Choose(); },
       comment_to("the sales line"), "sales-in|the sales line|100"},
  };
  // The last case edits the route as the second one saved it. The outer bars matter here: "sales
  // line" is also the end of "the sales line", and without them the two could not be told apart.
  SavesRebuildTheTreeAndShow("Routes", "frmRouteDetails", cases);
}

}  // namespace
}  // namespace zt::admin::gui::testing
