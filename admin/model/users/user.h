// User: one fax user of one user server. It lives in the master's user
// record (every user has it) and, for a local user, in the user server's
// own record and four of its configuration values; a user whose collection
// holds no user-server client is remote and refuses what lives there.
#ifndef ZT_ADMIN_MODEL_USERS_USER_H
#define ZT_ADMIN_MODEL_USERS_USER_H

#include "admin/model/interfaces/guid_literal.h"
#include "admin/model/interfaces/user_interfaces.h"
#include "admin/model/pattern/item_base.h"
#include "common/rpc/rpc_client.h"
#include "common/xdr/user_records.h"
#include "platform/com/com_ptr.h"

namespace zt::admin {

// A user's private side, never in the type library: it takes the PIN that
// another user object of this library carries over (CopyPinCode), so the
// PIN moves between users without passing through a caller's hands.
struct IUserPinCarrier : IUnknown {
  virtual HRESULT TakePinCode(BSTR pin) = 0;

 protected:
  ~IUserPinCarrier() = default;
};

inline constexpr IID IID_IUserPinCarrier = GuidLiteral("{B4A1C7E2-39D5-4E8B-A06F-71C2D9E84B15}");

}  // namespace zt::admin

ZT_COM_INTERFACE_TRAITS(zt::admin::IUserPinCarrier, zt::admin::IID_IUserPinCarrier, IUnknown)

// Objects of the model are never seen by name outside the library.
#pragma GCC visibility push(hidden)

namespace zt::admin {

class User final : public ItemBase<User, IUser, IUserPinCarrier> {
 public:
  static constexpr CoClassId kClassId = CoClassId::User;

  User();
  ~User() override;

  // Record and configuration properties (user.cpp).
  HRESULT get_UserName(BSTR* pVal) override;
  HRESULT get_Server(IServer** pVal) override;
  HRESULT get_IsRemote(LONG* pVal) override;
  HRESULT get_Comment(BSTR* pVal) override;
  HRESULT put_Comment(BSTR newVal) override;
  HRESULT get_KeepCopy(LONG* pVal) override;
  HRESULT put_KeepCopy(LONG newVal) override;
  HRESULT get_Barcode(BSTR* pVal) override;
  HRESULT put_Barcode(BSTR newVal) override;
  HRESULT get_AdminPriority(SHORT* pVal) override;
  HRESULT put_AdminPriority(SHORT newVal) override;
  HRESULT get_Resolution(SHORT* pVal) override;
  HRESULT put_Resolution(SHORT newVal) override;
  HRESULT get_Background(SHORT Index, LONG* pVal) override;
  HRESULT put_Background(SHORT Index, LONG newVal) override;
  HRESULT get_Priority(SHORT* pVal) override;
  HRESULT put_Priority(SHORT newVal) override;
  HRESULT get_MailAddress(BSTR* pVal) override;
  HRESULT put_MailAddress(BSTR newVal) override;
  HRESULT get_PhoneSignalNumber(BSTR* pVal) override;
  HRESULT put_PhoneSignalNumber(BSTR newVal) override;
  HRESULT get_PrintIfSendFailed(LONG* pVal) override;
  HRESULT put_PrintIfSendFailed(LONG newVal) override;
  HRESULT get_PrintIfSendSucceeded(LONG* pVal) override;
  HRESULT put_PrintIfSendSucceeded(LONG newVal) override;
  HRESULT get_PrintIfNewReceived(LONG* pVal) override;
  HRESULT put_PrintIfNewReceived(LONG newVal) override;
  HRESULT get_MailIfSendFailed(LONG* pVal) override;
  HRESULT put_MailIfSendFailed(LONG newVal) override;
  HRESULT get_MailIfSendSucceeded(LONG* pVal) override;
  HRESULT put_MailIfSendSucceeded(LONG newVal) override;
  HRESULT get_MailIfNewReceived(LONG* pVal) override;
  HRESULT put_MailIfNewReceived(LONG newVal) override;
  HRESULT get_EquipIfSendFailed(LONG* pVal) override;
  HRESULT put_EquipIfSendFailed(LONG newVal) override;
  HRESULT get_EquipIfSendSucceeded(LONG* pVal) override;
  HRESULT put_EquipIfSendSucceeded(LONG newVal) override;
  HRESULT get_EquipIfNewReceived(LONG* pVal) override;
  HRESULT put_EquipIfNewReceived(LONG newVal) override;
  HRESULT get_IsNew(LONG* pVal) override;
  HRESULT get_HostName(BSTR* pVal) override;
  HRESULT get_TSI(BSTR* pVal) override;
  HRESULT put_TSI(BSTR newVal) override;
  HRESULT get_Headline(BSTR* pVal) override;
  HRESULT put_Headline(BSTR newVal) override;
  HRESULT get_CPI(BSTR* pVal) override;
  HRESULT put_CPI(BSTR newVal) override;
  HRESULT get_PinCode(BSTR* pVal) override;
  HRESULT put_PinCode(BSTR newVal) override;
  HRESULT get_VoiceIfSendFailed(LONG* pVal) override;
  HRESULT put_VoiceIfSendFailed(LONG newVal) override;
  HRESULT get_VoiceIfSendSucceeded(LONG* pVal) override;
  HRESULT put_VoiceIfSendSucceeded(LONG newVal) override;
  HRESULT get_VoiceIfNewReceived(LONG* pVal) override;
  HRESULT put_VoiceIfNewReceived(LONG newVal) override;
  HRESULT get_LightIfSendFailed(LONG* pVal) override;
  HRESULT put_LightIfSendFailed(LONG newVal) override;
  HRESULT get_LightIfSendSucceeded(LONG* pVal) override;
  HRESULT put_LightIfSendSucceeded(LONG newVal) override;
  HRESULT get_LightIfNewReceived(LONG* pVal) override;
  HRESULT put_LightIfNewReceived(LONG newVal) override;
  HRESULT GetClient(LONG* pClnt) override;

