// A device's record at the master (Load, Load2, Save, Delete) in the form
// the master's level selects, and the secondary devices of a primary.
#include <cstring>
#include <memory>
#include <string>

#include "admin/model/devices/device.h"
#include "admin/model/devices/device_reads.h"
#include "admin/model/devices/device_record.h"
#include "admin/model/errors/labels.h"
#include "admin/model/pattern/hand_over.h"
#include "admin/model/pattern/member_trace.h"
#include "admin/model/pattern/servers_pass.h"
#include "admin/model/stubs/vovor_stubs.h"
#include "common/trace/trace.h"
#include "common/xdr/fixed_fields.h"
#include "platform/com/ansi.h"
#include "platform/com/error_info.h"

namespace zt::admin {
namespace {

template <size_t N>
void SetField(char (&field)[N], const char* text) {
  ztxdr::SetFieldText(field, text);
}

// The master's device list in the newest form, whatever the level. The old
// list holds the old record a single read answers; a versioned entry is in
// the read's form when its version is the one the read asks for.
HRESULT DeviceList(const CoClassInfo& cls, RpcClient* master, LONG level, std::vector<a_faxl_v1>* devices,
                   std::vector<bool>* in_read_form) {
  if (level < kFirstNewDeviceLevel) {
    int32_t selection = 0;
    a_get_faxl_ll_o* list = o_get_faxl_ll_1(&selection, master);
    if (!list) return FailRpcCall(cls, master, "o_get_faxl_ll_1");
    for (o_faxl_node* node = list->list; node; node = node->next) {
      devices->push_back(DeviceFromOld(node->device));
      if (in_read_form) in_read_form->push_back(true);
    }
    // The entries were copied by value above, so the decoded nodes can be released here; nothing
    // in devices points into them.
    xdr_free(reinterpret_cast<xdrproc_t>(xdr_a_get_faxl_ll_o), reinterpret_cast<char*>(list));
    return S_OK;
  }
  a_get_faxl_new_ll_i request{};
  request.version = 0;
  a_get_faxl_new_ll_o* list = o_get_faxl_new_ll_1(&request, master);
  if (!list) return FailRpcCall(cls, master, "o_get_faxl_new_ll_1");
  // This is the version a single read at this level would ask for; the key plays no part here, so
  // an empty one is passed.
  const int32_t read_version = DeviceRecordRequest(level, a_userid{}).version;
  for (a_faxl_new_node* node = list->list; node; node = node->next) {
    devices->push_back(node->device.version == 0 ? DeviceFromV0(node->device.u.v0) : node->device.u.v1);
    // The flags run parallel to devices, index for index. When the read asks for version 1, a
    // version 0 entry gets false, although the line above has already converted it.
    if (in_read_form) in_read_form->push_back(node->device.version == read_version);
  }
  xdr_free(reinterpret_cast<xdrproc_t>(xdr_a_get_faxl_new_ll_o), reinterpret_cast<char*>(list));
  return S_OK;
}

}  // namespace

// Used by the view too.
HRESULT MasterDeviceList(const CoClassInfo& cls, IAdministrator* adm, LONG level, std::vector<a_faxl_v1>* devices,
                         std::vector<bool>* in_read_form) {
  if (!adm) return FailNotConnected(cls);
  RpcClient* master;
  HRESULT hr = MasterClient(cls, adm, &master);
  if (FAILED(hr)) return hr;
  return DeviceList(cls, master, level, devices, in_read_form);
}

namespace {

// Head of this thread's chain of lists in hand, innermost first and linked through outer_. It is
// null while no DeviceListInHand lives on the thread.
thread_local const DeviceListInHand* held_list = nullptr;

// The last kept list of this thread, looked up by root and level. Device::Store and Device::Delete
// drop it, because their calls change what the master would list.
thread_local PassValue<MasterDevices> pass_devices;

}  // namespace

HRESULT PassDeviceList(const CoClassInfo& cls, IAdministrator* adm, LONG level,
                       std::shared_ptr<const MasterDevices>* devices) {
  // The assignment is intended: a kept list goes straight to the caller, and a miss leaves the
  // result null, which is also what the caller sees when the fetch below fails.
  if ((*devices = pass_devices.Find(adm, level))) return S_OK;
  auto fetched = std::make_shared<MasterDevices>();
  const HRESULT hr = MasterDeviceList(cls, adm, level, &fetched->entries, &fetched->in_read_form);
  if (FAILED(hr)) return hr;
  // The index is built before the list is shared, since holders get it as const and look boxes up
  // without building anything. Keep shares the same object that is then moved to the caller.
  fetched->Index();
  pass_devices.Keep(adm, level, fetched);
  *devices = std::move(fetched);
  return S_OK;
}

void ForgetPassDeviceList() { pass_devices.Forget(); }

void MasterDevices::Index() {
  names = ListStandIns(entries, [](const a_faxl_v1& entry) -> const auto& { return entry.line_id; });
  // Clearing first keeps a second call from doubling the positions. With entries 0 and 3 both in
  // box A, boxes[A] becomes {0, 3}, in list order.
  boxes.clear();
  for (size_t i = 0; i < entries.size(); ++i) boxes[ztxdr::FieldText(entries[i].box_id)].push_back(i);
}

const std::vector<size_t>& MasterDevices::Box(const char* box) const {
  // The shared empty vector lets an unknown box be answered by reference, so callers can loop over
  // the result without a test.
  static const std::vector<size_t> kNone;
  auto it = boxes.find(box);
  return it == boxes.end() ? kNone : it->second;
}

// Puts the list at the head of the thread's chain. Only a reference is kept, so the list must
// outlive this object, and objects must be destroyed in reverse order of creation, because the
// destructor simply restores the previous head.
DeviceListInHand::DeviceListInHand(IAdministrator* adm, LONG level, const MasterDevices& devices)
    : adm_(adm), level_(level), devices_(devices), outer_(held_list) {
  held_list = this;
}

DeviceListInHand::~DeviceListInHand() { held_list = outer_; }

// Searches from the innermost list outward. Root and level must both match, as the same entries
// read at another level may have been converted from another form.
const MasterDevices* DeviceListInHand::Find(IAdministrator* adm, LONG level) {
  for (const DeviceListInHand* in = held_list; in; in = in->outer_)
    if (in->adm_ == adm && in->level_ == level) return &in->devices_;
  return nullptr;
}

Device::~Device() {
  ReleaseLines();
  for (RpcClient* client : {lambda_, theta_})
    if (client) RpcClntDestroy(client);
}

// A primary names itself as its box, while a secondary carries the line_id of its primary there.
// The comparison respects letter case.
bool Device::Primary() const { return std::strcmp(record_.line_id, record_.box_id) == 0; }

// ------------------------------------------------------------------ record

HRESULT Device::Fetch(RpcClient* master, const a_userid& key) {
  // An answer read ahead is taken first and saves the call. A failure read ahead is reported here,
  // as if this device's own call had failed.
  DeviceReads::Answer held;
  if (DeviceReads::Take(adm_.Get(), DeviceRecordKey(key), &held)) {
    if (held.failure) return FailRpcCall(Class(), *held.failure);
    record_ = held.record;
    return S_OK;
  }
  if (level_ < kFirstNewDeviceLevel) {
    a_userid name;
    SetField(name, key);
    o_faxl* old = o_get_faxl_1(&name, master);
    if (!old) return FailRpcCall(Class(), master, "o_get_faxl_1");
    record_ = DeviceFromOld(*old);
    return S_OK;
  }
  a_get_faxl_new_i request = DeviceRecordRequest(level_, key);
  a_get_faxl_new_o* answer = o_get_faxl_new_1(&request, master);
  if (!answer) return FailRpcCall(Class(), master, "o_get_faxl_new_1");
  // The answer is converted into record_ before it is freed. A key the master does not know is no
  // failure at this point; Begin recognises it by the empty line_id.
  record_ = DeviceFromAnswer(*answer);
  xdr_free(reinterpret_cast<xdrproc_t>(xdr_a_get_faxl_new_o), reinterpret_cast<char*>(answer));
  return S_OK;
}

HRESULT Device::Store(RpcClient* master) {
  if (level_ < kFirstNewDeviceLevel) {
    o_faxl old = DeviceToOld(record_);
    bool_t* stored = o_put_faxl_1(&old, master);
    // The kept list is dropped before the result is looked at, because a call that reports failure
    // may still have changed the master's data.
    ForgetPassDeviceList();
    if (!stored) return FailRpcCall(Class(), master, "o_put_faxl_1");
    if (!*stored)
      return FailLabel(Class(), E_FAIL, "DevCantStore",
                       "Can not store the device.\r\nMaybe there are too many lines already configured");
    return S_OK;
  }
  a_faxl_new device{};
  if (level_ < kFirstVersion1Level) {
    // Version 0 gets a refusal instead of a silent cut: a prefix of 10 characters passes, one of
    // 11 does not. strnlen stays inside the field even if no terminator is there.
    if (strnlen(record_.number_prefix, sizeof record_.number_prefix) > 10)
      return FailLabel(Class(), E_FAIL, "OldVovor", "Cannot store long receive prefix (max 10 chars, old vovor).\r\n");
    // Version 0 has no field for the CSI prefix, so DeviceToV0 would drop it without notice.
    if (record_.csi_prefix[0])
      return FailLabel(Class(), E_FAIL, "OldVovor", "Cannot store CSI %s (old vovor).\r\n", record_.csi_prefix);
    device.version = 0;
    device.u.v0 = DeviceToV0(record_);
  } else {
    device.version = 1;
    device.u.v1 = record_;
  }
  short* status = o_put_faxl_new_1(&device, master);
  ForgetPassDeviceList();
  if (!status) return FailRpcCall(Class(), master, "o_put_faxl_new_1");
  if (*status != 0)
    return FailLabel(Class(), E_FAIL, "DevCantStore5", "Can not store the device.\r\n%s", ServerErrorText(*status));
  return S_OK;
}

// --------------------------------------------------------------- the type

HRESULT Device::LookupType(bool wipe, IDeviceType** out) {
  *out = nullptr;
  HRESULT hr = Check();
  zt::com::ComPtr<IDeviceTypes> types;
  zt::com::ComPtr<IDeviceType> type;
  if (SUCCEEDED(hr)) hr = adm_.Get()->get_DeviceTypes(types.Put());
  if (SUCCEEDED(hr)) {
    BSTR key = zt::com::AnsiToBstr(ztxdr::FieldText(record_.typ_id));
    hr = key ? types->get_Item(key, type.Put()) : FailOutOfMemory();
    SysFreeString(key);
  }
  LONG is_new = TRUE;
  // get_Item succeeds for a name the master does not know and returns a type marked new. Turning
  // that into E_INVALIDARG sends it through the same branch as a refused lookup.
  if (SUCCEEDED(hr) && SUCCEEDED(hr = type->get_IsNew(&is_new)) && is_new) hr = E_INVALIDARG;
  if (hr == E_ACCESSDENIED || hr == E_INVALIDARG) {
    if (wipe) std::memset(record_.typ_id, 0, sizeof record_.typ_id);
    // The failed lookup may have left error information on the thread; it is cleared because this
    // method reports success.
    SetErrorInfo(0, nullptr);
    return S_OK;  // no usable type: a null result
  }
  if (FAILED(hr)) return hr;
  *out = type.Detach();
  return S_OK;
}

// ------------------------------------------------------------------ lines

void Device::ReleaseLines() {
  for (IDevice*& line : lines_) {
    if (IDevice* held = line) {
      // The slot is emptied before the release, so that code run by the release cannot find a
      // pointer to an object that is going away.
      line = nullptr;
      held->Release();
    }
  }
  lines_.clear();
}

// Entries whose line number has no slot (outside 2 to MaxLines) are left
// out, so that no list can put a device outside the table.
HRESULT Device::LoadLines() {
  // The count includes the device itself, so it starts at 1 and grows with each secondary put into
  // a slot.
  line_count_ = 1;
  if (!type_) return S_OK;
  ReleaseLines();
  HRESULT hr = type_->get_MaxLines(&max_lines_);
  if (SUCCEEDED(hr)) hr = type_->get_MinLines(&min_lines_);
  LONG all = FALSE;
  if (SUCCEEDED(hr)) hr = get_ControlsAllLines(&all);
  if (FAILED(hr)) return hr;
  all_lines_ = all ? TRUE : FALSE;
  if (all_lines_ || max_lines_ < 2) return S_OK;
  lines_.assign(static_cast<size_t>(max_lines_ - 1), nullptr);
  // A list in hand is looked up by box; one fetched here is walked whole.
  std::vector<a_faxl_v1> fetched;
  std::vector<size_t> every;
  const MasterDevices* held = DeviceListInHand::Find(adm_.Get(), level_);
  if (!held) {
    if (FAILED(hr = MasterDeviceList(Class(), adm_.Get(), level_, &fetched))) return hr;
    for (size_t i = 0; i < fetched.size(); ++i) every.push_back(i);
  }
  const std::vector<a_faxl_v1>& devices = held ? held->entries : fetched;
  for (size_t i : held ? held->Box(record_.line_id) : every) {
    const a_faxl_v1& entry = devices[i];
    // The box test matters for a list walked whole; the second test leaves out the primary, which
    // is in its own box too.
    if (std::strcmp(entry.box_id, record_.line_id) != 0 || std::strcmp(entry.line_id, record_.line_id) == 0)
      continue;
    // A slot already taken counts as no slot: of two entries with the same line number the first
    // in the list wins, and the other is only traced.
    if (entry.line_number < 2 || entry.line_number > max_lines_ || lines_[entry.line_number - 2]) {
      TracePrintf(__FILE__, __LINE__, TRACE_WARNING, "device %s: line %d of %s has no slot\n",
                  record_.line_id, static_cast<int>(entry.line_number), entry.line_id);
      continue;
    }
    a_userid line_id;
    std::memcpy(line_id, entry.line_id, sizeof line_id);
    zt::com::ComPtr<IDevice> line;
    if (FAILED(hr = CreateObject(CoClassOf(CoClassId::Device), &line))) return hr;
    // Load2 does not call LoadLines, so loading the secondaries goes one level deep and cannot
    // recurse.
    if (FAILED(hr = line->Load2(adm_.Get(), record_.typ_id, line_id, record_.line_id, record_.theta_id,
                                record_.alpha_id, entry.line_number)))
      return hr;
    // The slot takes over the reference from the smart pointer; ReleaseLines or putref_Devices
    // gives it back later.
    lines_[entry.line_number - 2] = line.Detach();
    ++line_count_;
  }
  return S_OK;
}

// Works in line order and stops at the first failure, so the lines before it remain saved or
// deleted. Empty slots are skipped, and a device that controls all lines has no secondaries to
// visit.
HRESULT Device::EachSecondary(bool save) {
  if (all_lines_) return S_OK;
  for (IDevice* line : lines_) {
    if (!line) continue;
    HRESULT hr = save ? line->Save(adm_.Get()) : line->Delete(adm_.Get());
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

// ----------------------------------------------------------- Load, Load2

// The first steps of both loads: the root, its level and the record of
// key; a key the master does not know leaves a new record under it.
HRESULT Device::Begin(IAdministrator* adm, const a_userid& key) {
  adm_.Hold(adm);
  is_new_ = FALSE;
  if (!adm) return FailNotConnected(Class());
  HRESULT hr = adm->get_Version(&level_);
  if (FAILED(hr)) return hr;
  RpcClient* master;
  if (FAILED(hr = MasterClient(Class(), adm, &master))) return hr;
  if (FAILED(hr = Fetch(master, key))) return hr;
  if (record_.line_id[0] == '\0') {
    // The whole record is reset, so nothing else from the master's empty answer survives in the
    // new device.
    record_ = a_faxl_v1{};
    is_new_ = TRUE;
    std::memcpy(record_.line_id, key, sizeof key);
  }
  return S_OK;
}

HRESULT Device::Load(BSTR Key, BSTR Host, IAdministrator* pAdm) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Load", hr);
  a_userid key;
  SetKeyField(key, Key);
  if (FAILED(hr = Begin(pAdm, key))) return hr;
  // A new device loaded this way becomes a primary: its box is its own key and its line number is
  // 1. The host, if given, fills both server fields.
  if (is_new_) {
    std::memcpy(record_.box_id, key, sizeof key);
    record_.line_number = 1;
    if (Host) {
      zt::com::BstrToAnsiField(Host, record_.theta_id, sizeof record_.theta_id);
      zt::com::BstrToAnsiField(Host, record_.alpha_id, sizeof record_.alpha_id);
    }
  }
  // An unknown type keeps its name: the device stays as the master has it.
  if (FAILED(hr = LookupType(false, type_.Put()))) return hr;
  return hr = LoadLines();
}

HRESULT Device::Load2(IAdministrator* pAdm, char* pszTypId, char* pszLineId, char* pszBoxId, char* pszThetaId,
                      char* pszAlphaId, SHORT nr) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Load2", hr);
  a_userid key;
  SetField(key, pszLineId);
  if (FAILED(hr = Begin(pAdm, key))) return hr;
  // Box, user server and line number come from the caller only for a new device; a known one keeps
  // what the master has stored.
  if (is_new_) {
    SetField(record_.box_id, pszBoxId);
    SetField(record_.alpha_id, pszAlphaId);
    record_.line_number = nr;
  }
  // These two are overwritten even for a known device, so that a secondary follows the device
  // server and type of its primary. The change stays in the object until Save.
  SetField(record_.theta_id, pszThetaId);
  SetField(record_.typ_id, pszTypId);
  return hr = LookupType(false, type_.Put());
}

// -------------------------------------------------------------------- Save

HRESULT Device::Save(IAdministrator*) {
  // The administrator passed in is not used; the device saves through the one it was loaded with.
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Save", hr);
  SHORT line_type = 0;
  if (SUCCEEDED(get_GetLineType(&line_type)) && line_type != 1) {
    put_GetInternalLine(nullptr);
    put_GetExternalLine(nullptr);
  }
  // The calls above are made for their effect and their results are dropped, so any error
  // information they left is cleared as well.
  SetErrorInfo(0, nullptr);
  if (record_.alpha_id[0] == '\0')
    return hr = FailLabel(Class(), E_FAIL, "DevServerNeeded", "You must specify a user server");
  // A name without the type it names would store a device no driver can run.
  if (record_.typ_id[0] == '\0' || !type_)
    return hr = FailLabel(Class(), E_FAIL, "DevTypeNeeded", "You must specify a type");
  const LONG caps = DeviceCaps();
  // The two bits are only ever added. With caps 0x201 and device_conf 0x1 the result is 0x201:
  // 0x200 is taken over, and a bit already set stays set.
  record_.device_conf |= caps & (0x200 | 0x400);
  SHORT dial = 0;
  get_DialType(&dial);  // stores the default dial method
  // On a primary, line_number holds the number of lines and not a position: with secondaries in
  // two slots, 3 is stored.
  if (Primary() && !all_lines_) record_.line_number = line_count_;
  if (FAILED(hr = CheckConnected())) return hr;
  RpcClient* master;
  if (FAILED(hr = MasterClient(Class(), adm_.Get(), &master))) return hr;
  if (FAILED(hr = Store(master))) return hr;
  if (Primary() && auto_restart_) {
    // This must run while is_new_ still has its old value, as only a device that existed before
    // this save is terminated first. A failed restart does not fail the save, so its error
    // information is cleared.
    if (!is_new_) Terminate();
    Start();
    SetErrorInfo(0, nullptr);
  }
  is_new_ = FALSE;
  // The secondaries follow once the primary is stored. If one of them fails, the primary stays
  // stored and is no longer new.
  if (Primary()) hr = EachSecondary(true);
  return hr;
}

// ------------------------------------------------------------------ Delete

HRESULT Device::Delete(IAdministrator*) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Delete", hr);
  // The master has no record of a new device, so deleting it succeeds without a call.
  if (is_new_) return hr;
  if (Primary()) {
    Stop();
    // The device is stopped as far as possible; a failure to do so does not prevent the deletion.
    SetErrorInfo(0, nullptr);
  }
  if (FAILED(hr = CheckConnected())) return hr;
  RpcClient* master;
  if (FAILED(hr = MasterClient(Class(), adm_.Get(), &master))) return hr;
  a_userid key;
  std::memcpy(key, record_.line_id, sizeof key);
  // Dropping the list ahead of the calls covers both failure exits below as well as success.
  ForgetPassDeviceList();
  if (level_ < kFirstNewDeviceLevel) {
    if (!o_del_faxl_1(&key, master)) return hr = FailRpcCall(Class(), master, "o_del_faxl_1");
  } else {
    a_del_faxl_new_i request{};
    request.version = 0;
    std::memcpy(request.u.v0, key, sizeof key);
    if (!o_del_faxl_new_1(&request, master)) return hr = FailRpcCall(Class(), master, "o_del_faxl_new_1");
  }
  is_new_ = TRUE;
  if (Primary()) hr = EachSecondary(false);
  return hr;
}

