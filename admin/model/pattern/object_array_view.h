// The object-array view: Create fetches the collection's whole list once,
// makes one item per entry and keeps them; the cursor members walk the
// array. A class adds its Create, which calls Attach and then AppendItem
// for each entry of its list procedure.
#ifndef ZT_ADMIN_MODEL_PATTERN_OBJECT_ARRAY_VIEW_H
#define ZT_ADMIN_MODEL_PATTERN_OBJECT_ARRAY_VIEW_H

#include <cstdint>

#include "admin/model/interfaces/coclass_table.h"
#include "admin/model/pattern/cursor_view.h"
#include "admin/model/pattern/item_array.h"
#include "platform/com/com_ptr.h"

// Objects of the model are never seen by name outside the library.
#pragma GCC visibility push(hidden)

namespace zt::admin {

// Derived names its class (static constexpr CoClassId kClassId) and is
// default-constructible; IView has the cursor members, Clone and _NewEnum.
template <class Derived, class IView, class IItem, class ICollection>
class ObjectArrayView : public CursorView<Derived, IView, IItem, ICollection> {
  using Base = CursorView<Derived, IView, IItem, ICollection>;
  friend Base;

 public:
  // For tests of the growth rule: the slots the array holds.
  uint32_t ArraySlots() const { return items_.capacity(); }

 protected:
  explicit ObjectArrayView(uint32_t step = 32) : items_(step) {}

  // The first step of Create: keeps both references and empties the array;
  // without the root E_ACCESSDENIED, "Object of class %S must be connected.".
  HRESULT Attach(IAdministrator* adm, ICollection* collection) {
    items_.Clear();
    return Base::Attach(adm, collection);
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
    this->cursor_.count = items_.count();
    return hr;
  }

  ItemArray<IItem> items_;

 private:
  // The array holds the count already.
  HRESULT CountEntries(CursorMove) { return S_OK; }
  HRESULT ItemAt(uint32_t entry, IItem** out) {
    if (IItem* item = items_.At(entry)) {
      item->AddRef();
      *out = item;
    }
    return S_OK;
  }
  // A clone shares the items.
  HRESULT ShareEntries(Derived* copy) { return copy->items_.CopyFrom(items_); }
};

}  // namespace zt::admin

#pragma GCC visibility pop

#endif
