// What every view shares: the hand-over references (root and collection), a
// cursor, the four cursor members, Clone and _NewEnum. The view kind above
// it says how the entry under the cursor becomes an item.
#ifndef ZT_ADMIN_MODEL_PATTERN_CURSOR_VIEW_H
#define ZT_ADMIN_MODEL_PATTERN_CURSOR_VIEW_H

#include <cstdint>
#include <optional>

#include "admin/model/interfaces/coclass_table.h"
#include "admin/model/pattern/hand_over.h"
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

// Derived names its class (static constexpr CoClassId kClassId), is
// default-constructible, and its view kind provides
//   HRESULT CountEntries(CursorMove move);            // sets cursor_.count before a move
//   HRESULT ItemAt(uint32_t entry, IItem** item);     // the item for entry, or none
//   HRESULT ShareEntries(Derived* copy);              // what a clone shares beyond the cursor
// A kind whose data is not the server's may declare its own
//   HRESULT Check();                                  // its hand-over check
template <class Derived, class IView, class IItem, class ICollection>
class CursorView : public zt::com::ComObject<Derived, zt::com::DispatchImpl<IView>,
                                             zt::com::SupportErrorInfoImpl<IView>> {
 public:
  HRESULT get_GetFirst(IItem** pVal) override {
    return Move("GetFirst", CursorMove::kFirst, &ViewCursor::First, pVal);
  }
  HRESULT get_GetLast(IItem** pVal) override {
    return Move("GetLast", CursorMove::kLast, &ViewCursor::Last, pVal);
  }
  HRESULT get_GetNext(IItem** pVal) override {
    return Move("GetNext", CursorMove::kNext, &ViewCursor::Next, pVal);
  }
  HRESULT get_GetPrevious(IItem** pVal) override {
    return Move("GetPrevious", CursorMove::kPrevious, &ViewCursor::Previous, pVal);
  }

  // A copy made directly, standing where this one stands.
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
    if (FAILED(Self()->ShareEntries(copy))) {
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
    if (FAILED(hr = Self()->Check())) return hr;
    return hr = NewViewEnum<IView, IItem>(this, pVal);
  }

 protected:
  static const CoClassInfo& Class() { return CoClassOf(Derived::kClassId); }

  // Both hand-over references present and the root logged on.
  HRESULT Check() { return CheckHandOver(Class(), adm_, collection_.Get() != nullptr); }

  // The first step of Create: keeps both references and starts at entry 0;
  // without the root E_ACCESSDENIED, "Object of class %S must be connected.".
  HRESULT Attach(IAdministrator* adm, ICollection* collection) {
    adm_.Hold(adm);
    collection_ = collection;
    cursor_ = ViewCursor{};
    if (!adm) return FailNotConnected(Class());
    return S_OK;
  }

  AdminRef adm_;
  zt::com::ComPtr<ICollection> collection_;
  ViewCursor cursor_;

 private:
  Derived* Self() { return static_cast<Derived*>(this); }

  HRESULT Move(const char* name, CursorMove kind, std::optional<uint32_t> (ViewCursor::*move)(),
               IItem** out) {
    HRESULT hr = S_OK;
    ZT_ADMIN_TRACE(name, hr);
    if (!out) return hr = E_POINTER;
    *out = nullptr;
    if (FAILED(hr = Self()->Check())) return hr;
    if (FAILED(hr = Self()->CountEntries(kind))) return hr;
    // A move whose item cannot be had leaves the view where it stood, so
    // that the same move can be asked again.
    const ViewCursor before = cursor_;
    if (std::optional<uint32_t> entry = (cursor_.*move)()) hr = Self()->ItemAt(*entry, out);
    if (FAILED(hr)) cursor_ = before;
    return hr;
  }
};

}  // namespace zt::admin

#pragma GCC visibility pop

#endif
