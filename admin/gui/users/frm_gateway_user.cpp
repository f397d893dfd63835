/*
 * Edits one mail address of a gateway address together with the extension it is matched to, as
 * overrides of DetailsForm. ResolveParents finds the gateway address named in the request and
 * keeps it in mGatewayAddress; FetchObject and AddObject reach its users through GatewayUsers and
 * so need the parent resolved first. The fetched user stays in mGatewayUser, which DataRead shows
 * and DataWrite changes, until ReleaseObject drops it. The mail address is the key, so DataWrite
 * stores the extension alone.
 */
#include "admin/gui/users/frm_gateway_user.h"

#include "admin/gui/shell/input_routines.h"
#include "admin/gui/shell/text_helpers.h"
#include "platform/ui/forms/com_error.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/forms/runtime.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;

constexpr DetailsKeys kGatewayUserKeys{"GatewayUser", "GtwUsrNotExist", "GtwUsrExist", kFilterNoBrackets};

}  // namespace

frmGatewayUser::frmGatewayUser() : DetailsForm("frmGatewayUser", kGatewayUserKeys) {}

void frmGatewayUser::Form_Initialize() {
  LONG high = 0;
  CheckHresult(Root().get_CompatHigh(&high));
  // A level of 6 gives true and a limit of 10 characters in InitFieldLimits, 7 gives false and 20.
  ExtensionShort = high < 7;
}

void frmGatewayUser::Design() {
  Caption("Gateway User");
  Move(0, 0, 5520, 2115);
  BorderStyle(vbFixedDialog);
  StartUpPosition(vbStartUpOwner);
  lblMailAddress = Add<zt::ui::Label>("lblMailAddress", {240, 300, 1440, 285});
  lblMailAddress->Caption("&Mailaddress:");
  edtMailAddress = AddKeyField("edtMailAddress", {1800, 240, 3480, 315}, *lblMailAddress);
  lblExtension = Add<zt::ui::Label>("lblExtension", {240, 780, 1440, 285});
  lblExtension->Caption("&Extension:");
  edtExtension = Add<TextBox>("edtExtension", {1800, 720, 2400, 315});
  // The limit is asked of the control at each key press, since InitFieldLimits sets it apart from
  // the design.
  edtExtension->KeyPress = [this](int& KeyAscii) {
    FilterKeyPress(*edtExtension, kFilterAny, edtExtension->MaxLength(), KeyAscii);
  };
  Track(*edtExtension);
  // The one field stands in for the container.
  SetFieldContainer(*edtExtension);
  AddFormButtons({0, 1200, 5520, 495});
}

void frmGatewayUser::InitFieldLimits() {
  edtMailAddress->MaxLength(kMailAddressChars);
  edtExtension->MaxLength(ExtensionShort ? kShortExtensionChars : kExtensionChars);
}

// The key field is left as it stands; only the field that belongs to the key is emptied.
bool frmGatewayUser::ClearFields() {
  edtExtension->Text("");
  return true;
}

bool frmGatewayUser::DataRead() {
  edtMailAddress->Text(Trim(TextProperty(mGatewayUser.Get(), &IGatewayUser::get_MailAddress)));
  edtExtension->Text(Trim(TextProperty(mGatewayUser.Get(), &IGatewayUser::get_MatchExtension)));
  return true;
}

bool frmGatewayUser::DataWrite() {
  OwnedBstr extension(BstrFromUtf8(Trim(edtExtension->Text())));
  CheckHresult(mGatewayUser->put_MatchExtension(extension.b));
  return true;
}

// The save starts with the key's empty check; there is nothing else to check.
bool frmGatewayUser::ValidateFields() { return !FieldIsEmpty(KeyField(), KeyEmptyMessage()); }

void frmGatewayUser::CTRLSetFocus() { SetFocusAndSelect(*edtExtension); }

zt::com::ComPtr<IGatewayUsers> frmGatewayUser::GatewayUsers() {
  // Without a resolved parent this raises an error rather than calling through a null pointer.
  if (!mGatewayAddress) RaiseError(vbErrObjectNotSet);
  zt::com::ComPtr<IGatewayUsers> users;
  CheckHresult(mGatewayAddress->get_GatewayUsers(users.Put()));
  return users;
}

bool frmGatewayUser::FetchObject(const std::string& key) {
  zt::com::ComPtr<IGatewayUsers> users = GatewayUsers();
  OwnedBstr mail(BstrFromUtf8(key));
  // The previous user goes before the lookup, so a failing call cannot leave it standing behind
  // another key.
  mGatewayUser.Reset();
  CheckHresult(users->get_Item(mail.b, mGatewayUser.Put()));
  return static_cast<bool>(mGatewayUser);
}

bool frmGatewayUser::ObjectIsNew() {
  LONG is_new = 0;
  CheckHresult(mGatewayUser->get_IsNew(&is_new));
  return is_new != 0;
}

void frmGatewayUser::ReleaseObject() { mGatewayUser.Reset(); }

void frmGatewayUser::AddObject() { CheckHresult(GatewayUsers()->Add(mGatewayUser.Get())); }

DetailsForm::Parents frmGatewayUser::ResolveParents() {
  // Dropped first, so that no way out below keeps the gateway address of an earlier request.
  mGatewayAddress.Reset();
  const ParameterPair* address = RequestPair(1, "GatewayAddress");
  if (!address) return Parents::kUnload;
  mGatewayAddressName = address->Value;
  zt::com::ComPtr<IGatewayAddresses> addresses;
  CheckHresult(Root().get_GatewayAddresses(addresses.Put()));
  OwnedBstr name(BstrFromUtf8(mGatewayAddressName));
  CheckHresult(addresses->get_Item(name.b, mGatewayAddress.Put()));
  // An unknown gateway address leaves the form empty, without a message.
  return mGatewayAddress ? Parents::kFound : Parents::kStayEmpty;
}

void frmGatewayUser::Form_Unload(int& Cancel) {
  // The base class unloads while the parent is still held, because GatewayUsers raises once it is
  // gone.
  DetailsForm::Form_Unload(Cancel);
  mGatewayAddress.Reset();
}

}  // namespace zt::admin::gui
