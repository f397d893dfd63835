// The lines of a multi-line device in the device details dialog, over the
// object model and the test server, driven as a person does: the line list
// or the line count a type gives, switching lines, handing a line to its
// device, deleting a line, and a switch that fails part-way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/forms/app.h"
#include "platform/ui/messages.h"
#include "tests/admin/gui/system/device_details_fixture.h"

namespace zt::admin::gui::testing {
namespace {

using zt::ui::testing::Click;
using zt::ui::testing::CloseBox;
using zt::ui::testing::PressKey;
using zt::ui::testing::Type;

// Passed to SetFault with "vovor" to make the reading of a device fail; the message expected there
// names the call o_get_faxl_new_1.
constexpr std::uint32_t kGetDevice = 103;

class DeviceLinesTest : public DeviceDetailsTest {
 protected:
  void SetUp() override {
    DeviceDetailsTest::SetUp();
    DeviceSeeds::SeedType("isdn8", 1, 8, kEveryDeviceCap | kISDNCap, kEveryLineCap);
    SeedLine("box-a", "box-a", 1, "first");
    SeedLine("box-a-3", "box-a", 3, "third");
    // A type that configures all its lines has one record with the count negated: -4 is four
    // configured lines out of the 8 its type allows.
    SeedLine("s2m", "s2m", -4, "all", "isdn8");
  }
  // Line one's record bears the name of the device itself. A further line has a name of its own
  // and points to its device through box, as box-a-3 does to box-a.
  static void SeedLine(const std::string& name, const std::string& box, short line, const std::string& comment,
                       const std::string& type = "box4") {
    DeviceSeeds::SeedDevice(name, box, line, type);
    DeviceSeeds::EditStored(name, [&](ts_a_faxl_v1& d) { zttest::SetText(d.comment, comment); });
  }
  // The stored record of the box's line n (other than the box itself).
  static bool StoredLine(const std::string& box, short n, ts_a_faxl_v1* out = nullptr) {
    return server().ReadHost<bool>(zttest::kHost, [&](zttest::HostState& h) {
      // The lines are found by searching the records for the box and the number, not by building a
      // name, so the test does not depend on how a line's record is named.
      for (const auto& [name, d] : h.admin.master.devices)
        if (zttest::Text(d.box_id) == box && name != box && d.line_number == n) {
          // Filled only on a match; when the result is false, out keeps what the caller had in it.
          if (out) *out = d;
          return true;
        }
      return false;
    });
  }
  // Reads the log of kHost, where the device records are kept, and not that of the device host,
  // where the driver calls are logged.
  static std::vector<std::string> ChangeLog() { return DeviceSeeds::Log(zttest::kHost); }
  static void ClearChangeLog() {
    server().WithHost(zttest::kHost, [](zttest::HostState& h) { h.admin.log.clear(); });
  }
  static std::vector<std::string> Lines(const frmDeviceDetails& f) {
    std::vector<std::string> lines;
    for (int i = 0; i < f.cboLine->ListCount(); ++i) lines.push_back(f.cboLine->List(i));
    return lines;
  }
  // The line picked from the list's entries.
  static void PickLine(frmDeviceDetails& f, int line) {
    f.cboLine->SetFocus();
    f.cboLine->Text(std::to_string(line));
  }
  void ExpectLineKept(int times = 1) {
    for (int i = 0; i < times; ++i)
      Boxes().ExpectBox(Label("SelectedLineSaved"), zt::ui::vbInformation, zt::ui::vbOK);
  }
  // The question ends in the line's number, as in "3 ?", so a question about the wrong line does
  // not match. Its second button, No, is the default.
  void ExpectDeleteQuestion(int line, int answer) {
    Boxes().ExpectBox(Label("DeleteDeviceLine") + std::to_string(line) + " ?",
                      zt::ui::vbYesNo + zt::ui::vbQuestion + zt::ui::vbDefaultButton2, answer);
  }
};

// What a device's type shows above the pages.
struct LinesCase {
  const char* device;
  std::vector<std::string> lines;
  bool list_shown;  // else the line count
  // Checked on the up-down control even where it is hidden: for box-a it is 4 although the list is
  // shown.
  int max_lines;
};

TEST_F(DeviceLinesTest, TheTypeGivesTheLineListOrTheLineCountWithItsMaximum) {
  const LinesCase cases[] = {
      {"box-a", {"1", "2", "3", "4"}, true, 4},
      {"fax-a", {"1"}, true, 1},
      {"s2m", {"1", "2", "3", "4", "5", "6", "7", "8"}, false, 8},
  };
  for (const LinesCase& c : cases) {
    SCOPED_TRACE(c.device);
    Open(DeviceRequest(c.device), [&](frmDeviceDetails& f) {
      // The list is filled even for s2m, where it is hidden. It has the type's 8 lines there, not
      // the 4 that are configured.
      EXPECT_EQ(Lines(f), c.lines);
      EXPECT_EQ(f.cboLine->Text(), "1");
      EXPECT_EQ(f.cboLine->Visible(), c.list_shown);
      EXPECT_EQ(f.edtMaxLines->Visible(), !c.list_shown);
      EXPECT_EQ(f.updMaxLines->Visible(), !c.list_shown);
      // Line one is the device itself, so Delete is not offered on it.
      EXPECT_FALSE(f.cmdDelete->Enabled());
      EXPECT_EQ(f.updMaxLines->Max(), c.max_lines);
      EXPECT_EQ(f.updMaxLines->Min(), 1);
      EXPECT_EQ(f.mEditState, EditStateLoaded);
      Click(*f.cmdCancel);
    });
  }
  EXPECT_EQ(Boxes().Pending(), 0u);
}

TEST_F(DeviceLinesTest, ALineCountAboveTheTypesMaximumIsRefusedWithItsRange) {
  Open(DeviceRequest("s2m"), [&](frmDeviceDetails& f) {
    // The -1 stands for a field above the strip, for which no page has to be shown.
    Retype(f, -1, *f.edtMaxLines, "9");
    // The labels hold the words around the name and the limits. Together they read "The valid
    // range for Configured Lines: from 1 to 8."
    Boxes().ExpectBox(Label("ValidRangeForField") + "Configured Lines" + Label("IsFrom") + "1 " + Label("To") + "8.",
                      zt::ui::vbExclamation, zt::ui::vbOK, {}, "Device details");
    Click(*f.cmdOK);
    EXPECT_TRUE(f.Loaded());
    // The upper limit itself is accepted and is stored as -8, the negated count.
    Retype(f, -1, *f.edtMaxLines, "8");
    ExpectRestartQuestion("cmdSave");
    Click(*f.cmdOK);
  });
  EXPECT_EQ(Boxes().Pending(), 0u);
  EXPECT_EQ(StoredRecord("s2m").line_number, -8);
}

TEST_F(DeviceLinesTest, ATypeChangeAndANewDevicesNameSetTheLinesOfTheirType) {
  Open(DeviceRequest("fax-a"), [&](frmDeviceDetails& f) {
    for (int i = 0; i < f.cboDeviceType->ListCount(); ++i)
      if (f.cboDeviceType->List(i).find("(isdn8)") != std::string::npos) {
        f.cboDeviceType->SetFocus();
        f.cboDeviceType->Text(f.cboDeviceType->List(i));
      }
    EXPECT_FALSE(f.cboLine->Visible());
    EXPECT_TRUE(f.edtMaxLines->Visible());
    EXPECT_EQ(f.updMaxLines->Max(), 8);
    // The list follows the new type as soon as it is chosen, from one line for fax-a to eight,
    // before anything is saved.
    EXPECT_EQ(Lines(f).size(), 8u);
    ExpectSaveQuestion(zt::ui::vbNo);
    Click(*f.cmdCancel);
  });
  Open(NewDeviceRequest(), [&](frmDeviceDetails& f) {
    // The type is chosen before the name is confirmed, so the device is stored with box4 and gets
    // its four lines.
    for (int i = 0; i < f.cboDeviceType->ListCount(); ++i)
      if (f.cboDeviceType->List(i).find("(box4)") != std::string::npos) f.cboDeviceType->Text(f.cboDeviceType->List(i));
    Type(*f.edtDeviceName, "box-new");
    PressKey(*f.edtDeviceName, zt::ui::VK_RETURN);
    ASSERT_EQ(f.mEditState, EditStateNew);
    EXPECT_EQ(Lines(f), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(f.updMaxLines->Max(), 4);
    // A new device counts as unsaved although its record exists, so Cancel asks.
    ExpectSaveQuestion(zt::ui::vbNo);
    Click(*f.cmdCancel);
  });
  EXPECT_EQ(Boxes().Pending(), 0u);
}

TEST_F(DeviceLinesTest, SwitchingKeepsLineOnesEditsInTheDeviceAndLosesASecondaryLinesEdits) {
  Open(DeviceRequest("box-a"), [&](frmDeviceDetails& f) {
    Retype(f, 0, *f.edtComment, "first edited");
    // Leaving line one keeps its edit in the open dialog. Returning to it further down shows
    // "first edited", while the stored comment is still "first".
    PickLine(f, 3);
    EXPECT_EQ(f.mLineNumber, 3);
    EXPECT_EQ(f.edtComment->Text(), "third");
    EXPECT_EQ(f.edtDeviceName->Text(), "box-a") << "the name box keeps the device's name";
    EXPECT_EQ(f.mEditState, EditStateModified);
    EXPECT_TRUE(f.cmdDelete->Enabled());
    EXPECT_FALSE(f.cboDeviceType->Enabled());
    EXPECT_EQ(StoredComment("box-a"), "first") << "nothing is stored by a switch";

    Retype(f, 0, *f.edtComment, "third edited");
    PickLine(f, 1);
    EXPECT_EQ(f.edtComment->Text(), "first edited");
    EXPECT_FALSE(f.cmdDelete->Enabled());
    PickLine(f, 3);
    EXPECT_EQ(f.edtComment->Text(), "third") << "left without OK";
    ExpectSaveQuestion(zt::ui::vbNo);
    Click(*f.cmdCancel);
  });
  EXPECT_EQ(Boxes().Pending(), 0u);
  EXPECT_EQ(StoredComment("box-a"), "first");
  EXPECT_EQ(StoredComment("box-a-3"), "third");
}

TEST_F(DeviceLinesTest, OKOnASecondaryLineHandsItToTheDeviceWhichStoresItWithLineOne) {
  // Empties the log before the dialog opens, so that the entries compared below are those of this
  // dialog.
  ClearChangeLog();
  Open(DeviceRequest("box-a"), [&](frmDeviceDetails& f) {
    PickLine(f, 3);
    Retype(f, 0, *f.edtComment, "third edited");
    ExpectLineKept();
    // On a secondary line OK hands the edit to the device within the dialog: no restart question,
    // nothing sent and the dialog stays open.
    Click(*f.cmdOK);
    EXPECT_TRUE(f.Loaded());
    EXPECT_TRUE(ChangeLog().empty()) << "nothing is sent";
    // Yes to the question on a secondary line hands the line over again.
    ExpectSaveQuestion(zt::ui::vbYes);
    ExpectLineKept();
    Click(*f.cmdCancel);
    EXPECT_TRUE(f.Loaded());
    EXPECT_TRUE(ChangeLog().empty());

    // The device is stored from line one. OK there writes the waiting edits of both lines after a
    // single restart question.
    PickLine(f, 1);
    Retype(f, 0, *f.edtComment, "first edited");
    ExpectRestartQuestion("cmdSave");
    Click(*f.cmdOK);
  });
  EXPECT_EQ(Boxes().Pending(), 0u);
  EXPECT_EQ(StoredComment("box-a"), "first edited");
  EXPECT_EQ(StoredComment("box-a-3"), "third edited");
  // The device's own record is written first and the secondary line after it.
  EXPECT_EQ(ChangeLog(), (std::vector<std::string>{"vovor put_faxl_new box-a", "vovor put_faxl_new box-a-3"}));
}

TEST_F(DeviceLinesTest, DeleteTellsALineWithoutSettingsAndDeletesAConfiguredOneAtOnceOnYes) {
  Open(DeviceRequest("box-a"), [&](frmDeviceDetails& f) {
    PickLine(f, 2);
    EXPECT_FALSE(StoredLine("box-a", 2));
    ExpectBox("LineNotConfigured", zt::ui::vbExclamation);
    Click(*f.cmdDelete);
    EXPECT_EQ(f.mLineNumber, 2);

    PickLine(f, 3);
    ExpectDeleteQuestion(3, zt::ui::vbNo);
    Click(*f.cmdDelete);
    EXPECT_EQ(f.mLineNumber, 3);
    EXPECT_TRUE(DeviceSeeds::Stored("box-a-3"));

    ExpectDeleteQuestion(3, zt::ui::vbYes);
    Click(*f.cmdDelete);
    EXPECT_FALSE(DeviceSeeds::Stored("box-a-3")) << "deleted at once";
    // With its line gone, the dialog goes back to line one and shows that line's values.
    EXPECT_EQ(f.mLineNumber, 1);
    EXPECT_EQ(f.cboLine->Text(), "1");
    EXPECT_EQ(f.edtComment->Text(), "first");
    EXPECT_FALSE(f.cmdDelete->Enabled());
    // The deletion is already done, yet the dialog still asks about saving on Cancel. No does not
    // bring the line back.
    ExpectSaveQuestion(zt::ui::vbNo);
    Click(*f.cmdCancel);
  });
  EXPECT_EQ(Boxes().Pending(), 0u);
  EXPECT_FALSE(DeviceSeeds::Stored("box-a-3")) << "closing without a save undoes nothing";
  EXPECT_EQ(StoredComment("box-a"), "first");
}

TEST_F(DeviceLinesTest, ALineThatCannotBeReadLeavesTheListOnTheLineShownAndOKHandsThatLineOver) {
  SeedLine("box-a-2", "box-a", 2, "second");
  DeviceSeeds::Remove("box-a-3");
  Open(DeviceRequest("box-a"), [&](frmDeviceDetails& f) {
    PickLine(f, 2);
    Retype(f, 0, *f.edtComment, "second edited");
    // The fault strikes once. The box's Cancel gives up the read, so no second try is made that
    // could succeed.
    server().SetFault("vovor", kGetDevice, zttest::Fault::SystemError().Times(1));
    Boxes().ExpectBox("The RPC call failed.\r\no_get_faxl_new_1: RPC: Remote system error (81002733).",
                      zt::ui::vbRetryCancel + zt::ui::vbCritical, zt::ui::vbCancel);
    PickLine(f, 3);
    EXPECT_EQ(f.cboLine->Text(), "2");
    EXPECT_EQ(f.mLineNumber, 2);
    EXPECT_EQ(f.edtComment->Text(), "second edited");
    ExpectLineKept();
    Click(*f.cmdOK);
    PickLine(f, 1);
    ExpectRestartQuestion("cmdSave");
    Click(*f.cmdOK);
  });
  EXPECT_EQ(Boxes().Pending(), 0u);
  EXPECT_EQ(StoredComment("box-a-2"), "second edited");
  EXPECT_FALSE(StoredLine("box-a", 3));
}

}  // namespace
}  // namespace zt::admin::gui::testing
