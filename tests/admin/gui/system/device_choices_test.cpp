// The server selection, alone and as the device dialog opens it for a
// device's user server, and the user selection for its scanner user, over
// the object model and the test server, driven as a person does.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "admin/gui/shell/display_texts.h"
#include "admin/gui/shell/frm_find.h"
#include "admin/gui/system/frm_server_selection.h"
#include "admin/gui/users/frm_user_selection.h"
#include "platform/ui/forms/app.h"
#include "platform/ui/messages.h"
#include "platform/ui/timers.h"
#include "tests/admin/gui/find_dialog_fixture.h"
#include "tests/admin/gui/list_clicks.h"
#include "tests/admin/gui/system/device_details_fixture.h"

namespace zt::admin::gui::testing {
namespace {

using zt::ui::testing::Click;
using zt::ui::testing::PressKey;
using zt::ui::testing::Type;

constexpr std::uint32_t kListUserServers = 21;
constexpr const char* kBranchHost = "127.0.0.3";
constexpr const char* kPrinterHost = "127.0.0.4";

// Two ways lead to a selection: ShowSelection opens the server selection alone and leaves its
// reply in gParameters for Reply, while Choose goes through a button of the device dialog, which
// takes the reply itself.
class DeviceChoicesTest : public DeviceDetailsTest {
 protected:
  // fax-a is edited here but not seeded, so the base set-up has to come first. Its comment must
  // not be empty, or the device dialog would refuse to save it.
  void SetUp() override {
    DeviceDetailsTest::SetUp();
    DeviceSeeds::SeedRoles(kDeviceHost, {true, true, false}, "devices");
    DeviceSeeds::SeedRoles(kBranchHost, {true, false, false}, "branch");
    DeviceSeeds::SeedRoles(kPrinterHost, {false, false, true}, "printers");
    DeviceSeeds::EditStored("fax-a", [](ts_a_faxl_v1& d) { zttest::SetText(d.comment, "first"); });
    // The view another test's window may have left.
    gServersViewValid = false;
    find_.Open();
  }
  // gServersView outlives a test, so both the view and its flag are cleared; otherwise the next
  // test could list servers that its own set-up never seeded.
  void TearDown() override {
    find_.Close();
    gServersView.Reset();
    gServersViewValid = false;
    DeviceDetailsTest::TearDown();
  }

  static std::vector<std::string> Hosts(const zt::ui::ListView& list) {
    std::vector<std::string> hosts;
    for (int i = 1; i <= list.Count(); ++i) hosts.push_back(list.Item(i).Text() + "|" + list.Item(i).SubItems(1));
    return hosts;
  }
  static std::string Chosen(const zt::ui::ListView& list) {
    zt::ui::ListItem* row = list.SelectedItem();
    return row && row->Selected() ? row->Text() : "";
  }
  static std::string Reply() {
    std::string reply;
    for (const ParameterPair& pair : gParameters) reply += pair.Key + "=" + pair.Value + ";";
    return reply;
  }

  // The server selection shown for a request, without a caller.
  void ShowSelection(const std::vector<ParameterPair>& request, const std::function<void(frmServerSelection&)>& script) {
    // Request and reply share gParameters, so it is filled before the form is shown and read after
    // Show returns.
    gParameters = request;
    Boxes().ExpectModal("frmServerSelection", [&](zt::ui::Form& form) {
      // The start-up run waits for a timer, so the clock moves on before the script looks at the
      // list.
      zt::ui::AdvanceClock(1);
      // The start-up run or the script may have closed the form already, which the two checks
      // allow for. A form that the script left open is unloaded, so that the modal Show can
      // return.
      if (form.Loaded()) script(dynamic_cast<frmServerSelection&>(form));
      if (form.Loaded()) form.Unload();
    });
    ServerSelection().Show(zt::ui::vbModal);
  }
  // The device dialog's button pressed; the script drives the selection.
  template <class Selection>
  void Choose(zt::ui::CommandButton& button, const char* name, const std::function<void(Selection&)>& script) {
    // The expectation comes before the click, because the modal form runs inside the click. The
    // name and Selection must mean the same form: a mismatch makes the cast throw std::bad_cast.
    Boxes().ExpectModal(name, [&](zt::ui::Form& form) {
      zt::ui::AdvanceClock(1);
      if (form.Loaded()) script(dynamic_cast<Selection&>(form));
      if (form.Loaded()) form.Unload();
    });
    Click(button);
  }

