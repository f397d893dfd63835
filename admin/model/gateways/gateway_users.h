// GatewayUsers: the gateway users of one gateway address, kept on the
// master under the address type; GatewayUser: one of them, a mail address
// tied to an extension; GatewayUsersView: a paging view that asks the
// master for blocks of 16 mail addresses as it moves.
#ifndef ZT_ADMIN_MODEL_GATEWAYS_GATEWAY_USERS_H
#define ZT_ADMIN_MODEL_GATEWAYS_GATEWAY_USERS_H

#include <array>

#include "admin/model/interfaces/gateway_interfaces.h"
#include "admin/model/pattern/collection_base.h"
#include "admin/model/pattern/item_base.h"
#include "admin/model/pattern/paging_view.h"
#include "common/xdr/event_records.h"
#include "platform/com/com_ptr.h"

// Objects of the model are never seen by name outside the library.
#pragma GCC visibility push(hidden)

namespace zt::admin {

class GatewayUsers final : public CollectionBase<GatewayUsers, IGatewayUsers> {
 public:
  static constexpr CoClassId kClassId = CoClassId::GatewayUsers;

  HRESULT get__NewEnum(IUnknown** pVal) override;
  HRESULT Create(IAdministrator* pAdm, IGatewayAddress* pAdr) override;
  HRESULT Add(IGatewayUser* User) override;
  HRESULT get_Item(BSTR Key, IGatewayUser** pVal) override;
  HRESULT Remove(IGatewayUser* User) override;
  HRESULT get_CreateView(IGatewayUsersView** pVal) override;

 private:
  HRESULT CheckBoth() { return Check(address_.Get() != nullptr); }

  zt::com::ComPtr<IGatewayAddress> address_;
};

class GatewayUser final : public ItemBase<GatewayUser, IGatewayUser> {
 public:
  static constexpr CoClassId kClassId = CoClassId::GatewayUser;

  HRESULT Load(IAdministrator* pAdm, IGatewayAddress* pAdr, BSTR MailAdr) override;
  HRESULT Save(IAdministrator* pAdm) override;
  HRESULT Delete(IAdministrator* pAdm) override;
  HRESULT get_MailAddress(BSTR* pVal) override;
  HRESULT get_MatchExtension(BSTR* pVal) override;
  HRESULT put_MatchExtension(BSTR newVal) override;
  HRESULT get_IsNew(LONG* pVal) override;

  bool ParentPresent() const { return address_.Get() != nullptr; }

 private:
  // The status answer of a put or delete: 0 is done.
  HRESULT Answer(const short* status, RpcClient* client, const char* procedure, BOOL is_new_after);

  zt::com::ComPtr<IGatewayAddress> address_;
  LONG version_ = 0;
  a_put_gwuser_i record_{};
};

// A page entry: a mail address of 80 characters and its NUL.
using MailKey = std::array<char, 81>;

class GatewayUsersView final
    : public PagingView<GatewayUsersView, IGatewayUsersView, IGatewayUser, MailKey, 16> {
 public:
  static constexpr CoClassId kClassId = CoClassId::GatewayUsersView;

  HRESULT Create(IAdministrator* pAdm, IGatewayAddress* pAdr) override;

  // The paging view's hooks.
  HRESULT Check();
  static MailKey FirstKey();
  static MailKey LastKey();
  HRESULT FetchBlock(const MailKey& from, bool forward, Page* page);
  HRESULT ItemOf(const MailKey& entry, IGatewayUser** item);
  void ShareReferences(GatewayUsersView* copy);

 private:
  AdminRef adm_;
  zt::com::ComPtr<IGatewayAddress> address_;
};

}  // namespace zt::admin

#pragma GCC visibility pop

#endif
