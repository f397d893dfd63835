// The user details as a person uses them: every field read and written
// back to the server, the remote user, the PIN that is never shown and
// never lost, the scanner and printer choices, the substitute and the
// password change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "admin/gui/shell/display_texts.h"
#include "admin/gui/shell/errors.h"
#include "admin/gui/shell/frm_change_password.h"
#include "admin/gui/users/frm_user_selection.h"
#include "platform/ui/forms/dump.h"
#include "tests/admin/gui/list_clicks.h"
#include "tests/admin/gui/users/user_details_fixture.h"

namespace zt::admin::gui::testing {
namespace {

using zt::ui::vbExclamation;
using zt::ui::vbInformation;
using zt::ui::vbNo;
using zt::ui::vbYes;
using zt::ui::testing::Click;
using zt::ui::testing::PressKey;
using zt::ui::testing::Type;

// Twelve low bits, matching the twelve notification boxes: three events each for mail, print,
// light and voice.
constexpr int kEveryNotification = 0xFFF;

// A user's data is spread over the record on its own host, the record on the master and a set of
// named values. Local reads the first, always from the local test host, while Master also takes a
// host because the remote user lives under another one.
ts_a_user_rec Local(const std::string& name = "anna") { return UserRecordSeeds::LocalRecord(zttest::kHost, name); }
ts_o_user_rec Master(const std::string& name = "anna", const std::string& host = zttest::kHost) {
  return UserRecordSeeds::MasterRecord(host, name);
}
// The value's name comes first here and the user second, the reverse of UserValue, so that anna
// can be the default.
std::string StoredValue(const std::string& name, const std::string& user = "anna") {
  return UserRecordSeeds::UserValue(zttest::kHost, user, name);
}

TEST_F(UserDetailsTest, ShowsTheStoredUserOnTheFirstTabWithThePinMaskedAndEmpty) {
  server().WithHost(zttest::kHost, [](zttest::HostState& h) {
    // The result of find is used unchecked, so anna must already be in the host's users when this
    // runs.
    ts_a_user_rec& r = h.users.find("anna")->second.record;
    zttest::SetText(r.Scanner, "scan1");
    zttest::SetText(r.Printer, "lp1");
    r.Resolution = 5;  // halftone, as the user program codes it
    // Background[0] is the default paper and Background[i] is paper i. The 7 therefore shows up in
    // edtDefault and the 9 in edtPaper(9).
    r.Background[0] = 7;
    r.Background[9] = 9;
  });
  // From this version on, configuration names may have 30 characters, which is the MaxLength
  // expected of edtName below.
  SetCompatHigh(zttest::kHost, 13);
  EXPECT_EQ(OpenUser("anna",
                     [&](frmUserDetails& f) {
                       EXPECT_EQ(f.mEditState, EditStateLoaded);
                       EXPECT_EQ(f.tabDetails->CurrentTab(), kUserTabGeneral);
                       EXPECT_EQ(f.Caption(), kUserCaption);
                       // The tab constants count from 0 and Item counts from 1, hence the + 1. The
                       // blank at the end of "Extras " is part of the caption.
                       EXPECT_EQ(f.tabDetails->Item(kUserTabExtras + 1).Caption(), "Extras ");
                       EXPECT_EQ(f.tabDetails->Item(kUserTabSend + 1).Caption(), "Send Properties");
                       EXPECT_EQ(f.edtUserName->Text(), "anna");
                       EXPECT_EQ(f.edtComment->Text(), "Anna Berg");
                       EXPECT_EQ(f.edtBarCode->Text(), "B-17");
                       EXPECT_EQ(f.edtAdminPriority->Text(), "100");
                       EXPECT_EQ(f.edtPriority->Text(), "50");
                       EXPECT_EQ(f.edtTSI->Text(), "+49 30 1");
                       EXPECT_EQ(f.edtCPI->Text(), "301");
                       EXPECT_EQ(f.edtHeadlines->Text(), "Anna");
                       // A PIN is stored for anna, yet the field opens empty rather than filled
                       // with masked characters. An empty field therefore can't be read as "no
                       // PIN"; a save that leaves it alone has to keep the stored one.
                       EXPECT_EQ(f.edtPinCode->Text(), "");
                       EXPECT_EQ(f.edtPinCode->PasswordChar(), "*");
                       EXPECT_EQ(f.cboScanner->Text(), "Front scanner (scan1)");
                       // The stored code 5 has to select the halftone button. Storing goes through
                       // the same translation in reverse, as the round trip test checks.
                       EXPECT_TRUE(f.optResolutionHalftone->Value());
                       EXPECT_EQ(f.cboPrinter->Text(), "Office printer (lp1)");
                       EXPECT_EQ(f.edtSubstitute->Text(), Label("(None)"));
                       EXPECT_EQ(f.edtDefault->Text(), "7");
                       EXPECT_EQ(f.edtPaper(9).Text(), "9");
                       EXPECT_EQ(f.edtName->MaxLength(), 30);
                       EXPECT_EQ(f.ListView1->ColumnCount(), 2);
                       EXPECT_EQ(f.ListView1->Column(1).Text(), Label("Name"));
                       EXPECT_EQ(f.ListView1->Column(2).Text(), Label("Value"));
                       EXPECT_EQ(f.ListView1->Count(), 0) << "read only on a visit of its tab";
                       // The buddies follow the arrows within the checks' ranges.
                       EXPECT_EQ(f.updPriority->Max(), 100);
                       EXPECT_EQ(f.updAdminPriority->Max(), 32000);
                       // No question about saving is expected: filling the fields on opening must
                       // not count as an edit.
                       Click(*f.cmdCancel);
                     }),
            " 0");
}

TEST_F(UserDetailsTest, TheScannerListOffersScanningDevicesAndThePrinterListEveryPrinterOfEveryServer) {
  OpenUser("anna", [&](frmUserDetails& f) {
    std::vector<std::string> scanners, printers;
    for (int i = 0; i < f.cboScanner->ListCount(); ++i) scanners.push_back(f.cboScanner->List(i));
    for (int i = 0; i < f.cboPrinter->ListCount(); ++i) printers.push_back(f.cboPrinter->List(i));
    // The whole lists are compared, so the order counts, as do the none entry at the top and the
    // absence of any device that can't scan.
    EXPECT_EQ(scanners,
              (std::vector<std::string>{Label("(None)"), "Front scanner (scan1)", "Branch scanner (scan2)"}));
    EXPECT_EQ(printers,
              (std::vector<std::string>{Label("(None)"), "Office printer (lp1)", "Branch printer (lp2)"}));
    // Nothing can be typed into them.
    Type(*f.cboScanner, "x");
    EXPECT_EQ(f.cboScanner->Text(), Label("(None)"));
    // The ignored key must not mark the user as modified either, otherwise Cancel would ask about
    // saving.
    EXPECT_EQ(f.mEditState, EditStateLoaded);
    Click(*f.cmdCancel);
  });
}

// Fills the fields tab by tab, saves once and then reads the server's own data, not a second
// dialog. An error that reading and writing had in common would cancel out in a reopened dialog,
// but it shows up here.
TEST_F(UserDetailsTest, EveryFieldRoundTripsToTheServersRecords) {
  EXPECT_EQ(OpenUser("anna",
                     [&](frmUserDetails& f) {
                       Retype(*f.edtComment, "Anna B.");
                       Retype(*f.edtBarCode, "B-18");
                       Retype(*f.edtAdminPriority, "200");
                       ShowTab(f, kUserTabSend);
                       Retype(*f.edtPriority, "75");
                       Retype(*f.edtTSI, "+49 30 2");
                       // Typed without clearing first, because the PIN field opens empty even
                       // though a PIN is stored.
                       Type(*f.edtPinCode, "9999");
                       Retype(*f.edtCPI, "302");
                       Retype(*f.edtHeadlines, "  Anna head  ");
                       ShowTab(f, kUserTabScan);
                       // The scanner has to be chosen before the resolution, since the resolution
                       // frame is disabled while no scanner is selected.
                       Choose(*f.cboScanner, "Front scanner (scan1)");
                       Click(*f.optResolutionHalftone);
                       ShowTab(f, kUserTabActions);
                       // The boxes start out cleared, so one click sets each of them. They come
                       // before the mail address, printer and phone number, which can't be filled
                       // in until one of their boxes is set.
                       for (zt::ui::CheckBox* box :
                            {f.chkMailIfNewReceived, f.chkMailIfSendFailed, f.chkMailIfSendSucceded,
                             f.chkPrintIfNewReceived, f.chkPrintIfSendFailed, f.chkPrintIfSendSucceded,
                             f.chkLightIfNewReceived, f.chkLightIfSendFailed, f.chkLightIfSendSucceded,
                             f.chkVoiceIfNewReceived, f.chkVoiceIfSendFailed, f.chkVoiceIfSendSucceded})
                         Click(*box);
                       Type(*f.edtMailAddress, "anna@example.org");
                       Choose(*f.cboPrinter, "Office printer (lp1)");
                       Type(*f.edtPhoneSignalNr, "77");
                       ShowTab(f, kUserTabBackground);
                       Retype(*f.edtDefault, "5");
                       // Every paper gets a number of its own, 11 for paper 1 and 17 for paper 7,
                       // so a value that lands in a neighbouring paper is noticed.
                       for (int i = 1; i <= kPaperFields; ++i) Retype(f.edtPaper(i), std::to_string(10 + i));
                       EXPECT_EQ(f.mEditState, EditStateModified);
                       Click(*f.cmdOK);
                     }),
            "-1");
  // Master and Local return copies, so they are fetched only now, after the dialog has closed and
  // the save is complete.
  const ts_o_user_rec master = Master();
  EXPECT_EQ(zttest::Text(master.Comment), "Anna B.");
  // The server holds the bar code in a stored form, so the expected text is passed through
  // StoredBarcode rather than compared as typed.
  EXPECT_EQ(zttest::Text(master.Barcode), UserRecordSeeds::StoredBarcode("B-18"));
  EXPECT_EQ(master.AdminPriority, 200);
  const ts_a_user_rec local = Local();
  EXPECT_EQ(local.Priority, 75);
  EXPECT_EQ(zttest::Text(local.Scanner), "scan1");
  EXPECT_EQ(local.Resolution, 5) << "Resolution 2, halftone, as the user program codes it";
  // The mask limits the comparison to the twelve notification bits; other bits in NotifyFlags
  // don't affect the result.
  EXPECT_EQ(local.NotifyFlags & kEveryNotification, kEveryNotification);
  EXPECT_EQ(zttest::Text(local.MailAddress), "anna@example.org");
  EXPECT_EQ(zttest::Text(local.Printer), "lp1");
  EXPECT_EQ(zttest::Text(local.PhoneSignalNumber), "77");
  EXPECT_EQ(local.Background[0], 5);
  for (int i = 1; i <= kPaperFields; ++i) EXPECT_EQ(local.Background[i], 10 + i) << "paper " << i;
  EXPECT_EQ(StoredValue("TSI"), "+49 30 2");
  EXPECT_EQ(StoredValue("CPI"), "302");
  EXPECT_EQ(StoredValue("HEADLINE"), "  Anna head") << "leading blanks kept, trailing cut";
  EXPECT_EQ(StoredValue("PINCODE"), "9999");
}

// What a save leaves of a value the dialog cannot show or the administrator
// left alone.
struct KeptCase {
  const char* name;
  // The order is fixed: seed changes the server before the dialog opens, edit works in the open
  // dialog, and check reads the server once OK has closed it.
  std::function<void()> seed;
  std::function<void(frmUserDetails&)> edit;
  std::function<void()> check;
};

TEST_F(UserDetailsTest, ASaveKeepsOrClearsWhatTheFieldsDoNotShow) {
  const KeptCase cases[] = {
      {"the PIN when the field was left alone", [] {},
       [](frmUserDetails& f) { Type(*f.edtComment, "!"); }, [] { EXPECT_EQ(StoredValue("PINCODE"), "4711"); }},
      {"keep copy while its box is disabled",
       [] { server().WithHost(zttest::kHost, [](zttest::HostState& h) { h.admin.master.users[{zttest::kHost, "anna"}].KeepCopy = 1; }); },
       [](frmUserDetails& f) {
         // No substitute is stored, which disables the box, but the seeded 1 still shows as
         // checked. The save must write it back from the disabled box.
         EXPECT_FALSE(f.chkKeepCopy->Enabled());
         EXPECT_EQ(f.chkKeepCopy->Value(), zt::ui::vbChecked);
         Type(*f.edtComment, "!");
       },
       [] { EXPECT_TRUE(Master().KeepCopy); }},
      {"no print box clears the printer",
       [] { server().WithHost(zttest::kHost, [](zttest::HostState& h) { zttest::SetText(h.users.find("anna")->second.record.Printer, "lp1"); }); },
       [](frmUserDetails& f) {
         // The stored printer is shown although no print box is set. The save goes by the boxes
         // and clears it, so what the dialog shows is not always what it keeps.
         EXPECT_EQ(f.cboPrinter->Text(), "Office printer (lp1)");
         Type(*f.edtComment, "!");
       },
       [] { EXPECT_EQ(zttest::Text(Local().Printer), ""); }},
      {"the none scanner on a device server clears the scanner",
       [] { server().WithHost(zttest::kHost, [](zttest::HostState& h) { zttest::SetText(h.users.find("anna")->second.record.Scanner, "scan1"); }); },
       [](frmUserDetails& f) {
         ShowTab(f, kUserTabScan);
         // The seeded scanner enables the resolution on opening. Choosing the none entry must both
         // disable it and, on this device server, remove the stored name.
         EXPECT_TRUE(f.fraResolution->Enabled());
         Choose(*f.cboScanner, Label("(None)"));
         EXPECT_FALSE(f.fraResolution->Enabled());
       },
       [] { EXPECT_EQ(zttest::Text(Local().Scanner), ""); }},
      {"the stored scanner on a server that is no device server",
       [] {
         server().WithHost(zttest::kHost, [](zttest::HostState& h) {
           zttest::SetText(h.users.find("anna")->second.record.Scanner, "scan1");
           h.admin.master.device_servers.erase(zttest::kHost);
         });
       },
       [](frmUserDetails& f) {
         // The disabled list still shows the stored scanner, and the save has to leave that name
         // alone. On a device server the none entry clears it instead, as in the case before.
         EXPECT_FALSE(f.cboScanner->Enabled());
         EXPECT_EQ(f.cboScanner->Text(), "Front scanner (scan1)");
         EXPECT_TRUE(f.fraResolution->Enabled()) << "its rule looks at the scanner's text only";
         Type(*f.edtComment, "!");
       },
       [] { EXPECT_EQ(zttest::Text(Local().Scanner), "scan1"); }},
  };
  for (const KeptCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from fresh data, so a printer or device server removed by one doesn't carry
    // over to the next. The case's own seed goes last because it changes the installation and the
    // anna set up just before.
    SeedInstallation();
    SeedAnna();
    c.seed();
    EXPECT_EQ(OpenUser("anna",
                       [&](frmUserDetails& f) {
                         c.edit(f);
                         Click(*f.cmdOK);
                       }),
              "-1");
    c.check();
  }
}

TEST_F(UserDetailsTest, ARemoteUserShowsAndWritesOnlyCommentAndBarCode) {
  SeedRemoteUser();
  EXPECT_EQ(OpenUser(
                "rita",
                [&](frmUserDetails& f) {
                  EXPECT_EQ(f.mEditState, EditStateLoaded);
                  EXPECT_EQ(f.edtComment->Text(), "Rita remote");
                  EXPECT_TRUE(f.edtComment->Enabled());
                  EXPECT_TRUE(f.edtBarCode->Enabled());
                  // The list is spelled out as Control pointers because its members are of
                  // different control types. It takes controls from every area that a remote user
                  // can't change, and the name in the message tells which one failed.
                  for (zt::ui::Control* off : std::initializer_list<zt::ui::Control*>{
                           f.edtAdminPriority, f.updPriority, f.edtPinCode, f.cboScanner, f.fraResolution,
                           f.cmdSubstitute, f.fraMail, f.cboPrinter, f.edtDefault, &f.edtPaper(3), f.ListView1,
                           f.edtName, f.edtValue, f.cmdSet, f.cmdDelete, f.cmdChangePassword})
                    EXPECT_FALSE(off->Enabled()) << off->Name();
                  EXPECT_TRUE(f.cmdExport->Enabled());
                  EXPECT_EQ(f.edtAdminPriority->Text(), "") << "the other fields keep their cleared contents";
                  // The value list is read when its tab is visited, so its count says something
                  // only after this switch. For a remote user it must stay empty even then.
                  ShowTab(f, kUserTabExtras);
                  EXPECT_EQ(f.ListView1->Count(), 0);
                  ShowTab(f, kUserTabGeneral);
                  Retype(*f.edtComment, "Rita far away");
                  Type(*f.edtBarCode, "R-1");
                  Click(*f.cmdOK);
                },
                kRemoteHost),
            "-1");
  // The dialog was opened on the remote host, so the record is looked up under that host and not
  // under the default one.
  EXPECT_EQ(zttest::Text(Master("rita", kRemoteHost).Comment), "Rita far away");
  EXPECT_EQ(zttest::Text(Master("rita", kRemoteHost).Barcode), UserRecordSeeds::StoredBarcode("R-1"));
}

TEST_F(UserDetailsTest, AScannerOrPrinterGoneMeanwhileStopsTheSaveAndOffersTheChoiceAgain) {
  struct Case {
    const char* message;
    int tab;
    std::function<void(frmUserDetails&)> choose;
    std::function<void()> remove;
    // Gives the combo box itself, not a copy. The lambdas below therefore state their reference
    // return type, since a deduced one would drop the reference.
    std::function<zt::ui::ComboBox&(frmUserDetails&)> combo;
  };
  const Case cases[] = {
      {"ScannerNotExist", kUserTabScan, [](frmUserDetails& f) { Choose(*f.cboScanner, "Branch scanner (scan2)"); },
       [] { server().WithHost(zttest::kHost, [](zttest::HostState& h) { h.admin.master.devices.erase("scan2"); }); },
       [](frmUserDetails& f) -> zt::ui::ComboBox& { return *f.cboScanner; }},
      {"PrinterNotExist", kUserTabActions,
       [](frmUserDetails& f) {
         Click(*f.chkPrintIfNewReceived);
         Choose(*f.cboPrinter, "Branch printer (lp2)");
       },
       [] { server().WithHost(zttest::kHost, [](zttest::HostState& h) { h.admin.master.printers.erase("lp2"); }); },
       [](frmUserDetails& f) -> zt::ui::ComboBox& { return *f.cboPrinter; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Brings back what the previous case removed. Without it the second case would run without
    // scan2.
    SeedInstallation();
    const int writes = Calls("vovor", 3);
    EXPECT_EQ(OpenUser("anna",
                       [&](frmUserDetails& f) {
                         ShowTab(f, c.tab);
                         // The device is removed after it was chosen, when the dialog already has
                         // it in its list. Only the check during the save can then notice that it
                         // is gone.
                         c.choose(f);
                         c.remove();
                         ExpectBox(c.message, vbExclamation);
                         Click(*f.cmdOK);
                         EXPECT_TRUE(f.Loaded());
                         zt::ui::ComboBox& combo = c.combo(f);
                         EXPECT_EQ(combo.Text(), Label("(None)"));
                         // The list held three entries on opening: none and two devices. After the
                         // removal, none and the remaining device are left, which shows that the
                         // list was filled again and not merely reset to its first entry.
                         EXPECT_EQ(combo.ListCount(), 2) << "the list read again";
                         // The choice was reset, but the dialog still counts as modified, so
                         // Cancel asks.
                         Boxes().ExpectBox(Label("SaveChanges"), zt::ui::vbYesNoCancel + zt::ui::vbQuestion, vbNo,
                                           {}, kUserCaption);
                         Click(*f.cmdCancel);
                       }),
              " 0");
    EXPECT_EQ(Calls("vovor", 3), writes) << "nothing stored";
  }
}

TEST_F(UserDetailsTest, TheSubstituteIsChosenThroughTheUserSelection) {
  // The substitute is on another server than anna, so the test covers the host that is stored
  // along with the name.
  UserRecordSeeds::SeedUser(zttest::kSecondHost, "bert", "Bert Cole");
  const std::string bert = std::string("Bert Cole (bert@") + zttest::kSecondHost + ")";
  // The selection answered: a user, its none row, or Cancel.
  auto choose = [&](frmUserDetails& f, const std::function<void(frmUserSelection&)>& pick) {
    // The selection runs inside the click on cmdSubstitute, so its handler is set up first.
    // Capturing pick by reference is enough because the click, and with it the handler, finishes
    // before choose returns.
    Boxes().ExpectModal("frmUserSelection", [&](zt::ui::Form& form) {
      zt::ui::AdvanceClock(1);
      pick(dynamic_cast<frmUserSelection&>(form));
    });
    Click(*f.cmdSubstitute);
  };
  EXPECT_EQ(OpenUser("anna",
                     [&](frmUserDetails& f) {
                       ShowTab(f, kUserTabSubstitute);
                       EXPECT_FALSE(f.chkKeepCopy->Enabled());
                       choose(f, [&](frmUserSelection& s) {
                         Choose(*s.cboServer, ServerDisplayText("Branch", zttest::kSecondHost));
                         ClickListRow(*s.lvUsers, "bert");
                         Click(*s.cmdOK);
                       });
                       EXPECT_EQ(f.edtSubstitute->Text(), bert);
                       EXPECT_EQ(f.mEditState, EditStateModified);
                       EXPECT_TRUE(f.chkKeepCopy->Enabled());
                       // Possible only now: the box became enabled when the substitute was chosen.
                       Click(*f.chkKeepCopy);
                       // Cancel keeps it as it was.
                       choose(f, [](frmUserSelection& s) { Click(*s.cmdCancel); });
                       EXPECT_EQ(f.edtSubstitute->Text(), bert);
                       Click(*f.cmdOK);
                     }),
            "-1");
  // What the dialog shows as one text, "Bert Cole (bert@...)", is stored as two fields, the user's
  // name and the host.
  EXPECT_EQ(zttest::Text(Master().Substitute), "bert");
  EXPECT_EQ(zttest::Text(Master().SubstituteHost), zttest::kSecondHost);
  EXPECT_TRUE(Master().KeepCopy);
  // The none row removes it.
  EXPECT_EQ(OpenUser("anna",
                     [&](frmUserDetails& f) {
                       EXPECT_EQ(f.edtSubstitute->Text(), bert);
                       ShowTab(f, kUserTabSubstitute);
                       choose(f, [](frmUserSelection& s) {
                         ClickListRow(*s.lvUsers, "(None)");
                         Click(*s.cmdOK);
                       });
                       EXPECT_EQ(f.edtSubstitute->Text(), Label("(None)"));
                       Click(*f.cmdOK);
                     }),
            "-1");
  EXPECT_EQ(zttest::Text(Master().Substitute), "");
}

TEST_F(UserDetailsTest, APasswordChangeTakesEffectAtOnceAndSurvivesCancel) {
  auto change_to = [&](const std::string& password) {
    // The handler runs after change_to has returned, during the later click on cmdChangePassword.
    // It therefore holds its own copy of the password.
    Boxes().ExpectModal("frmChangePassword", [password](zt::ui::Form& form) {
      auto& dialog = dynamic_cast<frmChangePassword&>(form);
      Type(*dialog.edtEnterNewPassword, password);
      Type(*dialog.edtConfirmNewPassword, password);
      Click(*dialog.cmdOK);
    });
  };
  EXPECT_EQ(OpenUser("anna",
                     [&](frmUserDetails& f) {
                       change_to("newsecret");
                       ExpectBox("NewPasswordSet", vbInformation);
                       Click(*f.cmdChangePassword);
                       // The password goes to the server at once and not with the save, so the
                       // user is still unmodified. Cancel then asks nothing, replies " 0" and
                       // leaves the new password in place.
                       EXPECT_EQ(f.mEditState, EditStateLoaded) << "no change of the user";
                       EXPECT_FALSE(f.mRefresh);
                       Click(*f.cmdCancel);
                     }),
            " 0");
  EXPECT_EQ(server().ReadHost<std::string>(zttest::kHost,
                                           [](zttest::HostState& h) { return h.users.find("anna")->second.password; }),
            "newsecret");
  // A new user the server does not have yet cannot take one: refused, and
  // no success message.
  Open(NewUserRequest(), [&](frmUserDetails& f) {
    Type(*f.edtUserName, "neo");
    // Return makes the dialog look up the typed name. The server has no "neo", so the dialog goes
    // on to a new user.
    PressKey(*f.edtUserName, zt::ui::VK_RETURN);
    ASSERT_EQ(f.mEditState, EditStateNew);
    EXPECT_TRUE(f.cmdChangePassword->Enabled());
    change_to("other");
    // The refusal is the only box announced after the password dialog. The empty queue checked
    // below shows that both appeared.
    Boxes().ExpectBox(AppendErrorCode("You must use the Users.Add method\r\nbefore you can use this property",
                                      static_cast<long>(E_ACCESSDENIED)),
                      zt::ui::vbOKOnly + zt::ui::vbCritical, zt::ui::vbOK, {}, "User");
    Click(*f.cmdChangePassword);
    EXPECT_EQ(Boxes().Pending(), 0u);
    Boxes().ExpectBox(Label("SaveChanges"), zt::ui::vbYesNoCancel + zt::ui::vbQuestion, vbNo, {}, kUserCaption);
    Click(*f.cmdCancel);
  });
  // Neither the refused password nor the cancelled dialog may have created the user on the master.
  EXPECT_FALSE(UserRecordSeeds::OnMaster(zttest::kHost, "neo"));
}

TEST_F(UserDetailsTest, OpeningForAnUnknownHostOrWithoutOneClosesTheDialog) {
  // The host is passed as "Server", a name other than the "HostName" the requests otherwise use,
  // so the dialog finds none. It closes without a message, and the lambda for an open dialog must
  // not run.
  EXPECT_EQ(Open({{"UserName", "anna"}, {"Server", zttest::kHost}}, [](frmUserDetails&) {
              ADD_FAILURE() << "the dialog stayed open";
            }),
            " 0");
  // Here a host is given but not known to the installation, and this time a message is expected
  // before the dialog closes with " 0".
  EXPECT_EQ(Open(
                UserRequest("anna", "127.0.0.77"), [](frmUserDetails&) { ADD_FAILURE() << "the dialog stayed open"; },
                [&] { ExpectBox("ServerNotExist", vbExclamation); }),
            " 0");
}

TEST_F(UserDetailsTest, EveryOpeningShowsTheFirstTab) {
  // Two rounds are needed: the first leaves the dialog on the background tab, and the second shows
  // that this choice isn't remembered.
  for (int round = 0; round < 2; ++round) {
    OpenUser("anna", [&](frmUserDetails& f) {
      EXPECT_EQ(f.tabDetails->CurrentTab(), kUserTabGeneral);
      ShowTab(f, kUserTabBackground);
      Click(*f.cmdCancel);
    });
  }
}

TEST_F(UserDetailsTest, ConfigurationNamesTakeTenCharactersBeforeVersionThirteen) {
  for (const auto& [version, chars] : {std::pair{12, 10}, std::pair{13, 30}}) {
    SCOPED_TRACE(version);
    SetCompatHigh(zttest::kHost, version);
    // The name chars comes from a structured binding, which C++17 lambdas can't capture directly;
    // the initializer makes an ordinary copy.
    OpenUser("anna", [&, chars = chars](frmUserDetails& f) {
      EXPECT_EQ(f.edtName->MaxLength(), chars);
      ShowTab(f, kUserTabExtras);
      // Forty characters exceed both limits, so the field must cut the text to 10 or 30. The name
      // typed here doesn't modify the user, which is why Cancel asks nothing.
      Type(*f.edtName, std::string(40, 'N'));
      EXPECT_EQ(f.edtName->Text(), std::string(chars, 'N'));
      Click(*f.cmdCancel);
    });
  }
}

// The object model's trace goes to a file of the suite's own.
class UserSecretsTest : public zt::admin::testing::WithTraceFile<UserDetailsTest> {};

// Uses four different secrets, so a hit tells where it came from: 8642 is the newly typed PIN,
// 4711 the stored one, pw-secret the password and 1357 a PIN typed as a configuration value.
TEST_F(UserSecretsTest, NoDumpTraceOrReplyHoldsThePinOrThePassword) {
  OpenUser("anna", [&](frmUserDetails& f) {
    ShowTab(f, kUserTabSend);
    Type(*f.edtPinCode, "8642");
    Boxes().ExpectModal("frmChangePassword", [](zt::ui::Form& form) {
      auto& dialog = dynamic_cast<frmChangePassword&>(form);
      Type(*dialog.edtEnterNewPassword, "pw-secret");
      Type(*dialog.edtConfirmNewPassword, "pw-secret");
      Click(*dialog.cmdOK);
    });
    ExpectBox("NewPasswordSet", vbInformation);
    Click(*f.cmdChangePassword);
    ShowTab(f, kUserTabExtras);
    // The value field hides its text because of the selected name, so the PINCODE row has to be
    // chosen before the value is typed.
    ClickListRow(*f.ListView1, "PINCODE");
    // A PIN typed as the PINCODE value shows as its mask too.
    Type(*f.edtValue, "1357");
    EXPECT_EQ(f.edtValue->PasswordChar(), "*");
    const std::string dump = zt::ui::DumpWindow(f);
    for (const char* secret : {"8642", "4711", "pw-secret", "1357"}) EXPECT_EQ(dump.find(secret), std::string::npos) << dump;
    // Counterpart to the searches above: the dump must contain the selected row, so an empty dump
    // can't pass as one without secrets.
    EXPECT_NE(dump.find("selected=\"PINCODE\""), std::string::npos) << dump;
    // The reply parameters are searched while the dialog is open and again after it has closed,
    // because the save may add to them.
    for (const ParameterPair& pair : gParameters) EXPECT_EQ(pair.Value.find("pw-secret"), std::string::npos);
    // A value write that fails once is traced, and retried.
    server().SetFault("alpha", 145, zttest::Fault::SystemError().Times(1));
    // The fault applies to one call only. The first write fails and shows this box, Retry sends it
    // again, and the second attempt goes through.
    Boxes().ExpectBox("The RPC call failed.\r\na_put_usrconf_new_1: RPC: Remote system error (81002733).",
                      zt::ui::vbRetryCancel + zt::ui::vbCritical, zt::ui::vbRetry);
    Click(*f.cmdOK);
  });
  // The retried save stored the PIN from the send tab. The 1357 was typed but not confirmed with
  // the set button, so it must not have replaced it.
  EXPECT_EQ(StoredValue("PINCODE"), "8642");
  for (const ParameterPair& pair : gParameters) EXPECT_EQ(pair.Value.find("8642"), std::string::npos);
  const std::string trace = TraceText();
  // Makes sure the trace really recorded the failed write before its lack of secrets counts for
  // anything.
  EXPECT_NE(trace.find("failed"), std::string::npos) << "the failure was traced";
  for (const char* secret : {"8642", "4711", "pw-secret"}) EXPECT_EQ(trace.find(secret), std::string::npos) << secret;
}

}  // namespace
}  // namespace zt::admin::gui::testing
