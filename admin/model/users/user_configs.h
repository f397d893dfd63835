// UserConfig: one named value of a user, a detached copy that changes the
// server only through its collection's Add. UserConfigs: the values of one
// user, cached by the user (which it keeps without a count, forwarding its
// references instead). UserConfigsView: the values paged 16 at a time, from
// the user server's newer procedure or, on an old user server, its older one.
#ifndef ZT_ADMIN_MODEL_USERS_USER_CONFIGS_H
#define ZT_ADMIN_MODEL_USERS_USER_CONFIGS_H

#include <array>

#include "admin/model/interfaces/user_interfaces.h"
#include "admin/model/pattern/paging_view.h"
#include "admin/model/pattern/parent_forwarding.h"
#include "common/rpc/rpc_client.h"
#include "common/xdr/user_records.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/com/dispatch.h"

// Objects of the model are never seen by name outside the library.
#pragma GCC visibility push(hidden)

namespace zt::admin {

class UserConfig final : public zt::com::ComObject<UserConfig, zt::com::DispatchImpl<IUserConfig>,
                                                   zt::com::SupportErrorInfoImpl<IUserConfig>> {
 public:
  static constexpr CoClassId kClassId = CoClassId::UserConfig;

  HRESULT Create(char* Name, char* Value) override;
  HRESULT get_Name(BSTR* pVal) override;
  HRESULT get_Value(BSTR* pVal) override;
  HRESULT put_Value(BSTR newVal) override;

 private:
  a_str31 name_{};
  a_str81 value_{};
};

class UserConfigs final
    : public ParentForwarding<zt::com::ComObject<UserConfigs, zt::com::DispatchImpl<IUserConfigs>,
                                                 zt::com::SupportErrorInfoImpl<IUserConfigs>>> {
 public:
  static constexpr CoClassId kClassId = CoClassId::UserConfigs;

  HRESULT get__NewEnum(IUnknown** pVal) override;
  HRESULT Create(IUser* pUser) override;
  HRESULT get_Item(BSTR Key, IUserConfig** pVal) override;
  HRESULT Add(IUserConfig* pVal) override;
  HRESULT Remove(IUserConfig* pVal) override;
  HRESULT get_CreateView(IUserConfigsView** pVal) override;
  HRESULT GetClient(LONG* pClnt) override;
  HRESULT get_UserName(BSTR* pVal) override;

 private:
  HRESULT Check();
  // The user server's client; a remote user has none and is refused.
  HRESULT Server(RpcClient** client);

  IUser* user_ = nullptr;  // not counted: see ParentForwarding
  RpcClient* client_ = nullptr;
  a_userid user_name_{};
};

// A page entry: a value's name and its value.
struct ConfigEntry {
  std::array<char, 31> name{};
  std::array<char, 81> value{};
};

class UserConfigsView final
    : public PagingView<UserConfigsView, IUserConfigsView, IUserConfig, ConfigEntry, 16> {
 public:
  static constexpr CoClassId kClassId = CoClassId::UserConfigsView;

  HRESULT Create(IUserConfigs* pConfs) override;

  // The paging view's hooks.
  HRESULT Check();
  static ConfigEntry FirstKey();
  static ConfigEntry LastKey();
  HRESULT FetchBlock(const ConfigEntry& from, bool forward, Page* page);
  HRESULT ItemOf(const ConfigEntry& entry, IUserConfig** item);
  void ShareReferences(UserConfigsView* copy);

 private:
  HRESULT FetchOld(const char* user, const ConfigEntry& from, bool forward, Page* page);

  zt::com::ComPtr<IUserConfigs> configs_;
  RpcClient* client_ = nullptr;
};

// The user's PIN is a secret: lists and items name the value "PINCODE" (in
// any case) but never hand out what it holds.
bool IsSecretValue(const char* name);

}  // namespace zt::admin

#pragma GCC visibility pop

#endif
