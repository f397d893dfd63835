// The index view: for collections that hold their entries themselves or
// number them (events, processes, zones, rates, destinations, number
// mappings). It keeps only a cursor and a count; moves read the
// collection's count again, so entries added meanwhile become reachable, and
// hand out the collection's item for the entry under the cursor. A class
// adds its Create (calling Attach) and the two hooks EntryCount and EntryAt.
#ifndef ZT_ADMIN_MODEL_PATTERN_INDEX_VIEW_H
#define ZT_ADMIN_MODEL_PATTERN_INDEX_VIEW_H

#include <cstdint>

#include "admin/model/pattern/cursor_view.h"

#pragma GCC visibility push(hidden)

namespace zt::admin {

// Derived names its class (static constexpr CoClassId kClassId), is
// default-constructible and provides
//   HRESULT EntryCount(uint32_t* count);            // the collection's Count
//   HRESULT EntryAt(uint32_t entry, IItem** item);  // its Item for entry (0-based)
// mapping entry i to the collection's index i + 1 or i as the class numbers it.
// A class whose view reads the count at other moves declares its own
//   HRESULT Recount(CursorMove move);
template <class Derived, class IView, class IItem, class ICollection>
class IndexView : public CursorView<Derived, IView, IItem, ICollection> {
  using Base = CursorView<Derived, IView, IItem, ICollection>;
  friend Base;

 protected:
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
