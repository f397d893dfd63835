/*
 * Reads device types from the master and serves them from the copy each object holds. The
 * collection creates a type object and lets it load itself by key; the view gets the names from
 * the master's list and loads an object for each in the same way. DeviceType::Load takes an answer
 * read ahead if there is one and calls the master otherwise. An unknown key is a success that
 * leaves the object marked new, so users of a type must ask get_IsNew.
 */
#include "admin/model/devices/device_types.h"

#include <cstring>
#include <string_view>

#include "admin/model/devices/device_reads.h"
#include "admin/model/pattern/member_trace.h"
#include "admin/model/stubs/vovor_stubs.h"
#include "platform/com/ansi.h"

namespace zt::admin {

// ------------------------------------------------------------- DeviceType

HRESULT DeviceType::Load(BSTR Key, IAdministrator* pAdm) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Load", hr);
  adm_.Hold(pAdm);
  is_new_ = FALSE;
  // The record is reset to the bare key first, so a load that fails or finds no such type leaves
  // nothing of an earlier one behind.
  record_ = o_faxg{};
  SetKeyField(record_.type_name, Key);
  if (!pAdm) return hr = FailNotConnected(Class());
  RpcClient* client;
  if (FAILED(hr = MasterClient(Class(), pAdm, &client))) return hr;
  a_userid key;
  std::memcpy(key, record_.type_name, sizeof key);
  DeviceTypeReads::Answer held;
  o_faxg* found = &held.record;
  // found points either at the answer read ahead or at the reply of the call, and the code below
  // treats both alike. A failure that was read ahead is reported like a failed call.
  if (!DeviceTypeReads::Take(pAdm, ReadKey(key), &held)) {
    if (!(found = o_get_faxg_1(&key, client))) return hr = FailRpcCall(Class(), client, "o_get_faxg_1");
  } else if (held.failure) {
    return hr = FailRpcCall(Class(), *held.failure);
  }
  if (found->type_name[0] == '\0') {
    // The master has no such type: it keeps the key and nothing else.
    is_new_ = TRUE;
    return hr;
  }
  record_ = *found;
  // A text that fills its whole field arrives without a terminator. Ending both here lets the
  // getters read them as strings, at the cost of the last character in that case.
  record_.type_name[sizeof record_.type_name - 1] = '\0';
  record_.comment[sizeof record_.comment - 1] = '\0';
  return hr;
}

HRESULT DeviceType::get_IsNew(LONG* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_IsNew", hr);
  return hr = GetIsNew(pVal);
}

HRESULT DeviceType::get_TypeName(BSTR* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_TypeName", hr);
  return hr = GetText(record_.type_name, pVal);
}

HRESULT DeviceType::get_Comment(BSTR* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Comment", hr);
  return hr = GetText(record_.comment, pVal);
}

HRESULT DeviceType::put_Comment(BSTR newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("put_Comment", hr);
  return hr = PutText(record_.comment, newVal);
}

// Shared body of the number getters. T is deduced from the field and from the result pointer, so
// the record's field and the interface must use the same type or the call does not compile. A null
// pointer is refused before the state is checked.
template <class T>
HRESULT DeviceType::GetNumber(const char* name, const T& field, T* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE(name, hr);
  if (!pVal) return hr = E_POINTER;
  if (FAILED(hr = Check())) return hr;
  *pVal = field;
  return hr;
}

// The object's copy only: nothing of a type is written to the master.
template <class T>
HRESULT DeviceType::PutNumber(const char* name, T* field, T value) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE(name, hr);
  if (FAILED(hr = Check())) return hr;
  *field = value;
  return hr;
}

