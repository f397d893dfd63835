// DeviceType: one kind of device the device servers support, read from the
// master (never written); DeviceTypes: the collection of all of them,
// cached by the root (which it holds without a count); DeviceTypesView:
// its object-array view.
#ifndef ZT_ADMIN_MODEL_DEVICES_DEVICE_TYPES_H
#define ZT_ADMIN_MODEL_DEVICES_DEVICE_TYPES_H

#include "admin/model/interfaces/device_type_interfaces.h"
#include "admin/model/pattern/collection_base.h"
#include "admin/model/pattern/item_base.h"
#include "admin/model/pattern/object_array_view.h"
#include "admin/model/records/vovor_records.h"

// Objects of the model are never seen by name outside the library.
#pragma GCC visibility push(hidden)

namespace zt::admin {

class DeviceType final : public ItemBase<DeviceType, IDeviceType> {
 public:
  static constexpr CoClassId kClassId = CoClassId::DeviceType;

  HRESULT Load(BSTR Key, IAdministrator* pAdm) override;
  HRESULT get_IsNew(LONG* pVal) override;
  HRESULT get_TypeName(BSTR* pVal) override;
  HRESULT get_Comment(BSTR* pVal) override;
  HRESULT put_Comment(BSTR newVal) override;
  HRESULT get_MinLines(SHORT* pVal) override;
  HRESULT put_MinLines(SHORT newVal) override;
  HRESULT get_MaxLines(SHORT* pVal) override;
  HRESULT put_MaxLines(SHORT newVal) override;
  HRESULT get_LineCapsSet(LONG* pVal) override;
  HRESULT put_LineCapsSet(LONG newVal) override;
  HRESULT get_DeviceCapsSet(LONG* pVal) override;
  HRESULT put_DeviceCapsSet(LONG newVal) override;

 private:
  template <class T>
  HRESULT GetNumber(const char* name, const T& field, T* pVal);
  template <class T>
  HRESULT PutNumber(const char* name, T* field, T value);

  o_faxg record_{};
};

class DeviceTypes final : public CollectionBase<DeviceTypes, IDeviceTypes> {
 public:
  static constexpr CoClassId kClassId = CoClassId::DeviceTypes;

  HRESULT Create(IAdministrator* pAdm) override;
  HRESULT get_Item(BSTR Key, IDeviceType** pVal) override;
  HRESULT get_CreateView(IDeviceTypesView** pVal) override;
  HRESULT get__NewEnum(IUnknown** pVal) override;
};

class DeviceTypesView final
    : public ObjectArrayView<DeviceTypesView, IDeviceTypesView, IDeviceType, IDeviceTypes> {
 public:
  static constexpr CoClassId kClassId = CoClassId::DeviceTypesView;

  HRESULT Create(IAdministrator* pAdm, IDeviceTypes* pDeviceTypes) override;
};

}  // namespace zt::admin

#pragma GCC visibility pop

#endif
