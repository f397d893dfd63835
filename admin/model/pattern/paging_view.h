// The paging view: for collections too long to fetch whole (users, a
// user's configuration values). It holds one page of keys in a
// PagingCursor and asks the server for the next or previous block when a
// move leaves the page; each entry under the cursor becomes a new item.
#ifndef ZT_ADMIN_MODEL_PATTERN_PAGING_VIEW_H
#define ZT_ADMIN_MODEL_PATTERN_PAGING_VIEW_H

#include <cstdint>

#include "admin/model/interfaces/coclass_table.h"
#include "admin/model/pattern/member_trace.h"
#include "admin/model/pattern/paging_cursor.h"
#include "admin/model/pattern/report.h"
#include "admin/model/pattern/view_enum.h"
#include "platform/com/com_object.h"
#include "platform/com/dispatch.h"

// Objects of the model are never seen by name outside the library.
#pragma GCC visibility push(hidden)

namespace zt::admin {

// Derived names its class (static constexpr CoClassId kClassId), is
// default-constructible and provides
//   HRESULT Check();                                      // its hand-over check
//   static Key FirstKey(); static Key LastKey();          // the keys GetFirst and GetLast start from
//   HRESULT FetchBlock(const Key& from, bool forward, Page* page);
//   HRESULT ItemOf(const Key& entry, IItem** item);       // a new item for a page entry
//   void ShareReferences(Derived* copy);                  // the hand-over references a clone keeps
template <class Derived, class IView, class IItem, class Key, uint32_t N>
class PagingView : public zt::com::ComObject<Derived, zt::com::DispatchImpl<IView>,
                                             zt::com::SupportErrorInfoImpl<IView>> {
 public:
  using Cursor = PagingCursor<Key, N>;
  using Page = typename Cursor::Page;

  HRESULT get_GetFirst(IItem** pVal) override {
    return Move("GetFirst", pVal, [this](const typename Cursor::Fetch& f, const Key** e) {
      return cursor_.First(Derived::FirstKey(), f, e);
    });
  }
  HRESULT get_GetLast(IItem** pVal) override {
    return Move("GetLast", pVal, [this](const typename Cursor::Fetch& f, const Key** e) {
      return cursor_.Last(Derived::LastKey(), f, e);
    });
  }
  HRESULT get_GetNext(IItem** pVal) override {
    return Move("GetNext", pVal, [this](const typename Cursor::Fetch& f, const Key** e) { return cursor_.Next(f, e); });
  }
  HRESULT get_GetPrevious(IItem** pVal) override {
    return Move("GetPrevious", pVal,
                [this](const typename Cursor::Fetch& f, const Key** e) { return cursor_.Previous(f, e); });
  }

  // A copy made directly, standing where this one stands with the same page.
  HRESULT Clone(IView** ppView) override {
    HRESULT hr = S_OK;
    ZT_ADMIN_TRACE("Clone", hr);
    if (!ppView) return hr = E_POINTER;
    *ppView = nullptr;
    Derived* copy = Derived::New();
    if (!copy) return hr = FailOutOfMemory();
    copy->cursor_ = cursor_;
    Self()->ShareReferences(copy);
    *ppView = copy;
    return hr;
  }

  HRESULT get__NewEnum(IUnknown** pVal) override {
    HRESULT hr = S_OK;
    ZT_ADMIN_TRACE("_NewEnum", hr);
    if (!pVal) return hr = E_POINTER;
    *pVal = nullptr;
    if (FAILED(hr = Self()->Check())) return hr;
    return hr = NewViewEnum<IView, IItem>(this, pVal);
  }

 protected:
  static const CoClassInfo& Class() { return CoClassOf(Derived::kClassId); }

  Cursor cursor_;

 private:
  Derived* Self() { return static_cast<Derived*>(this); }

  template <class MoveFn>
  HRESULT Move(const char* name, IItem** out, MoveFn move) {
    HRESULT hr = S_OK;
    ZT_ADMIN_TRACE(name, hr);
    if (!out) return hr = E_POINTER;
    *out = nullptr;
    if (FAILED(hr = Self()->Check())) return hr;
    const typename Cursor::Fetch fetch = [this](const Key& from, bool forward, Page* page) {
      return Self()->FetchBlock(from, forward, page);
    };
    const Key* entry = nullptr;
    if (FAILED(hr = move(fetch, &entry))) return hr;
    if (entry) {
      const Key key = *entry;  // the item's load may not see the page change under it
      hr = Self()->ItemOf(key, out);
    }
    return hr;
  }
};

}  // namespace zt::admin

#pragma GCC visibility pop

#endif
