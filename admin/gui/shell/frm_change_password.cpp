/*
 * Asks for a new password twice in a modal dialog and passes the accepted one to the caller's
 * change routine. ChangePasswordWith shows the dialog; OK runs ValidateFields, which sets
 * changed_, and unloading writes the reply into gParameters. TakeNewPassword then has to read that
 * reply before anything else reuses gParameters, since it also empties them.
 */
#include "admin/gui/shell/frm_change_password.h"

#include <string.h>

#include "admin/gui/shell/errors.h"
#include "admin/gui/shell/globals.h"
#include "admin/gui/shell/input_routines.h"
#include "admin/gui/shell/labels.h"
#include "admin/gui/shell/localize.h"
#include "admin/gui/shell/text_helpers.h"
#include "platform/ui/forms/com_error.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/responder.h"
#include "platform/ui/forms/runtime.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;

constexpr const char* kPasswordChanged = "PasswordChanged";
constexpr const char* kNewPassword = "NewPassword";

}  // namespace

void Wipe(std::string& text) {
  // Clearing alone would leave the characters in the buffer, and a plain memset could be optimized
  // away. The overwrite must come first, because it relies on the size that clear() sets to zero.
  explicit_bzero(text.data(), text.size());
  text.clear();
}

frmChangePassword& ChangePasswordForm() {
  static frmChangePassword form;
  return form;
}

void frmChangePassword::Design() {
  Caption("Change Password");
  Move(0, 0, 5280, 2280);
  // A fixed border: the size stays, with no minimize or maximize button.
  BorderStyle(vbFixedDialog);
  StartUpPosition(vbStartUpOwner);
  lblEnterNewPassword = Add<zt::ui::Label>("lblEnterNewPassword", {240, 300, 2280, 285});
  lblEnterNewPassword->Caption("Enter New Password");
  edtEnterNewPassword = Add<TextBox>("edtEnterNewPassword", {2640, 240, 2400, 315});
  edtEnterNewPassword->PasswordChar("*");
  lblConfirmNewPassword = Add<zt::ui::Label>("lblConfirmNewPassword", {240, 780, 2280, 285});
  lblConfirmNewPassword->Caption("Confirm New Password");
  edtConfirmNewPassword = Add<TextBox>("edtConfirmNewPassword", {2640, 720, 2400, 315});
  edtConfirmNewPassword->PasswordChar("*");
  // Each handler captures its own entry pointer by value, as the loop variable is gone by the time
  // a key is pressed.
  for (TextBox* entry : {edtEnterNewPassword, edtConfirmNewPassword})
    entry->KeyPress = [entry](int& KeyAscii) { FilterKeyPress(*entry, kFilterAny, kPasswordChars, KeyAscii); };
  cmdOK = Add<CommandButton>("cmdOK", {2400, 1380, 1215, 375});
  cmdOK->Caption("&OK");
  cmdOK->Default(true);
  cmdOK->Click = [this] {
    // Entries that differ keep the dialog open for another try; Cancel unloads without any
    // comparison.
    if (ValidateFields()) Unload();
  };
  cmdCancel = Add<CommandButton>("cmdCancel", {3780, 1380, 1215, 375});
  cmdCancel->Caption("&Cancel");
  cmdCancel->Cancel(true);
  cmdCancel->Click = [this] { Unload(); };
}

void frmChangePassword::Form_Load() {
  ResumeNext({[this] {
    if (LocalizeForm(*this)) changed_ = false;
  }});
  Err().Clear();
}

// The entries are compared as typed: a blank is part of a password.
bool frmChangePassword::ValidateFields() {
  if (edtEnterNewPassword->Text() != edtConfirmNewPassword->Text()) {
    MsgBox(Label("IncorrectConfirmPassword"), vbExclamation, Caption());
    SelectAllText(*edtEnterNewPassword);
    SetFocusAndSelect(*edtEnterNewPassword);
    return false;
  }
  changed_ = true;
  return true;
}

void frmChangePassword::Form_Unload(int& Cancel) {
  (void)Cancel;
  // Only an accepted password is handed on; the typed texts go with the
  // dialog either way.
  std::string password = changed_ ? edtEnterNewPassword->Text() : std::string();
  // The old values are wiped before the assignment below, which would drop them without
  // overwriting their characters.
  for (ParameterPair& pair : gParameters) Wipe(pair.Value);
  // The order matters: TakeNewPassword expects the flag at index 0 and the password at index 1.
  gParameters = {{kPasswordChanged, BoolText(changed_)}, {kNewPassword, password}};
  Wipe(password);
  edtEnterNewPassword->Text("");
  edtConfirmNewPassword->Text("");
}

std::optional<std::string> TakeNewPassword() {
  std::optional<std::string> password;
  // Anything but an accepted reply in exactly this shape yields no value. An accepted empty
  // password is still a value, which keeps it apart from a cancelled dialog. The reply can be
  // taken once; a second call finds nothing.
  if (gParameters.size() == 2 && gParameters[0].Key == kPasswordChanged && gParameters[0].Value == BoolText(true) &&
      gParameters[1].Key == kNewPassword)
    password = gParameters[1].Value;
  for (ParameterPair& pair : gParameters) Wipe(pair.Value);
  gParameters.clear();
  return password;
}

void ChangePasswordWith(Form& owner, const std::function<HRESULT(BSTR)>& change) {
  RunTrapped([&] {
    // The modal call returns after the dialog has closed, so its reply is already in gParameters
    // on the next line.
    ChangePasswordForm().Show(vbModal, &owner);
    std::optional<std::string> typed = TakeNewPassword();
    if (!typed) return;
    // Trimming makes a second copy, so both strings need their own wipe.
    std::string password = Trim(*typed);
    Wipe(*typed);
    OwnedBstr text(BstrFromUtf8(password), true);
    Wipe(password);
    // Only this call is a step: Retry sends the same text again without reopening the dialog. If
    // the administrator ends it instead, the success message below is never reached.
    Step([&] { CheckHresult(change(text.b)); });
    MsgBox(Label("NewPasswordSet"), vbInformation, owner.Caption());
  });
}

}  // namespace zt::admin::gui