// --------------------------------------------------------- secondary lines

HRESULT Device::CheckLine(SHORT line) {
  HRESULT hr = Check();
  if (FAILED(hr)) return hr;
  if (!Primary()) return Fail(Class(), E_ACCESSDENIED, "This property is invalid on a secondary device");
  if (all_lines_) return Fail(Class(), E_ACCESSDENIED, "A device of this type controls all lines");
  if (max_lines_ < 2) return Fail(Class(), E_INVALIDARG, "A device of this type has not more than one line");
  if (is_new_)
    return Fail(Class(), E_ACCESSDENIED, "You must use the Devices.Add method\r\nbefore using this property");
  // Callers use line - 2 as an index into lines_, and this range keeps it between 0 and max_lines_
  // - 2. The checks before it rule out devices for which LoadLines builds no slots.
  if (line < 2 || line > max_lines_) return Fail(Class(), E_INVALIDARG, "The valid range is 2..%d", max_lines_);
  return S_OK;
}

HRESULT Device::get_Devices(SHORT LineNumber, IDevice** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Devices", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = nullptr;
  if (FAILED(hr = CheckLine(LineNumber))) return hr;
  IDevice*& slot = lines_[LineNumber - 2];
  if (!slot) {
    BSTR unique = nullptr;
    // An empty slot is filled on first access. The new line gets a unique name, which the master
    // does not know, so Load2 leaves a new record in this device's box; nothing is stored until it
    // is saved.
    if (FAILED(hr = adm_.Get()->get_GetUniqueID(&unique))) return hr;
    std::string name = zt::com::BstrToAnsi(unique);
    SysFreeString(unique);
    zt::com::ComPtr<IDevice> line;
    if (FAILED(hr = CreateObject(CoClassOf(CoClassId::Device), &line))) return hr;
    if (FAILED(hr = line->Load2(adm_.Get(), record_.typ_id, name.data(), record_.line_id, record_.theta_id,
                                record_.alpha_id, LineNumber)))
      return hr;
    slot = line.Detach();
    ++line_count_;
  }
  // The slot keeps its own reference, and the caller receives a second one to release.
  slot->AddRef();
  *pVal = slot;
  return hr;
}

