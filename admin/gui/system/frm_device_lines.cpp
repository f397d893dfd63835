// The device dialog's lines of a multi-line device, and the two fields it
// fills through the selections: the user server and the scanner user of
// the line shown.
#include <cstdlib>
#include <string>

#include "admin/gui/shell/display_texts.h"
#include "admin/gui/shell/errors.h"
#include "admin/gui/shell/labels.h"
#include "admin/gui/shell/text_helpers.h"
#include "admin/gui/system/frm_device_details.h"
#include "admin/gui/system/frm_server_selection.h"
#include "admin/gui/users/selection_reading.h"
#include "platform/ui/forms/com_error.h"
#include "platform/ui/forms/runtime.h"
#include "platform/ui/messages.h"
#include "platform/ui/responder.h"

namespace zt::admin::gui {

using namespace zt::ui;
using zt::com::ComPtr;

// The guard covers only the refill, since ShowLineOne takes its own. A count of 3 gives the
// entries "1", "2" and "3"; a count of 0 leaves the list empty.
void frmDeviceDetails::LINESComboFill(short count) {
  {
    Filling filling(*this);
    cboLine->Clear();
    for (short line = 1; line <= count; ++line) cboLine->AddItem(std::to_string(line));
  }
  ShowLineOne();
}

void frmDeviceDetails::ShowLineOne() {
  {
    Filling filling(*this);
    if (cboLine->ListCount() > 0) cboLine->ListIndex(0);
  }
  mLineNumber = 1;
  mLineDevice = mDevice;
}

void frmDeviceDetails::ShowLinesOfType() {
  const SHORT max_lines = Value(mDevice.Get(), &IDevice::get_MaxLines);
  LINESComboFill(max_lines);
  // The maximum is held at 1 or more, so a type that reports 0 lines still leaves a line count
  // that can be entered.
  updMaxLines->Max(max_lines < 1 ? 1 : max_lines);
}

void frmDeviceDetails::ShowLineInList() {
  Filling filling(*this);
  if (mLineNumber >= 1 && mLineNumber <= cboLine->ListCount()) cboLine->ListIndex(mLineNumber - 1);
}

void frmDeviceDetails::SwitchLine() {
  // A selection made by code during a fill is no switch; without this test, filling the list would
  // write and read lines.
  if (mFilling) return;
  MarkModified(*cboLine);
  const short chosen = static_cast<short>(std::atoi(cboLine->Text().c_str()));
  bool switched = false;
  RunTrapped([&] {
    // Line 1's fields stay in the device object, unchecked, until it is saved.
    if (mLineNumber == 1 && !StepValue<bool>([this] { return DataWrite(); })) return;
    ComPtr<IDevice> line = mDevice;
    if (chosen != 1)
      Step([&] {
        line.Reset();
        CheckHresult(mDevice->get_Devices(chosen, line.Put()));
      });
    // Both name the line whose fields come next, and only once it is there.
    mLineNumber = chosen;
    mLineDevice = line;
    // Set before the read: from here the number and the object already name the new line, so the
    // list must stay on it even when DataRead fails.
    switched = true;
    if (StepValue<bool>([this] { return DataRead(); })) ApplyCapabilities();
  });
  // A switch that stopped part-way leaves the line shown before.
  if (!switched) ShowLineInList();
}

void frmDeviceDetails::ReadLineAfresh() {
  bool read = false;
  {
    Filling filling(*this);
    ClearFields();
    read = StepValue<bool>([this] { return DataRead(); });
  }
  // Applied after the guard has ended, and only when the fields hold a line that was read.
  if (read) ApplyCapabilities();
}

void frmDeviceDetails::DeleteLine(short line) {
  RunTrapped([&] {
    // The test looks at the line shown while the removal below goes by number, so the caller must
    // pass the number of the line shown. A line still new has nothing stored to delete.
    if (StepValue<bool>([this] { return Value(mLineDevice.Get(), &IDevice::get_IsNew) != 0; })) {
      MsgBox(Label("LineNotConfigured"), vbExclamation, Caption());
      return;
    }
    if (MsgBox(Label("DeleteDeviceLine") + std::to_string(line) + " ?", vbYesNo + vbQuestion + vbDefaultButton2) ==
        vbNo)
      return;
    Step([&] { CheckHresult(mDevice->putref_Devices(line, nullptr)); });
    ShowLineOne();
    ReadLineAfresh();
  });
}

void frmDeviceDetails::ChooseUserServer() {
  RunTrapped([this] {
    const ComPtr<IServer> current = StepValue<ComPtr<IServer>>(
        [this] { return Object<IServer>(mLineDevice.Get(), &IDevice::get_UserServer); });
    ComPtr<IServer> chosen;
    if (!StepValue<bool>([&] { return SelectServer(*this, current.Get(), chosen); })) return;
    // The choice goes into the line's object at once, not with DataWrite; a cancelled selection
    // has returned before this and changes nothing.
    Step([&] { CheckHresult(mLineDevice->putref_UserServer(chosen.Get())); });
    Step([&] {
      // Read back from the object, so the field shows what the line now holds and not merely what
      // was picked.
      edtUserServer->Text(
          ServerNameWithComment(Object<IServer>(mLineDevice.Get(), &IDevice::get_UserServer).Get()));
    });
  });
}

void frmDeviceDetails::ChooseScannerUser() {
  RunTrapped([this] {
    const ComPtr<IUser> current =
        StepValue<ComPtr<IUser>>([this] { return Object<IUser>(mLineDevice.Get(), &IDevice::get_ScannerUser); });
    ComPtr<IUser> chosen;
    if (!StepValue<bool>([&] { return SelectUser(*this, current.Get(), chosen); })) return;
    // As with the user server, the line's object takes the choice immediately and the text is then
    // read from it.
    Step([&] { CheckHresult(mLineDevice->putref_ScannerUser(chosen.Get())); });
    Step([&] {
      edtScannerUser->Text(UserDisplayText(Object<IUser>(mLineDevice.Get(), &IDevice::get_ScannerUser).Get()));
    });
    // The reservation time-out counts only with a scanner user.
    UpdateDependentFields();
  });
}

}  // namespace zt::admin::gui