  // Load, Save, Delete and the password (user_store.cpp).
  HRESULT Load(BSTR Key, IAdministrator* pAdm, IUsers* pUsers) override;
  HRESULT Save(IAdministrator* pAdm, IUsers* pUsers) override;
  HRESULT Delete(IAdministrator* pAdm, IUsers* pUsers) override;
  HRESULT ChangePassword(BSTR Password) override;

  // Links to other objects (user_links.cpp).
  HRESULT get_Substitute(IUser** pVal) override;
  HRESULT putref_Substitute(IUser* newVal) override;
  HRESULT get_Printer(IPrinter** pVal) override;
  HRESULT putref_Printer(IPrinter* newVal) override;
  HRESULT get_Scanner(IDevice** pVal) override;
  HRESULT putref_Scanner(IDevice* newVal) override;
  HRESULT get_UserConfigs(IUserConfigs** pVal) override;
  HRESULT CopyPinCode(IUser* pTarget) override;
  HRESULT TakePinCode(BSTR pin) override;

  // The check needs the Users collection besides the root.
  bool ParentPresent() const { return users_.Get() != nullptr; }

 private:
  // The hand-over check, then: a remote user refuses.
  HRESULT LocalCheck();
  HRESULT GetFlags(const char* name, LONG mask, LONG* pVal);
  HRESULT PutFlags(const char* name, LONG mask, LONG newVal);
  template <size_t N>
  HRESULT GetLocalText(const char* name, const char (&field)[N], BSTR* pVal);
  template <size_t N>
  HRESULT PutLocalText(const char* name, char (&field)[N], BSTR newVal);
  HRESULT GetValue(const char* name, BSTR value, BSTR* pVal);
  HRESULT PutValue(const char* name, BSTR* value, BSTR newVal);
  // Reads and writes the four configuration values of a local user.
  HRESULT ReadValues();
  HRESULT WriteValues();
  HRESULT DeleteValues();

  zt::com::ComPtr<IUsers> users_;
  RpcClient* client_ = nullptr;  // the collection's; null for a remote user
  o_user_rec master_{};
  a_user_rec record_{};
  BSTR tsi_ = nullptr;
  BSTR headline_ = nullptr;
  BSTR cpi_ = nullptr;
  BSTR pin_ = nullptr;  // wiped when replaced or released
  IUserConfigs* configs_ = nullptr;
};

}  // namespace zt::admin

#pragma GCC visibility pop

#endif