HRESULT Device::putref_Devices(SHORT LineNumber, IDevice* newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("putref_Devices", hr);
  if (FAILED(hr = CheckLine(LineNumber))) return hr;
  IDevice*& slot = lines_[LineNumber - 2];
  if (!newVal) {
    if (!slot) return hr;
    // The slot is emptied and the count lowered only after the deletion succeeded; on failure the
    // line stays in place. Passing null for an empty slot does nothing and succeeds.
    if (FAILED(hr = slot->Delete(adm_.Get()))) return hr;
    IDevice* held = slot;
    slot = nullptr;
    held->Release();
    --line_count_;
    return hr;
  }
  // Apart from null, only the object already in the slot is accepted. It is marked as not new, and
  // no call to the master is made here.
  if (newVal == slot) return hr = slot->SetIsNew(FALSE);
  return hr = Fail(Class(), E_ACCESSDENIED, "You must use the Device.Devices() method\r\nto get a valid secondary device");
}

HRESULT Device::get_HasDevices(LONG* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_HasDevices", hr);
  if (!pVal) return hr = E_POINTER;
  if (FAILED(hr = Check())) return hr;
  *pVal = line_count_ > 1 ? TRUE : FALSE;
  return hr;
}

HRESULT Device::SetIsNew(LONG bNew) {
  is_new_ = bNew;
  return S_OK;
}

HRESULT Device::get_AutoRestart(LONG* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = auto_restart_;
  return S_OK;
}

HRESULT Device::put_AutoRestart(LONG newVal) {
  auto_restart_ = newVal;
  return S_OK;
}

}  // namespace zt::admin
