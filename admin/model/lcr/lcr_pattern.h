// What the least-cost routing classes share. Their data lives in the LCR
// object's table, not on the server, so their hand-over check only asks
// whether the object was handed over (never the root's CheckValid), and
// their views are index views over a collection's Count and Item.
#ifndef ZT_ADMIN_MODEL_LCR_LCR_PATTERN_H
#define ZT_ADMIN_MODEL_LCR_LCR_PATTERN_H

#include <cstdint>
#include <optional>

#include "admin/model/interfaces/coclass_table.h"
#include "admin/model/pattern/member_trace.h"
#include "admin/model/pattern/report.h"
#include "admin/model/pattern/view_cursor.h"
#include "admin/model/pattern/view_enum.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/com/dispatch.h"

// Objects of the model are never seen by name outside the library.
#pragma GCC visibility push(hidden)

namespace zt::admin {

// E_ACCESSDENIED with the class's refusal message unless handed_over.
HRESULT CheckLcrHandOver(const CoClassInfo& cls, bool handed_over);

// The index view of rates and destinations: entry i is the collection's
// Item with i; every move reads the collection's Count first, so entries
// added meanwhile become reachable.
template <class Derived, class IView, class IItem, class ICollection>
class LcrIndexView : public zt::com::ComObject<Derived, zt::com::DispatchImpl<IView>,
                                               zt::com::SupportErrorInfoImpl<IView>> {
 public:
  HRESULT Create(ICollection* collection) override {
    collection_ = collection;
    cursor_ = ViewCursor{};
    return S_OK;
  }
  HRESULT get_GetFirst(IItem** pVal) override { return Move("GetFirst", &ViewCursor::First, pVal); }
  HRESULT get_GetLast(IItem** pVal) override { return Move("GetLast", &ViewCursor::Last, pVal); }
  HRESULT get_GetNext(IItem** pVal) override { return Move("GetNext", &ViewCursor::Next, pVal); }
  HRESULT get_GetPrevious(IItem** pVal) override {
    return Move("GetPrevious", &ViewCursor::Previous, pVal);
  }
  HRESULT Clone(IView** ppNew) override {
    HRESULT hr = S_OK;
    ZT_ADMIN_TRACE("Clone", hr);
    if (!ppNew) return hr = E_POINTER;
    *ppNew = nullptr;
    Derived* copy = Derived::New();
    if (!copy) return hr = FailOutOfMemory();
    copy->collection_ = collection_;
    copy->cursor_ = cursor_;
    *ppNew = copy;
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

 protected:
  static const CoClassInfo& Class() { return CoClassOf(Derived::kClassId); }
  HRESULT Check() { return CheckLcrHandOver(Class(), collection_.Get() != nullptr); }

  zt::com::ComPtr<ICollection> collection_;
  ViewCursor cursor_;

 private:
  HRESULT Move(const char* name, std::optional<uint32_t> (ViewCursor::*move)(), IItem** out) {
    HRESULT hr = S_OK;
    ZT_ADMIN_TRACE(name, hr);
    if (!out) return hr = E_POINTER;
    *out = nullptr;
    if (FAILED(hr = Check())) return hr;
    INT count = 0;
    if (FAILED(hr = collection_->get_Count(&count))) return hr;
    cursor_.count = count > 0 ? static_cast<uint32_t>(count) : 0;
    if (std::optional<uint32_t> entry = (cursor_.*move)())
      hr = collection_->get_Item(static_cast<INT>(*entry), out);
    return hr;
  }
};

}  // namespace zt::admin

#pragma GCC visibility pop

#endif