  ScopedFindDialog find_;
};

TEST_F(DeviceChoicesTest, TheSelectionListsUserServersOnlyAndEnterOnThePreselectedRowHandsItBack) {
  ShowSelection({{}, {"HostName", kBranchHost}}, [&](frmServerSelection& s) {
    const std::vector<std::string> hosts = Hosts(*s.lvServers);
    EXPECT_NE(std::find(hosts.begin(), hosts.end(), std::string(kBranchHost) + "|branch"), hosts.end());
    EXPECT_NE(std::find(hosts.begin(), hosts.end(), std::string(kDeviceHost) + "|devices"), hosts.end());
    for (const std::string& host : hosts) EXPECT_EQ(host.find(kPrinterHost), std::string::npos);
    EXPECT_EQ(s.lvServers->Column(1).Text(), Label("ServerName"));
    EXPECT_EQ(s.lvServers->Column(2).Text(), Label("ServerComment"));
    EXPECT_EQ(Chosen(*s.lvServers), kBranchHost);
    EXPECT_FALSE(s.cmdOK->Enabled()) << "the preselection leaves OK as the fill did";
    // Enter goes to the list, not to the OK button, so it hands the row back although OK is
    // disabled.
    PressKey(*s.lvServers, zt::ui::VK_RETURN);
    EXPECT_FALSE(s.Loaded());
  });
  EXPECT_EQ(Reply(), std::string("Refresh=-1;HostName=") + kBranchHost + ";");
}

TEST_F(DeviceChoicesTest, WithoutASelectedRowEnterAndADoubleClickDoNothingAndCancelHandsBackTheClickedHost) {
  // A host that is no longer a user server selects nothing.
  ShowSelection({{}, {"HostName", kPrinterHost}}, [&](frmServerSelection& s) {
    EXPECT_EQ(Chosen(*s.lvServers), "");
    PressKey(*s.lvServers, zt::ui::VK_RETURN);
    // The point lies low in the list, below the few rows, so the double click hits none of them.
    zt::ui::testing::DoubleClickAt(*s.lvServers, 600, s.lvServers->Height() - 300);
    EXPECT_TRUE(s.Loaded());
    EXPECT_FALSE(s.cmdOK->Enabled());
    ClickListRow(*s.lvServers, kBranchHost);
    EXPECT_TRUE(s.cmdOK->Enabled());
    Click(*s.cmdCancel);
  });
  // Cancel still returns the clicked host, not the requested 127.0.0.4. Refresh tells the endings
  // apart, 0 here and -1 after a choice, so a caller must look at it before taking HostName.
  EXPECT_EQ(Reply(), std::string("Refresh=0;HostName=") + kBranchHost + ";");
}

TEST_F(DeviceChoicesTest, F3AndFindSearchTheListAndEnableOKOnAHit) {
  // F3 searches with the text left in the find dialog. "branch" stands in the comment column, so
  // the hit shows that the search covers more than the hosts.
  find_->edtFindText->Text("branch");
  ShowSelection({{}, {}}, [&](frmServerSelection& s) {
    EXPECT_FALSE(s.cmdOK->Enabled());
    EXPECT_EQ(s.Loader(), nullptr) << "read whole, without a loader control";
    s.lvServers->SetFocus();
    PressKey(*s.lvServers, zt::ui::VK_F3);
    EXPECT_EQ(Chosen(*s.lvServers), kBranchHost);
    EXPECT_TRUE(s.cmdOK->Enabled());
    // Moves the selection off the branch, so that the next hit cannot be a leftover of the first.
    ClickListRow(*s.lvServers, kDeviceHost);
    Boxes().ExpectModal("frmFind", [&](zt::ui::Form& form) {
      auto& f = dynamic_cast<frmFind&>(form);
      EXPECT_EQ(f.Tag, kFindServerSelection);
      f.edtFindText->Text("");
      Type(*f.edtFindText, kBranchHost);
      PressKey(*f.edtFindText, zt::ui::VK_RETURN);
      if (f.Visible()) Click(*f.cmdCancel);
    });
    Click(*s.cmdFind);
    EXPECT_EQ(Chosen(*s.lvServers), kBranchHost);
    Click(*s.cmdOK);
  });
  EXPECT_EQ(Reply(), std::string("Refresh=-1;HostName=") + kBranchHost + ";");
}

TEST_F(DeviceChoicesTest, TheUserServerIsChosenOnTheDeviceAndTheKeptViewIsUsedUntilAServerIsSaved) {
  // The calls made so far are the baseline, so the checks below count differences: one read for
  // the first two showings, a second after the view is marked invalid.
  const int reads = Calls("vovor", kListUserServers);
  Open(DeviceRequest("fax-a"), [&](frmDeviceDetails& f) {
    Choose<frmServerSelection>(*f.cmdUserServer, "frmServerSelection", [&](frmServerSelection& s) {
      EXPECT_EQ(Chosen(*s.lvServers), kDeviceHost);
      ClickListRow(*s.lvServers, kBranchHost);
      Click(*s.cmdCancel);
    });
    EXPECT_EQ(f.edtUserServer->Text(), std::string(kDeviceHost) + " (devices)");
    EXPECT_EQ(f.mEditState, EditStateLoaded);
    EXPECT_TRUE(gParameters.empty());

    Choose<frmServerSelection>(*f.cmdUserServer, "frmServerSelection", [&](frmServerSelection& s) {
      ClickListRow(*s.lvServers, kBranchHost);
      PressKey(*s.lvServers, zt::ui::VK_RETURN);
    });
    EXPECT_EQ(f.edtUserServer->Text(), std::string(kBranchHost) + " (branch)");
    EXPECT_EQ(f.mEditState, EditStateModified);
    EXPECT_TRUE(gParameters.empty());
    EXPECT_EQ(Calls("vovor", kListUserServers), reads + 1) << "the second showing used the kept view";

    // As the main window does once a server was saved.
    gServersViewValid = false;
    Choose<frmServerSelection>(*f.cmdUserServer, "frmServerSelection", [&](frmServerSelection& s) {
      // The preselection follows the choice shown in the dialog, although nothing has been stored
      // yet.
      EXPECT_EQ(Chosen(*s.lvServers), kBranchHost);
      Click(*s.cmdCancel);
    });
    EXPECT_EQ(Calls("vovor", kListUserServers), reads + 2);
    ExpectRestartQuestion("cmdSave");
    Click(*f.cmdOK);
  });
  EXPECT_EQ(Boxes().Pending(), 0u);
  EXPECT_EQ(zttest::Text(StoredRecord("fax-a").alpha_id), kBranchHost);
}

TEST_F(DeviceChoicesTest, TheScannerUserIsClearedByTheNoneRowAndAChosenUserEnablesTheReservationAtOnce) {
  DeviceSeeds::SeedScannerUser("fax-a");
  DeviceSeeds::SeedHostUser("scan2", "second scanner");
  Open(DeviceRequest("fax-a"), [&](frmDeviceDetails& f) {
    zt::ui::testing::ClickTab(*f.tabDetails, 7);
    EXPECT_TRUE(f.edtReservationTimeout->Enabled());
    Choose<frmUserSelection>(*f.cmdScannerUser, "frmUserSelection", [&](frmUserSelection& s) {
      ClickListRow(*s.lvUsers, "(None)");
      Click(*s.cmdOK);
    });
    EXPECT_EQ(f.edtScannerUser->Text(), Label("(None)"));
    EXPECT_FALSE(f.edtReservationTimeout->Enabled());
    EXPECT_EQ(f.mEditState, EditStateModified);
    EXPECT_TRUE(gParameters.empty());

    Choose<frmUserSelection>(*f.cmdScannerUser, "frmUserSelection", [&](frmUserSelection& s) {
      // Picks the device's own server, where scan2 is seeded, since the selection may open on
      // another one.
      for (int i = 0; i < s.cboServer->ListCount(); ++i)
        if (s.cboServer->List(i).find(kDeviceHost) != std::string::npos) s.cboServer->ListIndex(i);
      ClickListRow(*s.lvUsers, "scan2");
      Click(*s.cmdOK);
    });
    EXPECT_EQ(f.edtScannerUser->Text(), "second scanner (scan2@" + std::string(kDeviceHost) + ")");
    EXPECT_TRUE(f.edtReservationTimeout->Enabled());
    // Cancel changes nothing.
    Choose<frmUserSelection>(*f.cmdScannerUser, "frmUserSelection", [&](frmUserSelection& s) {
      ClickListRow(*s.lvUsers, "(None)");
      Click(*s.cmdCancel);
    });
    EXPECT_TRUE(f.edtReservationTimeout->Enabled());
    Retype(f, 6, *f.edtReservationTimeout, "30");
    ExpectRestartQuestion("cmdSave");
    Click(*f.cmdOK);
  });
  EXPECT_EQ(Boxes().Pending(), 0u);
  EXPECT_EQ(zttest::Text(StoredRecord("fax-a").scanner_user_name), "scan2");
}

TEST_F(DeviceChoicesTest, OnASecondaryLineTheScannerUserOfThatLineAloneChanges) {
  DeviceSeeds::SeedDevice("box-a", "box-a", 1, "box4");
  DeviceSeeds::SeedDevice("box-a-3", "box-a", 3, "box4");
  for (const char* name : {"box-a", "box-a-3"})
    DeviceSeeds::EditStored(name, [](ts_a_faxl_v1& d) {
      zttest::SetText(d.comment, "seeded");
      d.scanner_timeout = 30;
    });
  DeviceSeeds::SeedScannerUser("box-a");
  DeviceSeeds::SeedHostUser("scan2", "second scanner");
  Open(DeviceRequest("box-a"), [&](frmDeviceDetails& f) {
    f.cboLine->SetFocus();
    f.cboLine->Text("3");
    ASSERT_EQ(f.mLineNumber, 3);
    Choose<frmUserSelection>(*f.cmdScannerUser, "frmUserSelection", [&](frmUserSelection& s) {
      for (int i = 0; i < s.cboServer->ListCount(); ++i)
        if (s.cboServer->List(i).find(kDeviceHost) != std::string::npos) s.cboServer->ListIndex(i);
      ClickListRow(*s.lvUsers, "scan2");
      Click(*s.cmdOK);
    });
    Boxes().ExpectBox(Label("SelectedLineSaved"), zt::ui::vbInformation, zt::ui::vbOK);
    Click(*f.cmdOK);
    f.cboLine->Text("1");
    ASSERT_EQ(f.mLineNumber, 1);
    // The user name must start right after the bracket: in "x (scan@host)" the bracket is at 2 and
    // the name at 3. The newly chosen scan2 would fail, as its 2 stands before the @.
    EXPECT_EQ(f.edtScannerUser->Text().find("scan@"), f.edtScannerUser->Text().find('(') + 1);
    ExpectRestartQuestion("cmdSave");
    Click(*f.cmdOK);
  });
  EXPECT_EQ(Boxes().Pending(), 0u);
  EXPECT_EQ(zttest::Text(StoredRecord("box-a").scanner_user_name), "scan");
  EXPECT_EQ(zttest::Text(StoredRecord("box-a-3").scanner_user_name), "scan2");
}

}  // namespace
}  // namespace zt::admin::gui::testing
