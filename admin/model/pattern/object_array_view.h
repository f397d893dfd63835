// The object-array view: Create fetches the collection's whole list once,
// makes one item per entry and keeps them; the cursor members walk the
// array. A class adds its Create, which calls Attach and then AppendItem
// for each entry of its list procedure.
#ifndef ZT_ADMIN_MODEL_PATTERN_OBJECT_ARRAY_VIEW_H
#define ZT_ADMIN_MODEL_PATTERN_OBJECT_ARRAY_VIEW_H

#include <cstdint>
#include <optional>

#include "admin/model/interfaces/coclass_table.h"
#include "admin/model/pattern/hand_over.h"
#include "admin/model/pattern/item_array.h"
#include "admin/model/pattern/member_trace.h"
#include "admin/model/pattern/report.h"
#include "admin/model/pattern/root_link.h"
#include "admin/model/pattern/view_cursor.h"
#include "admin/model/pattern/view_enum.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/com/dispatch.h"

// Objects of the model are never seen by name outside the library.
#pragma GCC visibility push(hidden)

namespace zt::admin {

// Derived names its class (static constexpr CoClassId kClassId) and is
// default-constructible; IView has the cursor members, Clone and _NewEnum.
template <class Derived, class IView, class IItem, class ICollection>
class ObjectArrayView
    : public zt::com::ComObject<Derived, zt::com::DispatchImpl<IView>,
                                zt::com::SupportErrorInfoImpl<IView>> {
 public:
  HRESULT get_GetFirst(IItem** pVal) override { return Move("GetFirst", &ViewCursor::First, pVal); }
  HRESULT get_GetLast(IItem** pVal) override { return Move("GetLast", &ViewCursor::Last, pVal); }
  HRESULT get_GetNext(IItem** pVal) override { return Move("GetNext", &ViewCursor::Next, pVal); }
  HRESULT get_GetPrevious(IItem** pVal) override {
    return Move("GetPrevious", &ViewCursor::Previous, pVal);
  }

  // A copy made directly, standing where this one stands, sharing the items.
  HRESULT Clone(IView** ppView) override {
    HRESULT hr = S_OK;
    ZT_ADMIN_TRACE("Clone", hr);
    if (!ppView) return hr = E_POINTER;
    *ppView = nullptr;
    Derived* copy = Derived::New();
    if (!copy) return hr = FailOutOfMemory();
    copy->adm_.CopyFrom(adm_);
    copy->collection_ = collection_;
    copy->cursor_ = cursor_;
    if (FAILED(copy->items_.CopyFrom(items_))) {
      copy->Release();
      return hr = FailOutOfMemory();
    }
    *ppView = copy;
    return hr;
  }

  HRESULT get__NewEnum(IUnknown** pVal) override {
    HRESULT hr = S_OK;
    ZT_ADMIN_TRACE("_NewEnum", hr);
    if (!pVal) return hr = E_POINTER;
    *pVal = nullptr;
    if (FAILED(hr = Check())) return hr;
    return hr = NewViewEnum<IView, IItem>(this, pVal);
  }

  // For tests of the growth rule: the slots the array holds.
  uint32_t ArraySlots() const { return items_.capacity(); }

 protected:
  explicit ObjectArrayView(uint32_t step = 32) : items_(step) {}

  static const CoClassInfo& Class() { return CoClassOf(Derived::kClassId); }

  // Both hand-over references present and the root logged on.
  HRESULT Check() { return CheckHandOver(Class(), adm_, collection_.Get() != nullptr); }

  // The first step of Create: keeps both references; without the root
  // E_ACCESSDENIED, "Object of class %S must be connected.".
  HRESULT Attach(IAdministrator* adm, ICollection* collection) {
    adm_.Hold(adm);
    collection_ = collection;
    cursor_ = ViewCursor{};
    items_.Clear();
    if (!adm) return FailNotConnected(Class());
    return S_OK;
  }

  // Appends a new item of item_class after load(item) succeeded (load
  // calls the item's hidden Load). A failure is returned and the entries
  // appended so far stay.
  template <class LoadFn>
  HRESULT AppendItem(const CoClassInfo& item_class, LoadFn load) {
    zt::com::ComPtr<IItem> item;
    HRESULT hr = CreateObject(item_class, &item);
    if (FAILED(hr)) return hr;
    hr = load(item.Get());
    if (FAILED(hr)) return hr;
    hr = items_.Append(item.Detach());
    cursor_.count = items_.count();
    return hr;
  }

  AdminRef adm_;
  zt::com::ComPtr<ICollection> collection_;
  ViewCursor cursor_;
  ItemArray<IItem> items_;

 private:
  HRESULT Move(const char* name, std::optional<uint32_t> (ViewCursor::*move)(), IItem** out) {
    HRESULT hr = S_OK;
    ZT_ADMIN_TRACE(name, hr);
    if (!out) return hr = E_POINTER;
    *out = nullptr;
    if (FAILED(hr = Check())) return hr;
    if (std::optional<uint32_t> index = (cursor_.*move)()) {
      if (IItem* item = items_.At(*index)) {
        item->AddRef();
        *out = item;
      }
    }
    return hr;
  }
};

}  // namespace zt::admin

#pragma GCC visibility pop

#endif
