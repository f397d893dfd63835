// The user details' rules: which fields a user and its server offer, the
// fields that follow another field, and the checks before a save.
#include <initializer_list>

#include "admin/gui/shell/display_texts.h"
#include "admin/gui/shell/input_routines.h"
#include "admin/gui/shell/labels.h"
#include "admin/gui/shell/text_helpers.h"
#include "admin/gui/users/frm_user_details.h"
#include "platform/ui/forms/runtime.h"
#include "platform/ui/responder.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;

// The largest signed 32-bit value, 2^31 - 1, kept as a double because the range check in
// ValidateFields takes its limits as doubles.
constexpr double kLargestDocument = 2147483647.0;

// Only vbChecked counts, so a greyed box is taken as not set. An empty list gives false.
bool AnySet(std::initializer_list<const CheckBox*> boxes) {
  for (const CheckBox* box : boxes)
    if (box->Value() == vbChecked) return true;
  return false;
}

}  // namespace

// With no user loaded the answer is false, so the fields follow the rules of a local user.
bool frmUserDetails::UserIsRemote() { return mUser && Value<LONG>(mUser.Get(), &IUser::get_IsRemote) != 0; }

// The caller names the role by its getter, such as &IServer::get_IsPrinterServer. Without a server
// every role is answered with false.
bool frmUserDetails::ServerIs(HRESULT (IServer::*role)(LONG*)) {
  return mServer && Value<LONG>(mServer.Get(), role) != 0;
}

void frmUserDetails::ApplyCapabilities() {
  // This order matters: EnableFields sets the base state from the user and server, then
  // UpdateDependentFields narrows it by what the fields hold. Reversed, the base state would
  // enable fields again whose check boxes are all clear.
  EnableFields();
  UpdateDependentFields();
}

void frmUserDetails::EnableFields() {
  const bool remote = UserIsRemote();
  for (Control* field : std::initializer_list<Control*>{edtComment, edtBarCode}) EnableField(*field, true);
  for (Control* field : std::initializer_list<Control*>{
           edtAdminPriority, updAdminPriority, edtPriority, updPriority, edtTSI, edtPinCode, edtCPI, edtHeadlines})
    EnableField(*field, !remote);
  // Scanning needs both a local user and a device server.
  const bool scans = !remote && ServerIs(&IServer::get_IsDeviceServer);
  EnableField(*cboScanner, scans);
  EnableField(*fraResolution, scans);
  for (Control* field : std::initializer_list<Control*>{
           edtSubstitute, cmdSubstitute, chkKeepCopy, fraMail, edtMailAddress, fraPrint, cboPrinter, fraLight,
           fraVoice, edtPhoneSignalNr, edtDefault})
    EnableField(*field, !remote);
  for (TextBox* paper : edtPaper.Elements()) EnableField(*paper, !remote);
  for (Control* field : std::initializer_list<Control*>{ListView1, edtName, edtValue, cmdSet, cmdDelete})
    EnableField(*field, !remote);
  EnableField(*cmdChangePassword, !remote);
  // The values of a remote user can still be written out.
  cmdExport->Enabled(true);
}

void frmUserDetails::UpdateDependentFields() {
  // A remote user's fields were disabled by EnableFields; going on would enable some of them again
  // from their contents.
  if (UserIsRemote()) return;
  const std::string none = Label("(None)");
  EnableField(*fraResolution, GetBracketText(cboScanner->Text()) != none);
  // Keeping a copy has a meaning only while a substitute is named.
  chkKeepCopy->Enabled(edtSubstitute->Text() != none);
  // One address serves all three mail events, so a single set box is enough to open the field.
  EnableField(*edtMailAddress, AnySet({chkMailIfNewReceived, chkMailIfSendFailed, chkMailIfSendSucceded}));
  if (ServerIs(&IServer::get_IsPrinterServer))
    EnableField(*cboPrinter, AnySet({chkPrintIfNewReceived, chkPrintIfSendFailed, chkPrintIfSendSucceded}));
  // Light and voice share one number: chkVoiceIfSendFailed alone enables the field, even with all
  // light boxes clear.
  EnableField(*edtPhoneSignalNr, AnySet({chkLightIfNewReceived, chkLightIfSendFailed, chkLightIfSendSucceded,
                                         chkVoiceIfNewReceived, chkVoiceIfSendFailed, chkVoiceIfSendSucceded}));
}

