// The server details dialog over the object model and the test server,
// driven as a person does: its roles with the removals they ask for, its
// fields by the kind of server, and the checks of a save.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/forms/app.h"
#include "platform/ui/testing/input.h"
#include "tests/admin/gui/system/server_details_fixture.h"

namespace zt::admin::gui::testing {
namespace {

using namespace zt::ui;
using zt::ui::testing::Click;
using zt::ui::testing::ClickTab;
using zt::ui::testing::PressKey;
using zt::ui::testing::Type;

// Starting at 100 keeps the names equally long: 40 users run from u100 to u139, and their order as
// text is their order by number.
std::string UserName(int i) { return "u" + std::to_string(100 + i); }

// The range message of the field's caption.
std::string RangeText(const zt::ui::Label& caption, const char* low, const char* high) {
  // Built from the caption on the form, so the message must name the field as the dialog does.
  // Both limits must be given: a null one cannot be appended, which is why the empty field has its
  // own text.
  return Label("ValidRangeForField") + WithoutTrailingColon(caption.Caption()) + Label("IsFrom") + low + " " + Label("To") +
         high + ".";
}

TEST_F(ServerDetailsTest, ClearingTheUserRoleAsksEvenWithoutUsersAndNoChangesNothing) {
  const std::string reply = OpenServer(kServerHost, [&](frmServerDetails& f) {
    EXPECT_EQ(f.mEditState, EditStateLoaded);
    Click(*f.chkUserServer);
    // The expected box and its answer are set before the click, because the box opens and is
    // answered while the click is handled. No user was seeded, yet the question comes.
    ExpectDeleteQuestion("DeleteUsers", vbNo);
    Click(*f.cmdOK);
    EXPECT_TRUE(f.Visible()) << "No keeps the dialog";
    EXPECT_EQ(f.mEditState, EditStateModified);
    EXPECT_EQ(f.chkUserServer->Value(), vbUnchecked);
    ExpectSaveQuestion(vbNo);
    Click(*f.cmdCancel);
  });
  // The reply is \" 0\" when nothing was saved and \"-1\" after a save.
  EXPECT_EQ(reply, " 0");
  EXPECT_EQ(ServerSeeds::StoredRoles(kServerHost), (Roles{true, false, true}));
  EXPECT_EQ(Removals(), std::vector<std::string>{});
}

TEST_F(ServerDetailsTest, YesRemovesEveryUserOfTheServerAcrossTheViewsPagesAndSavesItWithoutTheRole) {
  // More than two pages of the users view.
  for (int i = 0; i < 40; ++i) ServerUserSeeds::SeedUser(kServerHost, UserName(i));
  const std::string reply = OpenServer(kServerHost, [&](frmServerDetails& f) {
    Click(*f.chkUserServer);
    ExpectDeleteQuestion("DeleteUsers", vbYes);
    Click(*f.cmdOK);
    EXPECT_FALSE(f.Visible());
  });
  EXPECT_EQ(reply, "-1");
  // Each user is looked up by name: a removal that lost its place when rows vanish from the view's
  // pages would leave some of them behind.
  for (int i = 0; i < 40; ++i) EXPECT_FALSE(ServerUserSeeds::OnMaster(kServerHost, UserName(i))) << UserName(i);
  // Roles are in the order user, device, printer; only the first has gone.
  EXPECT_EQ(ServerSeeds::StoredRoles(kServerHost), (Roles{false, false, true}));
}

TEST_F(ServerDetailsTest, NoRoleLeftIsRefusedBeforeAnyQuestion) {
  OpenServer(kServerHost, [&](frmServerDetails& f) {
    // The seeded server has just the user and printer roles, so these two clicks leave it none.
    // The only box expected on OK is the request to choose a type, with no question about
    // deleting.
    Click(*f.chkUserServer);
    Click(*f.chkPrinterServer);
    ExpectBox("ChooseServerType", vbExclamation, vbOK);
    Click(*f.cmdOK);
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(f.tabDetails->CurrentTab(), kServerPageGeneral);
    ExpectSaveQuestion(vbNo);
    Click(*f.cmdCancel);
  });
  EXPECT_EQ(ServerSeeds::StoredRoles(kServerHost), (Roles{true, false, true}));
}

TEST_F(ServerDetailsTest, PrintersAndDevicesAreBothAskedBeforeTheFirstRemovalAndPrintersGoFirst) {
  ServerSeeds::SeedRoles(kServerHost, Roles{true, true, true}, "second floor");
  ServerPartSeeds::SeedPrinter("lp1", kServerHost);
  ServerPartSeeds::SeedPrinter("lp2", kServerHost);
  ServerPartSeeds::SeedDevice("isdn1", kServerHost, false);
  struct Case {
    int devices_answer;
    std::vector<std::string> removals;
    Roles stored;
  };
  // The No case must come first: it leaves the printers, the device and the roles in place for the
  // Yes case, which uses them up.
  const Case cases[] = {
      {vbNo, {}, Roles{true, true, true}},
      // The parts first, then the roles' records as the save writes them.
      {vbYes,
       {"vovor del_printer lp1", "vovor del_printer lp2", "vovor del_faxl_new isdn1", "vovor del_pi 127.0.0.2",
        "vovor del_theta 127.0.0.2"},
       Roles{true, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.devices_answer);
    OpenServer(kServerHost, [&](frmServerDetails& f) {
      Click(*f.chkPrinterServer);
      Click(*f.chkDeviceServer);
      ExpectDeleteQuestion("DeletePrinters", vbYes);
      ExpectDeleteQuestion("DeleteDevices", c.devices_answer);
      Click(*f.cmdOK);
      if (f.Visible()) {
        // Read while the dialog is still open: the printers were already answered with Yes, and
        // still none of them may be gone.
        EXPECT_EQ(Removals(), std::vector<std::string>{}) << "nothing removed before the last answer";
        ExpectSaveQuestion(vbNo);
        Click(*f.cmdCancel);
      }
    });
    // The log is not cleared between the cases, so the second list is exact only because the first
    // case removed nothing.
    EXPECT_EQ(Removals(), c.removals);
    EXPECT_EQ(ServerSeeds::StoredRoles(kServerHost), c.stored);
  }
}

TEST_F(ServerDetailsTest, TheRemoteNetTypeDisablesTheUserServersOwnFieldsAtOnce) {
  OpenServer(kServerHost, [&](frmServerDetails& f) {
    // Reads the ten controls anew at each call; the vectors compared with it must have the same
    // length of 10.
    auto own_fields = [&] {
      return std::vector<bool>{f.edtDispatchCount->Enabled(), f.updDispatchCount->Enabled(),
                               f.chkDispatchOff->Enabled(),   f.chkSerializeSameNumber->Enabled(),
                               f.edtDebugLevel->Enabled(),    f.updDebugLevel->Enabled(),
                               f.lblDispatchCount->Enabled(), f.lblDebugLevel->Enabled(),
                               f.edtCompatibility->Enabled(), f.lblCompatibility->Enabled()};
    };
    const std::vector<bool> all(10, true), none(10, false);
    EXPECT_EQ(own_fields(), all);
    EXPECT_EQ(f.edtDispatchCount->BackColor(), vbWindowBackground);
    f.cboNetType->SetFocus();
    PressKey(*f.cboNetType, VK_DOWN);
    EXPECT_EQ(f.cboNetType->Text(), Label("rrpc"));
    EXPECT_EQ(own_fields(), none);
    // The background follows the enabled state, so a disabled field looks like part of the
    // dialog's face.
    EXPECT_EQ(f.edtDispatchCount->BackColor(), vbButtonFace);
    EXPECT_EQ(f.edtDebugLevel->BackColor(), vbButtonFace);
    PressKey(*f.cboNetType, VK_UP);
    EXPECT_EQ(f.cboNetType->Text(), Label("rpc"));
    EXPECT_EQ(own_fields(), all);
    EXPECT_EQ(f.edtDebugLevel->BackColor(), vbWindowBackground);
    // The net type is back at its first value, but the dialog still counts as changed and asks.
    ExpectSaveQuestion(vbNo);
    Click(*f.cmdCancel);
  });
}

TEST_F(ServerDetailsTest, AFieldOutOfItsRangeIsRefusedOnItsOwnPage) {
  struct Case {
    // Pointers to members let the table be written before a dialog is open; they are applied to
    // the form inside the script.
    TextBox* frmServerDetails::*field;
    zt::ui::Label* frmServerDetails::*caption;
    const char* typed;
    int page;
    // The range refused; none: the field is empty.
    const char* low;
    const char* high;
  };
  // The numbers lie just outside the limits: 0 and 10001 for 1 to 10000, and 11 for 0 to 10. The
  // comment has no range and is refused when empty.
  const Case cases[] = {
      {&frmServerDetails::edtDispatchCount, &frmServerDetails::lblDispatchCount, "0", kServerPageDispatch, "1", "10000"},
      {&frmServerDetails::edtDispatchCount, &frmServerDetails::lblDispatchCount, "10001", kServerPageDispatch, "1",
       "10000"},
      {&frmServerDetails::edtDebugLevel, &frmServerDetails::lblDebugLevel, "11", kServerPageDebug, "0", "10"},
      {&frmServerDetails::edtComment, &frmServerDetails::lblComment, "", kServerPageGeneral, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
    OpenServer(kServerHost, [&](frmServerDetails& f) {
      TextBox& field = *(f.*c.field);
      const zt::ui::Label& caption = *(f.*c.caption);
      // Typed over the field's text on its page; then the person turns to
      // another page and presses OK.
      field.SetFocus();
      // The old text is selected and deleted first. Typing 0 into the stored 20 would otherwise
      // give a number within the range, and nothing would be refused.
      field.SelStart(0);
      field.SelLength(static_cast<int>(field.Text().size()));
      PressKey(field, VK_DELETE);
      Type(field, c.typed);
      // Tabs are clicked by a number from 1, while CurrentTab and the page constants count from 0.
      // Leaving the field's page first shows that the refusal brings the person back to it.
      ClickTab(*f.tabDetails, c.page == kServerPageGeneral ? kServerPageDebug + 1 : kServerPageGeneral + 1);
      ExpectText(c.low ? RangeText(caption, c.low, c.high) : EmptyFieldText(caption), vbExclamation);
      Click(*f.cmdOK);
      EXPECT_TRUE(f.Visible());
      EXPECT_EQ(f.tabDetails->CurrentTab(), c.page);
      EXPECT_TRUE(field.HasFocus());
      ExpectSaveQuestion(vbNo);
      Click(*f.cmdCancel);
    });
  }
  // After all the refused saves the stored values are still those of SetUp.
  EXPECT_EQ(ServerSeeds::StoredUserServer(kServerHost).comment, std::string("second floor"));
  EXPECT_EQ(ServerSeeds::Value(kServerHost, "DISPATCH"), "20");
}

TEST_F(ServerDetailsTest, TheOnlineFieldShowsForALocalServerOnly) {
  ServerSeeds::SeedRoles(zttest::kOfflineHost, Roles{true, false, false}, "cellar");
  ServerSeeds::SeedRoles("127.0.0.8", Roles{true, false, false}, "branch", "rrpc");
  struct Case {
    const char* host;
    bool shown;
    std::string online;
    bool dispatch;
  };
  // The dispatch fields need a user server that is both local and online. The offline one still
  // shows the online field, with No; the one of net type rrpc does not show it at all.
  const Case cases[] = {
      {kServerHost, true, Label("Yes"), true},
      {zttest::kOfflineHost, true, Label("No"), false},
      {"127.0.0.8", false, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    OpenServer(c.host, [&](frmServerDetails& f) {
      EXPECT_EQ(f.edtOnline->Visible(), c.shown);
      EXPECT_EQ(f.lblOnline->Visible(), c.shown);
      if (c.shown) {
        EXPECT_EQ(f.edtOnline->Text(), c.online);
      }
      EXPECT_EQ(f.edtDispatchCount->Enabled(), c.dispatch);
      // The compatibility text is filled in exactly where the dispatch fields are enabled.
      EXPECT_EQ(f.edtCompatibility->Text().empty(), !c.dispatch);
      PressKey(f, VK_ESCAPE);
      EXPECT_TRUE(f.Visible()) << "Esc does nothing in the loaded state";
      // Nothing was changed, so OK closes the dialog with no question to expect.
      Click(*f.cmdOK);
    });
  }
}

TEST_F(ServerDetailsTest, AServerGivenTheUserRoleWritesTheClearedDispatchValues) {
  // SetUp gave this host the user and printer roles; they are dropped so that it starts as a
  // device server only.
  ServerPartSeeds::DropServer(kServerHost);
  ServerSeeds::SeedRoles(kServerHost, Roles{false, true, false});
  // Seeded with 7 and 5, so the 1 found for both at the end can only have been written by the
  // save.
  ServerSeeds::SetValue(kServerHost, "DISPATCH", "7");
  ServerSeeds::SetValue(kServerHost, "DEBUGLEVEL", "5");
  const std::string reply = OpenServer(kServerHost, [&](frmServerDetails& f) {
    EXPECT_FALSE(f.edtComment->Enabled());
    Click(*f.chkUserServer);
    EXPECT_TRUE(f.edtComment->Enabled());
    EXPECT_TRUE(f.cboNetType->Enabled());
    EXPECT_FALSE(f.edtDispatchCount->Enabled()) << "until the server is saved and opened again";
    // A user server's comment may not be empty, so the save needs one as soon as the role is set.
    Type(*f.edtComment, "new role");
    Click(*f.cmdOK);
  });
  EXPECT_EQ(reply, "-1");
  EXPECT_EQ(ServerSeeds::StoredRoles(kServerHost), (Roles{true, true, false}));
  EXPECT_EQ(ServerSeeds::StoredUserServer(kServerHost).comment, std::string("new role"));
  // The dispatch and debug fields were disabled throughout, yet the save writes their values over
  // the stored ones.
  EXPECT_EQ(ServerSeeds::Value(kServerHost, "DISPATCH"), "1");
  EXPECT_EQ(ServerSeeds::Value(kServerHost, "DEBUGLEVEL"), "1");
}

TEST_F(ServerDetailsTest, ANewServerShowsTheDefaultsOfANewObjectAndIsAdded) {
  const std::string reply = Open({{"New", ""}}, [&](frmServerDetails& f) {
    Type(*f.edtHostName, "127.0.0.3");
    // Return takes the typed host name over and brings the dialog into the state for a new server,
    // in which the checks below are made.
    PressKey(*f.edtHostName, VK_RETURN);
    EXPECT_EQ(f.mEditState, EditStateNew);
    EXPECT_EQ(f.cboNetType->Text(), Label("rpc"));
    EXPECT_FALSE(f.edtOnline->Visible());
    EXPECT_FALSE(f.edtDispatchCount->Enabled());
    // A server needs at least one role to be saved; with the printer role alone no comment is
    // asked for.
    Click(*f.chkPrinterServer);
    Click(*f.cmdOK);
  });
  EXPECT_EQ(reply, "-1");
  EXPECT_EQ(ServerSeeds::StoredRoles("127.0.0.3"), (Roles{false, false, true}));
}

TEST_F(ServerDetailsTest, EveryShowingStartsOnTheFirstPage) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // Both rounds show the same form object. The first leaves it on the debug page, so the second
    // fails unless each showing goes back to the first page.
    OpenServer(kServerHost, [&](frmServerDetails& f) {
      EXPECT_EQ(f.tabDetails->CurrentTab(), kServerPageGeneral);
      EXPECT_EQ(f.tabDetails->Item(kServerPageDispatch + 1).Caption(), Label("Dispatch Properties"));
      ClickTab(*f.tabDetails, kServerPageDebug + 1);
      Click(*f.cmdOK);
    });
  }
}

}  // namespace
}  // namespace zt::admin::gui::testing
