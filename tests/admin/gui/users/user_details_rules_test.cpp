// The user details' rules: which fields a user and its server offer, the
// fields that follow another, and each check of a save with its message and
// the tab it shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/admin/gui/users/user_details_fixture.h"

namespace zt::admin::gui::testing {
namespace {

using zt::ui::vbExclamation;
using zt::ui::testing::Click;
using zt::ui::testing::Type;

const std::string kEmptyAdminPriority = "Field 'Admin. Priority' cannot be empty.";
const std::string kEmptyComment = "Field 'Description' cannot be empty.";

// The limits are passed as text and put in unchanged: "Priority (%)", "1" and "100" give "The
// valid range for Priority (%): from 1 to 100."
std::string RangeMessage(const std::string& caption, const std::string& low, const std::string& high) {
  return "The valid range for " + caption + ": from " + low + " to " + high + ".";
}

// One save: the edit, then the message it shows ("" for none, the save
// passes) and the tab that shows afterwards.
struct CheckCase {
  const char* name;
  std::function<void(frmUserDetails&)> edit;
  std::string message;
  int tab;
  // Cases that leave out host and user run on anna at the local host; the remote cases name both.
  const char* host = zttest::kHost;
  const char* user = "anna";
};

// Every case opens the dialog afresh on the same server. The passing cases do store their value,
// so later ones start from it: after "admin priority 32000" the next dialog opens with 32000,
// which is in range and doesn't disturb the check of another field.
TEST_F(UserDetailsTest, EachCheckOfASaveShowsItsMessageAndItsTab) {
  SeedRemoteUser();
  // Builds the edit for one text. The inner lambda keeps only the pointer, which stays valid
  // because the texts are literals. Leaving for the background tab afterwards makes the tab
  // meaningful: a refused save must bring the general tab back, a passing one leaves the
  // background tab showing.
  auto admin_priority = [](const char* text) {
    return [text](frmUserDetails& f) {
      Retype(*f.edtAdminPriority, text);
      ShowTab(f, kUserTabBackground);
    };
  };
  // The same in the other direction: the field is on the send tab and the edit ends on the general
  // tab, so 101 has to switch to the send tab while 100 stays on the general one.
  auto priority = [](const char* text) {
    return [text](frmUserDetails& f) {
      ShowTab(f, kUserTabSend);
      Retype(*f.edtPriority, text);
      ShowTab(f, kUserTabGeneral);
    };
  };
  const CheckCase cases[] = {
      {"a remote user's empty comment", [](frmUserDetails& f) { Erase(*f.edtComment); }, kEmptyComment,
       kUserTabGeneral, kRemoteHost, "rita"},
      {"a remote user is checked for its comment only", [](frmUserDetails& f) { Type(*f.edtBarCode, "1"); }, "",
       kUserTabGeneral, kRemoteHost, "rita"},
      {"admin priority empty", admin_priority(""), kEmptyAdminPriority, kUserTabGeneral},
      {"admin priority 0", admin_priority("0"), RangeMessage("Admin. Priority", "1", "32000"), kUserTabGeneral},
      {"admin priority 32001", admin_priority("32001"), RangeMessage("Admin. Priority", "1", "32000"),
       kUserTabGeneral},
      {"admin priority 1", admin_priority("1"), "", kUserTabBackground},
      {"admin priority 32000", admin_priority("32000"), "", kUserTabBackground},
      {"priority 100", priority("100"), "", kUserTabGeneral},
      {"priority 101", priority("101"), RangeMessage("Priority (%)", "1", "100"), kUserTabSend},
      {"a mail box without a mail address",
       [](frmUserDetails& f) {
         ShowTab(f, kUserTabActions);
         Click(*f.chkMailIfSendFailed);
         ShowTab(f, kUserTabGeneral);
       },
       "Field 'Mail address' cannot be empty.", kUserTabActions},
      {"a print box with the none printer",
       [](frmUserDetails& f) {
         ShowTab(f, kUserTabActions);
         Click(*f.chkPrintIfSendFailed);
         ShowTab(f, kUserTabGeneral);
       },
       Label("PrinterNotChoosed"), kUserTabActions},
      {"a voice box without a phone number",
       [](frmUserDetails& f) {
         ShowTab(f, kUserTabActions);
         Click(*f.chkVoiceIfNewReceived);
         ShowTab(f, kUserTabGeneral);
       },
       "Field 'Phone Signal Nr' cannot be empty.", kUserTabActions},
      {"an empty seventh paper after six that pass",
       [](frmUserDetails& f) {
         // Only paper 7 is emptied, so the check has to get past papers 1 to 6 and name the right
         // number in its message.
         ShowTab(f, kUserTabBackground);
         Erase(f.edtPaper(7));
         ShowTab(f, kUserTabGeneral);
       },
       "Field 'Paper 7' cannot be empty.", kUserTabBackground},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The call count runs on over all cases, so each case compares the difference: 1 for a save
    // that passes, 0 for one that is refused.
    const int writes = Calls("vovor", 3);
    const std::string reply = Open(UserRequest(c.user, c.host), [&](frmUserDetails& f) {
      c.edit(f);
      // A passing save closes the dialog inside the click. The lambda returns here because the
      // remaining steps need an open dialog.
      if (c.message.empty()) {
        Click(*f.cmdOK);
        EXPECT_FALSE(f.Loaded());
        return;
      }
      // The box has to be announced before the click, since it is shown and answered while the
      // click is still running. Pending() at 0 afterwards proves that it did appear.
      ExpectText(c.message, vbExclamation);
      Click(*f.cmdOK);
      EXPECT_TRUE(f.Loaded());
      EXPECT_EQ(f.tabDetails->CurrentTab(), c.tab);
      EXPECT_EQ(Boxes().Pending(), 0u);
      // The refused edit is still in the dialog, so Cancel asks about saving. Answering No drops
      // it and closes the dialog with the reply " 0", whose leading blank belongs to the text.
      Boxes().ExpectBox(Label("SaveChanges"), zt::ui::vbYesNoCancel + zt::ui::vbQuestion, zt::ui::vbNo, {},
                        kUserCaption);
      Click(*f.cmdCancel);
    });
    EXPECT_EQ(reply, c.message.empty() ? "-1" : " 0");
    EXPECT_EQ(Calls("vovor", 3) - writes, c.message.empty() ? 1 : 0);
  }
}

TEST_F(UserDetailsTest, DependentFieldsFollowTheirBoxesAndKeepTheirTexts) {
  OpenUser("anna", [&](frmUserDetails& f) {
    ShowTab(f, kUserTabActions);
    EXPECT_FALSE(f.edtMailAddress->Enabled());
    EXPECT_FALSE(f.cboPrinter->Enabled());
    EXPECT_FALSE(f.edtPhoneSignalNr->Enabled());
    // One mail box is enough to enable the address, and clearing it again disables the field. The
    // background colour follows along, but the text typed in between stays.
    Click(*f.chkMailIfNewReceived);
    EXPECT_TRUE(f.edtMailAddress->Enabled());
    EXPECT_EQ(f.edtMailAddress->BackColor(), zt::ui::vbWindowBackground);
    Type(*f.edtMailAddress, "anna@example.org");
    Click(*f.chkMailIfNewReceived);
    EXPECT_FALSE(f.edtMailAddress->Enabled());
    EXPECT_EQ(f.edtMailAddress->BackColor(), zt::ui::vbButtonFace);
    EXPECT_EQ(f.edtMailAddress->Text(), "anna@example.org") << "greyed, but kept";
    Click(*f.chkPrintIfNewReceived);
    EXPECT_TRUE(f.cboPrinter->Enabled());
    // The phone number serves the light boxes as well as the voice boxes, so a light box alone
    // enables it.
    Click(*f.chkLightIfSendSucceded);
    EXPECT_TRUE(f.edtPhoneSignalNr->Enabled());
    ShowTab(f, kUserTabScan);
    // The scanner list depends on the server and not on a box: it is enabled here because the host
    // is a device server. The resolution frame in turn waits for a chosen scanner.
    EXPECT_TRUE(f.cboScanner->Enabled());
    EXPECT_FALSE(f.fraResolution->Enabled()) << "no scanner chosen";
    Choose(*f.cboScanner, "Front scanner (scan1)");
    EXPECT_TRUE(f.fraResolution->Enabled());
    EXPECT_TRUE(f.optResolutionFine->Enabled());
    Boxes().ExpectBox(Label("SaveChanges"), zt::ui::vbYesNoCancel + zt::ui::vbQuestion, zt::ui::vbNo, {},
                      kUserCaption);
    Click(*f.cmdCancel);
  });
  // A server that is no device server offers no scanner.
  server().WithHost(zttest::kHost, [](zttest::HostState& h) { h.admin.master.device_servers.erase(zttest::kHost); });
  OpenUser("anna", [&](frmUserDetails& f) {
    EXPECT_FALSE(f.cboScanner->Enabled());
    EXPECT_FALSE(f.fraResolution->Enabled());
    // Nothing was edited in this second dialog, so Cancel closes it without the question about
    // saving.
    Click(*f.cmdCancel);
  });
}

}  // namespace
}  // namespace zt::admin::gui::testing