// The result is false in every case, so a failed check can show its tab and refuse the save in one
// return statement.
bool frmUserDetails::RefuseOn(int tab) {
  tabDetails->CurrentTab(tab);
  return false;
}

// The checks stop at the first failure, so one call reports one problem and leaves its tab in
// front. True means that no check objected.
bool frmUserDetails::ValidateFields() {
  auto empty = [](Control& field, const zt::ui::Label& caption) {
    return FieldIsEmpty(field, EmptyFieldMessage(caption));
  };
  // Negated so that both helpers return true for a field that fails, which lets them be joined
  // with ||.
  auto outside = [](Control& field, const zt::ui::Label& caption, double low, double high) {
    return !CheckFieldRange(field, caption.Caption(), low, high);
  };
  // The comment is editable for remote users too, so it is checked before they leave; the fields
  // checked further down are disabled for them.
  if (empty(*edtComment, *lblComment)) return RefuseOn(kUserTabGeneral);
  if (UserIsRemote()) return true;
  // The empty test comes first and || stops there, so a blank field gets the empty-field message
  // and no range check.
  if (empty(*edtAdminPriority, *lblAdminPriority) || outside(*edtAdminPriority, *lblAdminPriority, 1, 32000))
    return RefuseOn(kUserTabGeneral);
  if (empty(*edtPriority, *lblPriority) || outside(*edtPriority, *lblPriority, 1, 100)) return RefuseOn(kUserTabSend);
  // The same condition that enables the address in UpdateDependentFields: an address is demanded
  // only when some mail event uses it.
  if (AnySet({chkMailIfNewReceived, chkMailIfSendFailed, chkMailIfSendSucceded}) &&
      empty(*edtMailAddress, *lblMailAddress))
    return RefuseOn(kUserTabActions);
  if (ServerIs(&IServer::get_IsPrinterServer) &&
      AnySet({chkPrintIfNewReceived, chkPrintIfSendFailed, chkPrintIfSendSucceded})) {
    if (empty(*cboPrinter, *lblPrinter)) return RefuseOn(kUserTabActions);
    // The "(None)" entry is text, so it passes the empty test above and needs its own test,
    // message and focus.
    if (GetBracketText(cboPrinter->Text()) == Label("(None)")) {
      MsgBox(Label("PrinterNotChoosed"), vbExclamation, Caption());
      SetFocusAndSelect(*cboPrinter);
      return RefuseOn(kUserTabActions);
    }
  }
  if (AnySet({chkLightIfNewReceived, chkLightIfSendFailed, chkLightIfSendSucceded, chkVoiceIfNewReceived,
              chkVoiceIfSendFailed, chkVoiceIfSendSucceded}) &&
      empty(*edtPhoneSignalNr, *lblPhoneSignalNr))
    return RefuseOn(kUserTabActions);
  // Zero is within the limits here, unlike the two priorities, which start at 1.
  if (empty(*edtDefault, *lblDefault) || outside(*edtDefault, *lblDefault, 0, kLargestDocument))
    return RefuseOn(kUserTabBackground);
  // The paper fields count from 1, and kPaperFields is the last index, not one past it.
  for (int i = 1; i <= kPaperFields; ++i)
    if (empty(edtPaper(i), lblPaper(i)) || outside(edtPaper(i), lblPaper(i), 0, kLargestDocument))
      return RefuseOn(kUserTabBackground);
  return true;
}

}  // namespace zt::admin::gui
