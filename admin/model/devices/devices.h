// Devices: the devices of one device server, cached by its Server (with
// reference forwarding, so neither keeps the other alive); DevicesView: its
// object-array view of the server's primary devices.
#ifndef ZT_ADMIN_MODEL_DEVICES_DEVICES_H
#define ZT_ADMIN_MODEL_DEVICES_DEVICES_H

#include "admin/model/interfaces/device_interfaces.h"
#include "admin/model/pattern/collection_base.h"
#include "admin/model/pattern/object_array_view.h"
#include "admin/model/pattern/parent_forwarding.h"

// Objects of the model are never seen by name outside the library.
#pragma GCC visibility push(hidden)

namespace zt::admin {

class Devices final : public ParentForwarding<CollectionBase<Devices, IDevices>> {
 public:
  static constexpr CoClassId kClassId = CoClassId::Devices;

  HRESULT Create(IAdministrator* pAdm, IServer* pServer) override;
  HRESULT Add(IDevice* Device) override;
  HRESULT Remove(IDevice* Device) override;
  HRESULT get_Item(BSTR Key, IDevice** pVal) override;
  HRESULT get_CreateView(IDevicesView** pVal) override;
  HRESULT get_Server(IServer** pVal) override;
  HRESULT get__NewEnum(IUnknown** pVal) override;

 private:
  HRESULT CheckBoth() { return Check(server_ != nullptr); }

  IServer* server_ = nullptr;  // not counted: see ParentForwarding
};

class DevicesView final : public ObjectArrayView<DevicesView, IDevicesView, IDevice, IDevices> {
 public:
  static constexpr CoClassId kClassId = CoClassId::DevicesView;

  HRESULT Create(IAdministrator* pAdm, IDevices* pDevices) override;
  HRESULT get_Server(IServer** pVal) override;
};

}  // namespace zt::admin

#pragma GCC visibility pop

#endif
