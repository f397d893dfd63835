/*
 * Gives access to the devices of one server. The collection loads a device by key and passes Add
 * and Remove on to the device's own Save and Delete, while the view gathers the server's primary
 * devices. For this the view obtains the master's list once, puts it in hand for the thread and
 * reads records and types ahead, so that the loads that follow can find their answers without
 * further calls. These helpers have to live until the last device is loaded.
 */
#include "admin/model/devices/devices.h"

#include <strings.h>

#include <string>
#include <vector>

#include "admin/model/devices/device.h"
#include "admin/model/devices/device_reads.h"
#include "admin/model/pattern/member_trace.h"
#include "common/xdr/fixed_fields.h"
#include "platform/com/ansi.h"

namespace zt::admin {

// --------------------------------------------------------------- Devices

HRESULT Devices::Create(IAdministrator* pAdm, IServer* pServer) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Create", hr);
  adm_.Hold(pAdm);
  server_ = pServer;
  HoldParent(pServer);
  return hr;
}

// A key the master does not know gives a new device of this server.
HRESULT Devices::get_Item(BSTR Key, IDevice** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Item", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = nullptr;
  if (FAILED(hr = CheckBoth())) return hr;
  // SysStringLen gives 0 for a null key as well, so null and empty are refused alike.
  if (SysStringLen(Key) == 0) return hr = FailLabel(Class(), E_INVALIDARG, "DevKeyShort", "The Key is too short");
  zt::com::ComPtr<IDevice> device;
  if (FAILED(hr = CreateObject(CoClassOf(CoClassId::Device), &device))) return hr;
  BSTR host = nullptr;
  if (FAILED(hr = server_->get_HostName(&host))) return hr;
  // The host serves only a device the master does not know, which takes it as its servers. It is
  // freed before the result is tested, so a failed load does not leak it.
  hr = device->Load(Key, host, adm_.Get());
  SysFreeString(host);
  if (FAILED(hr)) return hr;
  *pVal = device.Detach();
  return hr;
}

HRESULT Devices::Add(IDevice* Device) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Add", hr);
  if (FAILED(hr = CheckBoth())) return hr;
  if (!Device) return hr = E_INVALIDARG;
  return hr = Device->Save(adm_.Get());
}

HRESULT Devices::Remove(IDevice* Device) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Remove", hr);
  if (FAILED(hr = CheckBoth())) return hr;
  if (!Device) return hr = E_INVALIDARG;
  return hr = Device->Delete(adm_.Get());
}

HRESULT Devices::get_CreateView(IDevicesView** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_CreateView", hr);
  if (FAILED(hr = CheckBoth())) return hr;
  return hr = NewView(CoClassId::DevicesView, [this](IDevicesView* view) { return view->Create(adm_.Get(), this); },
                      pVal);
}

HRESULT Devices::get_Server(IServer** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Server", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = nullptr;
  if (FAILED(hr = CheckBoth())) return hr;
  server_->AddRef();
  *pVal = server_;
  return hr;
}

HRESULT Devices::get__NewEnum(IUnknown** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("_NewEnum", hr);
  return hr = NewEnum(&Devices::get_CreateView, pVal);
}

// ----------------------------------------------------------- DevicesView

HRESULT DevicesView::get_Server(IServer** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Server", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = nullptr;
  if (FAILED(hr = Check())) return hr;
  return hr = collection_->get_Server(pVal);
}

// The primary devices of this server: host and key compared without
// regard to letter case.
HRESULT DevicesView::Create(IAdministrator* pAdm, IDevices* pDevices) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Create", hr);
  if (FAILED(hr = Attach(pAdm, pDevices))) return hr;
  zt::com::ComPtr<IServer> server;
  if (FAILED(hr = get_Server(server.Put()))) return hr;
  BSTR host = nullptr;
  if (FAILED(hr = server->get_HostName(&host))) return hr;
  const std::string name = zt::com::BstrToAnsi(host);
  LONG level = 0;
  std::shared_ptr<const MasterDevices> list;
  if (SUCCEEDED(hr = pAdm->get_Version(&level))) hr = PassDeviceList(Class(), pAdm, level, &list);
  // Stands in for the list when the version or the list could not be had. No primaries are found
  // then, and control runs down to the common cleanup with hr still set.
  static const MasterDevices kNone;
  const std::vector<a_faxl_v1>& devices = list ? list->entries : kNone.entries;
  // Device::LoadLines finds the list through this object and looks up its secondaries by box. It
  // is declared after list and so is destroyed before it.
  const DeviceListInHand in_hand(pAdm, level, list ? *list : kNone);
  // The pointers lead into the entries of list, whose shared ownership keeps them valid even if
  // the thread's kept list is dropped meanwhile.
  std::vector<const a_faxl_v1*> primaries;
  for (const a_faxl_v1& entry : devices)
    if (strcasecmp(entry.theta_id, name.c_str()) == 0 && strcasecmp(entry.line_id, entry.box_id) == 0)
      primaries.push_back(&entry);
  DeviceReads records(pAdm, false);
  DeviceTypeReads types(pAdm, true);
  RpcClient* master = nullptr;
  if (SUCCEEDED(hr) && !primaries.empty() && SUCCEEDED(hr = MasterClient(Class(), pAdm, &master)))
    ReadDevicesAhead(pAdm, master, level, *list, primaries, &records, &types);
  for (const a_faxl_v1* entry : primaries) {
    if (FAILED(hr)) break;
    BSTR key = zt::com::AnsiToBstr(ztxdr::FieldText(entry->line_id));
    if (!key) {
      hr = FailOutOfMemory();
      break;
    }
    // The first device that fails to load ends the loop, and its error becomes the result.
    hr = AppendItem(CoClassOf(CoClassId::Device), [&](IDevice* device) { return device->Load(key, host, pAdm); });
    SysFreeString(key);
  }
  // The loads above still need the host, so it is freed only here, where success and failure meet.
  SysFreeString(host);
  cursor_.cursor = 0;
  return hr;
}

}  // namespace zt::admin
