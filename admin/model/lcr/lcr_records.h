// The rate and destination classes share one shape: an item is a private
// copy of one record of a zone's array, numbered by its position (-1 for a
// new one, -99 until handed over); the collection hands copies out by
// position, and Add writes a copy back (appending a new one) while Remove
// takes a record out. A copy whose record has moved on (a Remove before it,
// a reload, another zone) no longer matches its position and is refused.
#ifndef ZT_ADMIN_MODEL_LCR_LCR_RECORDS_H
#define ZT_ADMIN_MODEL_LCR_LCR_RECORDS_H

#include <new>
#include <vector>

#include "admin/model/interfaces/lcr_interfaces.h"
#include "admin/model/lcr/lcr_pattern.h"
#include "admin/model/lcr/lcr_table.h"
#include "admin/model/pattern/hand_over.h"
#include "admin/model/pattern/item_base.h"
#include "admin/model/pattern/member_trace.h"
#include "admin/model/pattern/parent_forwarding.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/com/dispatch.h"

// Objects of the model are never seen by name outside the library.
#pragma GCC visibility push(hidden)

namespace zt::admin {

// Record is LcrRate or LcrDestination; Derived provides
//   static void Clear(Record* record);   // the record of a new item
template <class Derived, class IItem, class Record>
class LcrRecordItem : public zt::com::ComObject<Derived, zt::com::DispatchImpl<IItem>,
                                                zt::com::SupportErrorInfoImpl<IItem>> {
 public:
  ~LcrRecordItem() override { WithdrawRecord(handle_); }

  HRESULT Create(LONG* plRecord, INT Index) override {
    HRESULT hr = S_OK;
    ZT_ADMIN_TRACE("Create", hr);
    const LONG handle = plRecord ? *plRecord : 0;
    const Record* source = handle ? Resolve(handle) : nullptr;
    if (handle && !source) return hr = E_INVALIDARG;
    if (source) {
      record_ = *source;
    } else {
      record_ = Record{};
      Derived::Clear(&record_);
    }
    index_ = Index;
    return hr;
  }
  HRESULT get_IsNew(LONG* pVal) override {
    if (!pVal) return E_POINTER;
    *pVal = index_ == -1 ? TRUE : FALSE;
    return S_OK;
  }

 protected:
  static const CoClassInfo& Class() { return CoClassOf(Derived::kClassId); }
  HRESULT Check() { return CheckLcrHandOver(Class(), index_ != -99); }

  template <size_t N>
  HRESULT GetText(const char (&field)[N], BSTR* pVal) {
    return GetFieldText(field, N, pVal, [this] { return Check(); });
  }

  // The handle of the object's own record, registered on first use.
  HRESULT RecordHandle(LONG* out) {
    if (!out) return E_POINTER;
    if (!handle_) handle_ = Register(&record_);
    *out = handle_;
    return S_OK;
  }

  INT index_ = -99;
  Record record_{};

 private:
  static int32_t Register(LcrRate* r) { return RegisterRate(r); }
  static int32_t Register(LcrDestination* d) { return RegisterDestination(d); }
  static const Record* Resolve(int32_t h) {
    if constexpr (std::is_same_v<Record, LcrRate>)
      return ResolveRate(h);
    else
      return ResolveDestination(h);
  }

  int32_t handle_ = 0;
};

// Derived provides
//   static constexpr CoClassId kClassId, kItemClass, kViewClass;
//   static std::vector<Record>& Array(ZoneEntry& entry);
//   static HRESULT ItemRecord(IItem* item, LONG* handle);   // GetRate / GetDest
//   HRESULT CheckAppend();                                   // refuses an append the store could not keep
template <class Derived, class ICollection, class IItem, class IView, class Record>
class LcrRecords : public ParentForwarding<zt::com::ComObject<Derived, zt::com::DispatchImpl<ICollection>,
                                                              zt::com::SupportErrorInfoImpl<ICollection>>> {
 public:
  // Keeps the zone (its reference forwarded: the zone caches this
  // collection) and the zone's entry, with a reference on the table.
  HRESULT Create(IZone* pZone) override {
    HRESULT hr = S_OK;
    ZT_ADMIN_TRACE("Create", hr);
    if (!pZone) return hr = E_INVALIDARG;
    LONG handle = 0;
    if (FAILED(hr = pZone->GetZone(&handle))) return hr;
    ZoneEntry* entry = LcrTable::EntryFromHandle(handle);
    if (!entry) return hr = E_INVALIDARG;
    table_.Adopt(entry->table);
    entry_ = entry;
    this->HoldParent(pZone);
    return hr;
  }

  HRESULT get_Item(INT Index, IItem** pVal) override {
    HRESULT hr = S_OK;
    ZT_ADMIN_TRACE("get_Item", hr);
    if (!pVal) return hr = E_POINTER;
    *pVal = nullptr;
    if (FAILED(hr = Check())) return hr;
    std::vector<Record>& array = Derived::Array(*entry_);
    if (Index != -1 && (Index < 0 || Index >= static_cast<INT>(array.size()))) return hr = E_INVALIDARG;
    zt::com::ComPtr<IItem> item;
    if (FAILED(hr = CreateObject(CoClassOf(Derived::kItemClass), &item))) return hr;
    LONG handle = Index == -1 ? 0 : RegisterRecord(&array[Index]);
    hr = item->Create(&handle, Index);
    WithdrawRecord(handle);
    if (FAILED(hr)) return hr;
    *pVal = item.Detach();
    return hr;
  }

  HRESULT Add(IItem* item) override {
    HRESULT hr = S_OK;
    ZT_ADMIN_TRACE("Add", hr);
    if (FAILED(hr = Check())) return hr;
    Record* record;
    INT index;
    if (FAILED(hr = Resolve(item, &record, &index))) return hr;
    std::vector<Record>& array = Derived::Array(*entry_);
    if (index == -1) {
      if (FAILED(hr = static_cast<Derived*>(this)->CheckAppend())) return hr;
      record->serial = NewRecordSerial();
      try {
        array.push_back(*record);
      } catch (const std::bad_alloc&) {
        return hr = E_OUTOFMEMORY;
      }
      return hr = item->put_Index(static_cast<INT>(array.size() - 1));
    }
    if (!Matches(array, index, *record)) return hr = E_INVALIDARG;
    array[index] = *record;
    return hr;
  }

  HRESULT Remove(IItem* item) override {
    HRESULT hr = S_OK;
    ZT_ADMIN_TRACE("Remove", hr);
    if (FAILED(hr = Check())) return hr;
    Record* record;
    INT index;
    if (FAILED(hr = Resolve(item, &record, &index))) return hr;
    std::vector<Record>& array = Derived::Array(*entry_);
    if (!Matches(array, index, *record)) return hr = E_INVALIDARG;
    array.erase(array.begin() + index);
    return hr;
  }

  HRESULT get_Count(INT* pVal) override {
    HRESULT hr = S_OK;
    ZT_ADMIN_TRACE("get_Count", hr);
    if (!pVal) return hr = E_POINTER;
    if (FAILED(hr = Check())) return hr;
    *pVal = static_cast<INT>(Derived::Array(*entry_).size());
    return hr;
  }

  HRESULT get_CreateView(IView** pVal) override {
    HRESULT hr = S_OK;
    ZT_ADMIN_TRACE("get_CreateView", hr);
    if (!pVal) return hr = E_POINTER;
    *pVal = nullptr;
    if (FAILED(hr = Check())) return hr;
    zt::com::ComPtr<IView> view;
    if (FAILED(hr = CreateObject(CoClassOf(Derived::kViewClass), &view))) return hr;
    if (FAILED(hr = view->Create(this))) return hr;
    *pVal = view.Detach();
    return hr;
  }

  HRESULT get__NewEnum(IUnknown** pVal) override {
    HRESULT hr = S_OK;
    ZT_ADMIN_TRACE("_NewEnum", hr);
    if (!pVal) return hr = E_POINTER;
    *pVal = nullptr;
    zt::com::ComPtr<IView> view;
    if (FAILED(hr = get_CreateView(view.Put()))) return hr;
    return hr = view->get__NewEnum(pVal);
  }

 protected:
  static const CoClassInfo& Class() { return CoClassOf(Derived::kClassId); }
  HRESULT Check() { return CheckLcrHandOver(Class(), entry_ != nullptr); }
  int ZoneNumber() const { return LcrTable::ZoneOf(*entry_, *table_.get()); }

  ZoneEntry* entry_ = nullptr;
  TableRef table_;

 private:
  static int32_t RegisterRecord(LcrRate* r) { return RegisterRate(r); }
  static int32_t RegisterRecord(LcrDestination* d) { return RegisterDestination(d); }

  // The item's position and its record (the object's own copy).
  static HRESULT Resolve(IItem* item, Record** record, INT* index) {
    if (!item) return E_INVALIDARG;
    HRESULT hr = item->get_Index(index);
    if (FAILED(hr)) return hr;
    LONG handle = 0;
    if (FAILED(hr = Derived::ItemRecord(item, &handle))) return hr;
    if constexpr (std::is_same_v<Record, LcrRate>)
      *record = ResolveRate(handle);
    else
      *record = ResolveDestination(handle);
    return *record ? S_OK : E_INVALIDARG;
  }

  // The position holds the very record the copy was made of.
  static bool Matches(const std::vector<Record>& array, INT index, const Record& copy) {
    return index >= 0 && index < static_cast<INT>(array.size()) && array[index].serial == copy.serial;
  }
};

}  // namespace zt::admin

#pragma GCC visibility pop

#endif
