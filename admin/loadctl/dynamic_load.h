// The loader control: one object per control a form places beside a list
// view. It keeps the request size and the owner's end mark, and persists its
// extent and ItemsLoadCount in the 18-byte stream form or a property bag.
#ifndef ZT_ADMIN_LOADCTL_DYNAMIC_LOAD_H
#define ZT_ADMIN_LOADCTL_DYNAMIC_LOAD_H

#include <cstdint>

#include "admin/loadctl/dynload_interface.h"
#include "platform/com/com_object.h"
#include "platform/com/persist.h"

namespace zt::loadctl {

// The stream form: version, _cx, _cy, the variant type and the value of
// ItemsLoadCount, little-endian.
inline constexpr std::uint32_t kStreamVersion = 0x0B00;
inline constexpr std::uint32_t kStreamSize = 18;
// Two inches in HIMETRIC, the extent of a new control.
inline constexpr std::uint32_t kDefaultExtent = 5080;
inline constexpr LONG kDefaultLoadCount = 50;

class DynamicLoad final
    : public zt::com::ComObject<DynamicLoad, zt::com::DispatchImpl<IDynamicLoad>, IPersistStreamInit,
                                IPersistPropertyBag, zt::com::SupportErrorInfoImpl<IDynamicLoad>> {
 public:
  DynamicLoad() = default;
  ~DynamicLoad() override;

  // IDynamicLoad
  HRESULT put_ListViewHandle(LONG newVal) override;
  HRESULT get_ItemsLoadCount(LONG* pVal) override;
  HRESULT put_ItemsLoadCount(LONG newVal) override;
  HRESULT get_EndItems(LONG* pVal) override;
  HRESULT put_EndItems(LONG newVal) override;
  HRESULT get_ItemsToLoad(LONG* pVal) override;
  HRESULT LoadData() override;

  // IPersist, shared by both persistence interfaces.
  HRESULT GetClassID(CLSID* pClassID) override;
  // IPersistStreamInit
  HRESULT IsDirty() override;
  HRESULT Load(IStream* pStm) override;
  HRESULT Save(IStream* pStm, BOOL fClearDirty) override;
  HRESULT GetSizeMax(ULARGE_INTEGER* pCbSize) override;
  HRESULT InitNew() override;
  // IPersistPropertyBag
  HRESULT Load(IPropertyBag* pPropBag, IErrorLog* pErrorLog) override;
  HRESULT Save(IPropertyBag* pPropBag, BOOL fClearDirty, BOOL fSaveAllProperties) override;

  // What the list view's subclass procedure reads and sets.
  LONG LoadCount() const { return items_load_count_; }
  bool Ended() const { return end_items_ != 0; }
  void SetItemsToLoad(LONG count) { items_to_load_ = count; }

 private:
  LONG items_load_count_ = kDefaultLoadCount;
  LONG end_items_ = 0;
  LONG list_view_handle_ = 0;
  LONG items_to_load_ = 0;
  std::uint32_t cx_ = kDefaultExtent;
  std::uint32_t cy_ = kDefaultExtent;
  bool dirty_ = false;
};

}  // namespace zt::loadctl

#endif
