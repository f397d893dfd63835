// The password change dialog: a new password typed twice and handed back in
// gParameters, ("PasswordChanged", "-1" or " 0") then ("NewPassword", text).
// It changes nothing itself.
#ifndef ZT_ADMIN_GUI_SHELL_FRM_CHANGE_PASSWORD_H
#define ZT_ADMIN_GUI_SHELL_FRM_CHANGE_PASSWORD_H

#include <functional>
#include <optional>
#include <string>

#include "platform/com/bstr.h"
#include "platform/ui/forms/controls.h"
#include "platform/ui/forms/form.h"

namespace zt::admin::gui {

inline constexpr int kPasswordChars = 30;

class frmChangePassword : public zt::ui::Form {
 public:
  frmChangePassword() : Form("frmChangePassword") {}

  zt::ui::Label* lblEnterNewPassword = nullptr;
  zt::ui::TextBox* edtEnterNewPassword = nullptr;
  zt::ui::Label* lblConfirmNewPassword = nullptr;
  zt::ui::TextBox* edtConfirmNewPassword = nullptr;
  zt::ui::CommandButton* cmdOK = nullptr;
  zt::ui::CommandButton* cmdCancel = nullptr;

 protected:
  void Design() override;
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

 private:
  bool ValidateFields();
  bool changed_ = false;
};

// For the form that opened the dialog: the new password when the dialog
// accepted one, nothing otherwise. Either way the reply is wiped from
// gParameters, so the password lives no longer than the caller holds it.
std::optional<std::string> TakeNewPassword();

// The one dialog of the program's run, shared by the forms that change a
// password.
frmChangePassword& ChangePasswordForm();

// Overwrites a secret's characters, then empties it.
void Wipe(std::string& text);

// A form's password change: the shared dialog shown over the owner; the
// password it accepted, trimmed, goes to `change` (a ChangePassword of the
// object model, which sets it at once), and "NewPasswordSet" tells that
// it is set. Errors are reported, Retry repeats the change; the password
// is wiped wherever it was held.
void ChangePasswordWith(zt::ui::Form& owner, const std::function<HRESULT(BSTR)>& change);

}  // namespace zt::admin::gui

#endif