HRESULT DeviceType::get_MinLines(SHORT* pVal) { return GetNumber("get_MinLines", record_.min_lines, pVal); }
HRESULT DeviceType::put_MinLines(SHORT newVal) { return PutNumber("put_MinLines", &record_.min_lines, newVal); }
// Device::LoadLines sizes its table of secondary lines from this value.
HRESULT DeviceType::get_MaxLines(SHORT* pVal) { return GetNumber("get_MaxLines", record_.max_lines, pVal); }
HRESULT DeviceType::put_MaxLines(SHORT newVal) { return PutNumber("put_MaxLines", &record_.max_lines, newVal); }
HRESULT DeviceType::get_LineCapsSet(LONG* pVal) { return GetNumber("get_LineCapsSet", record_.line_caps, pVal); }
HRESULT DeviceType::put_LineCapsSet(LONG newVal) {
  return PutNumber("put_LineCapsSet", &record_.line_caps, newVal);
}
HRESULT DeviceType::get_DeviceCapsSet(LONG* pVal) {
  return GetNumber("get_DeviceCapsSet", record_.device_caps, pVal);
}
HRESULT DeviceType::put_DeviceCapsSet(LONG newVal) {
  return PutNumber("put_DeviceCapsSet", &record_.device_caps, newVal);
}

// ------------------------------------------------------------ DeviceTypes

HRESULT DeviceTypes::Create(IAdministrator* pAdm) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Create", hr);
  adm_.HoldUncounted(pAdm);  // the root caches this collection
  return hr;
}

// An empty key is not refused: the master answers it like any unknown name.
HRESULT DeviceTypes::get_Item(BSTR Key, IDeviceType** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Item", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = nullptr;
  if (FAILED(hr = Check())) return hr;
  zt::com::ComPtr<IDeviceType> type;
  if (FAILED(hr = CreateObject(CoClassOf(CoClassId::DeviceType), &type))) return hr;
  // An unknown key passes here too, and the caller receives a type marked new. Device::LookupType
  // relies on this to tell a missing type from a failed call.
  if (FAILED(hr = type->Load(Key, adm_.Get()))) return hr;
  *pVal = type.Detach();
  return hr;
}

HRESULT DeviceTypes::get_CreateView(IDeviceTypesView** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_CreateView", hr);
  return hr = NewView(CoClassId::DeviceTypesView,
                      [this](IDeviceTypesView* view) { return view->Create(adm_.Get(), this); }, pVal);
}

HRESULT DeviceTypes::get__NewEnum(IUnknown** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("_NewEnum", hr);
  // The enumerator is made from a view obtained through get_CreateView.
  return hr = NewEnum(&DeviceTypes::get_CreateView, pVal);
}

// -------------------------------------------------------- DeviceTypesView

HRESULT DeviceTypesView::Create(IAdministrator* pAdm, IDeviceTypes* pDeviceTypes) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Create", hr);
  if (FAILED(hr = Attach(pAdm, pDeviceTypes))) return hr;
  RpcClient* client;
  if (FAILED(hr = MasterClient(Class(), pAdm, &client))) return hr;
  a_get_faxg_ll_o* list = o_get_faxg_ll_1(nullptr, client);
  if (!list) return hr = FailRpcCall(Class(), client, "o_get_faxg_ll_1");
  for (o_faxg_node* node = list->list; node && SUCCEEDED(hr); node = node->next) {
    // The name is measured within its field, because it need not be terminated when it fills the
    // field.
    BSTR key = zt::com::AnsiToBstr(
        std::string_view(node->type.type_name, strnlen(node->type.type_name, sizeof node->type.type_name)));
    if (!key) {
      hr = FailOutOfMemory();
      break;
    }
    // Only the name is used from the list entry; the object loads its record by key through
    // DeviceType::Load, so DeviceTypeReads answers can serve it.
    hr = AppendItem(CoClassOf(CoClassId::DeviceType), [&](IDeviceType* type) { return type->Load(key, pAdm); });
    SysFreeString(key);
  }
  // The loop ends on a failure instead of returning, so the cursor is set to the start and the
  // list is freed on that path too.
  cursor_.cursor = 0;
  xdr_free(reinterpret_cast<xdrproc_t>(xdr_a_get_faxg_ll_o), reinterpret_cast<char*>(list));
  return hr;
}

}  // namespace zt::admin
