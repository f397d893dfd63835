// What the least-cost routing classes share. Their data lives in the LCR
// object's table, not on the server, so their hand-over check only asks
// whether the object was handed over (never the root's CheckValid), and
// their views are index views over a collection's Count and Item.
#ifndef ZT_ADMIN_MODEL_LCR_LCR_PATTERN_H
#define ZT_ADMIN_MODEL_LCR_LCR_PATTERN_H

#include <cstdint>

#include "admin/model/interfaces/coclass_table.h"
#include "admin/model/pattern/cursor_view.h"
#include "platform/com/hresult.h"

// Objects of the model are never seen by name outside the library.
#pragma GCC visibility push(hidden)

namespace zt::admin {

// E_ACCESSDENIED with the class's refusal message unless handed_over.
HRESULT CheckLcrHandOver(const CoClassInfo& cls, bool handed_over);

// The index view of rates and destinations: entry i is the collection's
// Item with i; every move reads the collection's Count first, so entries
// added meanwhile become reachable.
template <class Derived, class IView, class IItem, class ICollection>
class LcrIndexView : public CursorView<Derived, IView, IItem, ICollection> {
  using Base = CursorView<Derived, IView, IItem, ICollection>;
  friend Base;

 public:
  HRESULT Create(ICollection* collection) override {
    this->collection_ = collection;
    this->cursor_ = ViewCursor{};
    return S_OK;
  }

 protected:
  HRESULT Check() { return CheckLcrHandOver(Base::Class(), this->collection_.Get() != nullptr); }

 private:
  HRESULT CountEntries(CursorMove) {
    INT count = 0;
    HRESULT hr = this->collection_->get_Count(&count);
    if (FAILED(hr)) return hr;
    this->cursor_.count = count > 0 ? static_cast<uint32_t>(count) : 0;
    return hr;
  }
  HRESULT ItemAt(uint32_t entry, IItem** item) {
    return this->collection_->get_Item(static_cast<INT>(entry), item);
  }
  // A clone asks the same collection; there is nothing else to share.
  HRESULT ShareEntries(Derived*) { return S_OK; }
};

}  // namespace zt::admin

#pragma GCC visibility pop

#endif
