// GatewayAddresses: the fixed table of the mail systems the server
// exchanges documents with, cached by the root; GatewayAddress: one of them,
// the parent of the gateway users of its type; GatewayAddressesView: the
// six addresses in the table's order.
#ifndef ZT_ADMIN_MODEL_GATEWAYS_GATEWAY_ADDRESSES_H
#define ZT_ADMIN_MODEL_GATEWAYS_GATEWAY_ADDRESSES_H

#include "admin/model/interfaces/gateway_interfaces.h"
#include "admin/model/pattern/collection_base.h"
#include "admin/model/pattern/item_base.h"
#include "admin/model/pattern/object_array_view.h"
#include "platform/com/com_ptr.h"

// Objects of the model are never seen by name outside the library.
#pragma GCC visibility push(hidden)

namespace zt::admin {

class GatewayAddresses final : public CollectionBase<GatewayAddresses, IGatewayAddresses> {
 public:
  static constexpr CoClassId kClassId = CoClassId::GatewayAddresses;

  HRESULT Create(IAdministrator* pAdm) override;
  HRESULT get_Item(BSTR Key, IGatewayAddress** pVal) override;
  HRESULT get_CreateView(IGatewayAddressesView** pVal) override;
  HRESULT get__NewEnum(IUnknown** pVal) override;
};

class GatewayAddress final : public ItemBase<GatewayAddress, IGatewayAddress> {
 public:
  static constexpr CoClassId kClassId = CoClassId::GatewayAddress;

  HRESULT Create(IAdministrator* pAdm, IGatewayAddresses* pAdrs, BSTR Addrtype, BSTR Comment) override;
  HRESULT get_Address(BSTR* pVal) override;
  HRESULT get_Comment(BSTR* pVal) override;
  HRESULT get_GatewayUsers(IGatewayUsers** pVal) override;

  bool ParentPresent() const { return addresses_.Get() != nullptr; }

 private:
  zt::com::ComPtr<IGatewayAddresses> addresses_;
  char type_[11]{};
  char comment_[81]{};
};

class GatewayAddressesView final
    : public ObjectArrayView<GatewayAddressesView, IGatewayAddressesView, IGatewayAddress, IGatewayAddresses> {
 public:
  static constexpr CoClassId kClassId = CoClassId::GatewayAddressesView;

  // The array grows in steps of 16 entries.
  GatewayAddressesView() : ObjectArrayView(16) {}

  HRESULT Create(IAdministrator* pAdm, IGatewayAddresses* pAdr) override;
};

}  // namespace zt::admin

#pragma GCC visibility pop

#endif
