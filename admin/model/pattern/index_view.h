// The index view: for collections that hold their entries themselves or
// number them (events, processes, zones, rates, destinations, number
// mappings). It keeps only a cursor and a count; moves read the
// collection's count again, so entries added meanwhile become reachable, and
// hand out the collection's item for the entry under the cursor. A class
// may replace the hooks EntryCount and EntryAt (a collection whose
// members have other names).
#ifndef ZT_ADMIN_MODEL_PATTERN_INDEX_VIEW_H
#define ZT_ADMIN_MODEL_PATTERN_INDEX_VIEW_H

#include <cstdint>

#include "admin/model/pattern/cursor_view.h"
#include "admin/model/pattern/member_trace.h"

#pragma GCC visibility push(hidden)

namespace zt::admin {

// Derived names its class (static constexpr CoClassId kClassId) and is
// default-constructible. Entry i is the collection's Item with index
// i + kFirstIndex (the collection's get_Count and get_Item by index); a class
// whose collection counts from 0 declares kFirstIndex 0, and one whose view
// reads the count at other moves declares its own
//   HRESULT Recount(CursorMove move);
template <class Derived, class IView, class IItem, class ICollection>
class IndexView : public CursorView<Derived, IView, IItem, ICollection> {
  using Base = CursorView<Derived, IView, IItem, ICollection>;
  friend Base;

 public:
  // Keeps both references with cursor and count 0; no check, no call.
  HRESULT Create(IAdministrator* pAdm, ICollection* pCollection) override {
    HRESULT hr = S_OK;
    ZT_ADMIN_TRACE("Create", hr);
    this->adm_.Hold(pAdm);
    this->collection_ = pCollection;
    this->cursor_ = ViewCursor{};
    return hr;
  }

 protected:
  static constexpr LONG kFirstIndex = 1;

  HRESULT EntryCount(uint32_t* count) {
    LONG n = 0;
    HRESULT hr = this->collection_->get_Count(&n);
    if (FAILED(hr)) return hr;
    *count = n > 0 ? static_cast<uint32_t>(n) : 0;
    return hr;
  }

  HRESULT EntryAt(uint32_t entry, IItem** item) {
    return this->collection_->get_Item(static_cast<LONG>(entry) + Derived::kFirstIndex, item);
  }

  // The count is read again before GetFirst, GetLast and GetNext; GetPrevious
  // moves within what was counted last.
  HRESULT Recount(CursorMove move) {
    if (move == CursorMove::kPrevious) return S_OK;
    return static_cast<Derived*>(this)->EntryCount(&this->cursor_.count);
  }

 private:
  HRESULT CountEntries(CursorMove move) { return static_cast<Derived*>(this)->Recount(move); }
  HRESULT ItemAt(uint32_t entry, IItem** item) { return static_cast<Derived*>(this)->EntryAt(entry, item); }
  // A clone asks the same collection; there is nothing else to share.
  HRESULT ShareEntries(Derived*) { return S_OK; }
};

}  // namespace zt::admin

#pragma GCC visibility pop

#endif
