// Device: one line of a device server. It holds the device record in its
// newest form whatever the master's level, exchanges it with the master in
// the form the level selects, owns the secondary devices of a primary with
// several lines, and starts, stops and terminates its driver through the
// device server's host.
#ifndef ZT_ADMIN_MODEL_DEVICES_DEVICE_H
#define ZT_ADMIN_MODEL_DEVICES_DEVICE_H

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "admin/model/interfaces/device_interfaces.h"
#include "admin/model/pattern/item_base.h"
#include "admin/model/pattern/list_stand_ins.h"
#include "admin/model/records/vovor_records.h"
#include "common/rpc/rpc_client.h"
#include "platform/com/com_ptr.h"

// Objects of the model are never seen by name outside the library.
#pragma GCC visibility push(hidden)

namespace zt::admin {

class Device final : public ItemBase<Device, IDevice> {
 public:
  static constexpr CoClassId kClassId = CoClassId::Device;

  Device() = default;
  ~Device() override;

#define ZT_DEVICE_DECLARE(kind, id, name, flags, help, params) \
  HRESULT ZT_COM_METHOD_NAME(kind, name) params override;
  ZT_IDEVICE_MEMBERS(ZT_DEVICE_DECLARE)
#undef ZT_DEVICE_DECLARE

 private:
  // Checks of the properties, each with its report (device_properties.cpp).
  HRESULT CheckType();                  // T
  HRESULT CheckDeviceCaps(LONG mask);   // D(mask)
  HRESULT CheckLineCaps(LONG mask);     // L(mask)
  HRESULT CheckLevel();                 // V
  HRESULT CheckAllLines();              // A
  HRESULT CheckPrimaryAlone();          // P
  HRESULT CheckLine(SHORT line);        // N
  bool Primary() const;
  LONG DeviceCaps() const;
  LONG LineCaps() const;

  // Storage (device_storage.cpp).
  HRESULT Begin(IAdministrator* adm, const a_userid& key);
  HRESULT Fetch(RpcClient* master, const a_userid& key);
  HRESULT Store(RpcClient* master);
  // The type named by TypId; wipe empties TypId when the master does not
  // know it (the getter), Load keeps the name.
  HRESULT LookupType(bool wipe, IDeviceType** type);
  HRESULT LoadLines();
  void ReleaseLines();
  // Save or Delete of every held secondary device, line 2 upward.
  HRESULT EachSecondary(bool save);

  // Control (device_control.cpp).
  HRESULT Connect(bool theta, RpcClient** client);
  HRESULT StartOrStop(const char* member, bool start);

  a_faxl_v1 record_{};
  LONG level_ = 0;
  BOOL all_lines_ = TRUE;
  SHORT max_lines_ = 0;
  SHORT min_lines_ = 0;
  SHORT line_count_ = 1;
  std::vector<IDevice*> lines_;  // slot i holds line i + 2
  BOOL auto_restart_ = FALSE;
  zt::com::ComPtr<IDeviceType> type_;
  RpcClient* lambda_ = nullptr;
  RpcClient* theta_ = nullptr;
};

// The master's device list, in the form the level selects, as records of
// the newest form; in_read_form (when given) tells for each entry whether it
// came in the form the single read of a device answers in at that level.
HRESULT MasterDeviceList(const CoClassInfo& cls, IAdministrator* adm, LONG level, std::vector<a_faxl_v1>* devices,
                         std::vector<bool>* in_read_form = nullptr);

struct MasterDevices {
  std::vector<a_faxl_v1> entries;
  std::vector<bool> in_read_form;
  ListStandIns names;                                            // of the entries
  std::unordered_map<std::string, std::vector<size_t>> boxes;  // entries by BoxId, in list order

  // Fills names and boxes from the entries.
  void Index();
  // The entries whose BoxId is box, in list order.
  const std::vector<size_t>& Box(const char* box) const;
};

// The master's device list for a devices view: during a pass over the
// servers (servers_pass.h) the one fetched first in the pass, else fetched
// now. A failed fetch is not kept.
HRESULT PassDeviceList(const CoClassInfo& cls, IAdministrator* adm, LONG level,
                       std::shared_ptr<const MasterDevices>* devices);
// A device written through the model: the pass fetches the list again.
void ForgetPassDeviceList();

// A device list just fetched, handed to the loads that run on this thread
// while it is held (a view's devices load their lines from it instead of
// fetching the whole list again for each device).
class DeviceListInHand {
 public:
  DeviceListInHand(IAdministrator* adm, LONG level, const MasterDevices& devices);
  ~DeviceListInHand();
  DeviceListInHand(const DeviceListInHand&) = delete;
  DeviceListInHand& operator=(const DeviceListInHand&) = delete;

  // The list held for that root and level, or null.
  static const MasterDevices* Find(IAdministrator* adm, LONG level);

 private:
  IAdministrator* adm_;
  LONG level_;
  const MasterDevices& devices_;
  const DeviceListInHand* outer_;
};

}  // namespace zt::admin

#pragma GCC visibility pop

#endif
