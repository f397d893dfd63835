// What every item shares: the hand-over check, IsNew, the text fields of
// its record (ANSI inside, BSTR outside, cut to the field's width) and the
// checks that guard its hidden Save and Delete.
#ifndef ZT_ADMIN_MODEL_PATTERN_ITEM_BASE_H
#define ZT_ADMIN_MODEL_PATTERN_ITEM_BASE_H

#include <cstddef>
#include <cstring>

#include "admin/model/interfaces/coclass_table.h"
#include "admin/model/pattern/hand_over.h"
#include "admin/model/pattern/member_trace.h"
#include "admin/model/pattern/report.h"
#include "admin/model/pattern/root_link.h"
#include "platform/com/ansi.h"
#include "platform/com/bstr.h"
#include "platform/com/com_object.h"
#include "platform/com/dispatch.h"

// Objects of the model are never seen by name outside the library.
#pragma GCC visibility push(hidden)

namespace zt::admin {

// The text getter of every record-backed object: the out-pointer, then the
// object's own check, then a new BSTR of the field read within its width.
template <class CheckFn>
HRESULT GetFieldText(const char* field, size_t width, BSTR* pVal, CheckFn check) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  HRESULT hr = check();
  if (FAILED(hr)) return hr;
  *pVal = zt::com::AnsiToBstr(std::string_view(field, strnlen(field, width)));
  return *pVal ? S_OK : FailOutOfMemory();
}

// Derived names its class (static constexpr CoClassId kClassId); Extra are
// private interfaces of the library it implements besides IItem.
template <class Derived, class IItem, class... Extra>
class ItemBase : public zt::com::ComObject<Derived, zt::com::DispatchImpl<IItem>,
                                           zt::com::SupportErrorInfoImpl<IItem>, Extra...> {
 protected:
  static const CoClassInfo& Class() { return CoClassOf(Derived::kClassId); }

  // The hand-over check; an item that needs its parent besides the root
  // says so through its own ParentPresent().
  HRESULT Check() {
    return CheckHandOver(Class(), adm_, static_cast<Derived*>(this)->ParentPresent());
  }
  bool ParentPresent() const { return true; }

  HRESULT GetIsNew(LONG* pVal) {
    if (!pVal) return E_POINTER;
    HRESULT hr = Check();
    if (FAILED(hr)) return hr;
    *pVal = is_new_;
    return S_OK;
  }

  // A scalar property: the check, then the value.
  template <class T>
  HRESULT GetValue(const char* member, T value, T* pVal) {
    HRESULT hr = S_OK;
    ZT_ADMIN_TRACE(member, hr);
    if (!pVal) return hr = E_POINTER;
    if (FAILED(hr = Check())) return hr;
    *pVal = value;
    return hr;
  }

  // A new BSTR of a record's text field (read within its width).
  template <size_t N>
  HRESULT GetText(const char (&field)[N], BSTR* pVal) {
    return GetText(field, N, pVal);
  }
  HRESULT GetText(const char* field, size_t width, BSTR* pVal) {
    return GetFieldText(field, width, pVal, [this] { return Check(); });
  }

  // Stores the value in the field, cut to N - 1 characters; null stores "".
  // Nothing reaches the server before Save.
  template <size_t N>
  HRESULT PutText(char (&field)[N], BSTR newVal) {
    HRESULT hr = Check();
    if (FAILED(hr)) return hr;
    zt::com::BstrToAnsiField(newVal, field, N);
    return S_OK;
  }

  // Save and Delete need the root kept at hand-over.
  HRESULT CheckConnected() { return adm_.HandedOver() ? S_OK : FailNotConnected(Class()); }

  // The body of the hidden Save: the record put on the master by put
  // (named proc in a failure); a saved item is no longer new.
  template <class Record, class Result>
  HRESULT SaveRecord(Record* record, Result* (*put)(Record*, RpcClient*), const char* proc) {
    HRESULT hr = CheckConnected();
    if (FAILED(hr)) return hr;
    RpcClient* client;
    if (FAILED(hr = MasterClient(Class(), adm_.Get(), &client))) return hr;
    if (!put(record, client)) return FailRpcCall(Class(), client, proc);
    is_new_ = FALSE;
    return hr;
  }

  // The body of the hidden Delete: the record of the key name deleted on
  // the master by del; a new item has nothing there to delete.
  template <class Key, class Result>
  HRESULT DeleteRecord(const char* name, Result* (*del)(Key*, RpcClient*), const char* proc) {
    HRESULT hr = CheckConnected();
    if (FAILED(hr)) return hr;
    if (is_new_) return hr;
    RpcClient* client;
    if (FAILED(hr = MasterClient(Class(), adm_.Get(), &client))) return hr;
    Key key;
    std::memcpy(key, name, sizeof key);
    if (!del(&key, client)) return FailRpcCall(Class(), client, proc);
    is_new_ = TRUE;
    return hr;
  }

  AdminRef adm_;
  BOOL is_new_ = TRUE;
};

// Copies a key into a record's key field, cut to its width, the rest zeroed.
template <size_t N>
void SetKeyField(char (&field)[N], BSTR key) {
  std::memset(field, 0, N);
  zt::com::BstrToAnsiField(key, field, N);
}

}  // namespace zt::admin

#pragma GCC visibility pop

#endif
