// The installation settings' three user fields: the receive and send copy
// users, which the root stores, and the SMTP gateway user, which the dialog
// keeps as "user@host" in a configuration value of the master. Each shows
// its user's display text, takes a choice of the user selection or a typed
// "comment (user@host)", "user@host" or user name, and is written at the end
// of a save when it was changed.
#include <cstdint>

#include "admin/gui/shell/display_texts.h"
#include "admin/gui/shell/errors.h"
#include "admin/gui/shell/globals.h"
#include "admin/gui/shell/input_routines.h"
#include "admin/gui/shell/labels.h"
#include "admin/gui/shell/text_helpers.h"
#include "admin/gui/system/frm_administrator_details.h"
#include "admin/gui/users/selection_reading.h"
#include "platform/ui/forms/com_error.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/responder.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;
using zt::com::ComPtr;
using Self = frmAdministratorDetails;

constexpr int kFieldWidth = 3240;
constexpr int kButtonWidth = 375;

// The user's display text, shown from its start: a long one would show
// only its end.
void ShowUser(TextBox& field, IUser* user) {
  field.Text(UserDisplayText(user));
  field.SelStart(0);
}

void PutGatewayValue(const std::string& value) {
  OwnedBstr name(BstrFromUtf8(kSMTPGatewayConfig)), text(BstrFromUtf8(value));
  CheckHresult(Root().put_Config(name.b, text.b));
}

}  // namespace

const Self::UserField Self::kUserFields[3] = {
    {"ReceiveCopyUser", "Receive Copy User:", &Self::lblReceiveCopyUser, &Self::edtReceiveCopyUser,
     &Self::cmdReceiveCopyUser, &Self::mReceiveCopyUser, &IAdministrator::get_ReceiveCopyUser,
     &IAdministrator::putref_ReceiveCopyUser, &Self::mReceiveCopyUserChanged},
    {"SendCopyUser", "Send Copy User:", &Self::lblSendCopyUser, &Self::edtSendCopyUser, &Self::cmdSendCopyUser,
     &Self::mSendCopyUser, &IAdministrator::get_SendCopyUser, &IAdministrator::putref_SendCopyUser,
     &Self::mSendCopyUserChanged},
    {"SMTPGwUsr", "SMTP Gateway User:", &Self::lblSMTPGwUsr, &Self::edtSMTPGwUsr, &Self::cmdSMTPGwUsr,
     &Self::mSMTPGatewayUser, nullptr, nullptr, &Self::mSMTPGatewayUserChanged},
};

void Self::DesignUserFields(int top) {
  for (const UserField& f : kUserFields) {
    this->*f.label = AddCaption(f.name, f.caption, top);
    TextBox* edit = Add<TextBox>(std::string("edt") + f.name, {kFieldLeft, top, kFieldWidth, kFieldHeight}, fraGeneralData);
    edit->KeyPress = [edit](int& KeyAscii) { FilterKeyPress(*edit, kFilterAny, kSettingUserChars, KeyAscii); };
    Track(*edit);
    edit->Change = [this, &f, tracked = edit->Change] {
      if (!mFilling) this->*f.changed = true;
      tracked();
    };
    this->*f.edit = edit;
    CommandButton* button = Add<CommandButton>(std::string("cmd") + f.name,
                                               {kFieldLeft + kFieldWidth + 60, top, kButtonWidth, kFieldHeight}, fraGeneralData);
    button->Caption("...");
    button->Click = [this, &f] { SelectCopyUser(f); };
    this->*f.button = button;
    top += kRowStep;
  }
}

ComPtr<IUser> Self::GetSMTPGatewayUser() {
  OwnedBstr name(BstrFromUtf8(kSMTPGatewayConfig)), value;
  CheckHresult(Root().get_Config(name.b, &value.b));
  const std::string text = Utf8FromBstr(value.b);
  const size_t at = text.find('@');
  if (at == std::string::npos) return {};
  try {
    return UserOfHost(text.substr(at + 1), text.substr(0, at));
  } catch (const VbError& error) {
    // A value that names no user server, or a part left empty, is read as
    // the copy users are: as none, so that the dialog still opens and the
    // value can be mended.
    const auto number = static_cast<HRESULT>(error.Number());
    if (number != E_ACCESSDENIED && number != E_INVALIDARG) throw;
    Err().Clear();
    return {};
  }
}

void Self::ReadUserFields() {
  for (const UserField& f : kUserFields) {
    ComPtr<IUser>& user = this->*f.user;
    Step([&] { user = f.get ? Object<IUser>(&Root(), f.get) : GetSMTPGatewayUser(); });
    ShowUser(*(this->*f.edit), user.Get());
    this->*f.changed = false;
  }
}

void Self::SelectCopyUser(const UserField& f) {
  RunTrapped([&] {
    ComPtr<IUser>& user = this->*f.user;
    ComPtr<IUser> chosen;
    if (!SelectUser(*this, user.Get(), chosen)) return;
    // A user the server does not have is no user.
    if (chosen && Value<LONG>(chosen.Get(), &IUser::get_IsNew) != 0) chosen.Reset();
    user = chosen;
    ShowUser(*(this->*f.edit), user.Get());
    // A choice is written even where it shows as the field did before.
    this->*f.changed = true;
  });
}

bool Self::FillInHost(IUser* known, const std::string& user, std::string& host) {
  if (host.empty() && known) Step([&] { host = TextProperty(known, &IUser::get_HostName); });
  if (host.empty()) Step([&] { host = TextProperty(&Root(), &IAdministrator::get_HostName); });
  if (!user.empty() && !host.empty()) return true;
  MsgBox(Label("ProvideUser@Host"), vbOKOnly, Caption());
  return false;
}

void Self::WriteCopyUser(const UserField& f) {
  const std::string text = (this->*f.edit)->Text();
  const std::string user = UserNameFromDisplayText(text);
  std::string host = HostNameFromDisplayText(text);
  if (user.empty() && host.empty()) {
    Step([&] { CheckHresult((Root().*f.putref)(nullptr)); });
    return;
  }
  // The host of the copy user stored now fills in a missing one.
  ComPtr<IUser> stored;
  if (host.empty()) Step([&] { stored = Object<IUser>(&Root(), f.get); });
  if (!FillInHost(stored.Get(), user, host)) return;
  Step([&] { CheckHresult((Root().*f.putref)(UserOfHost(host, user).Get())); });
}

void Self::WriteSMTPGatewayUser() {
  const std::string text = edtSMTPGwUsr->Text();
  const std::string user = UserNameFromDisplayText(text);
  std::string host = HostNameFromDisplayText(text);
  if (user.empty() && host.empty()) {
    Step([] { PutGatewayValue(""); });
    return;
  }
  // The gateway user the dialog shows fills in a missing host.
  if (!FillInHost(mSMTPGatewayUser.Get(), user, host)) return;
  Step([&] { mSMTPGatewayUser = UserOfHost(host, user); });
  Step([&] { PutGatewayValue(user + "@" + host); });
}

void Self::WriteUserFields() {
  for (const UserField& f : kUserFields)
    if (!(this->*f.changed))
      continue;
    else if (f.putref)
      WriteCopyUser(f);
    else
      WriteSMTPGatewayUser();
}

}  // namespace zt::admin::gui
