// What every collection shares: the hand-over check, Item by key, Add and
// Remove through the item's hidden Save and Delete, CreateView and
// _NewEnum. A class declares its interface's members and forwards each to
// the step here with its own item, view and hidden-call details.
#ifndef ZT_ADMIN_MODEL_PATTERN_COLLECTION_BASE_H
#define ZT_ADMIN_MODEL_PATTERN_COLLECTION_BASE_H

#include "admin/model/interfaces/coclass_table.h"
#include "admin/model/pattern/hand_over.h"
#include "admin/model/pattern/report.h"
#include "admin/model/pattern/root_link.h"
#include "platform/com/bstr.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/com/dispatch.h"

// Objects of the model are never seen by name outside the library.
#pragma GCC visibility push(hidden)

namespace zt::admin {

// Derived names its class (static constexpr CoClassId kClassId).
template <class Derived, class ICollection>
class CollectionBase
    : public zt::com::ComObject<Derived, zt::com::DispatchImpl<ICollection>,
                                zt::com::SupportErrorInfoImpl<ICollection>> {
 protected:
  static const CoClassInfo& Class() { return CoClassOf(Derived::kClassId); }

  // The hand-over check; parent_present for collections that need a parent too.
  HRESULT Check(bool parent_present = true) { return CheckHandOver(Class(), adm_, parent_present); }

  // Item by key: a new item of item_class handed to load(item, key) (which
  // calls its hidden Load). An empty key fails with E_INVALIDARG and the
  // class's key label ("The Key is too short").
  template <class IItem, class LoadFn>
  HRESULT ItemByKey(BSTR key, const char* key_label, CoClassId item_class, LoadFn load, IItem** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    HRESULT hr = Check();
    if (FAILED(hr)) return hr;
    if (SysStringLen(key) == 0)
      return FailLabel(Class(), E_INVALIDARG, key_label, "The Key is too short");
    zt::com::ComPtr<IItem> item;
    hr = CreateObject(CoClassOf(item_class), &item);
    if (FAILED(hr)) return hr;
    hr = load(item.Get(), key);
    if (FAILED(hr)) return hr;
    *out = item.Detach();
    return S_OK;
  }

  // Add and Remove: check; a null item fails with E_INVALIDARG; otherwise
  // step(item), the item's hidden Save or Delete.
  template <class IItem, class StepFn>
  HRESULT WithItem(IItem* item, const char* what, StepFn step) {
    HRESULT hr = Check();
    if (FAILED(hr)) return hr;
    if (!item) return Fail(Class(), E_INVALIDARG, "%s needs an item", what);
    return step(item);
  }

  // CreateView: a new view of view_class handed over by create(view).
  template <class IView, class CreateFn>
  HRESULT NewView(CoClassId view_class, CreateFn create, IView** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    HRESULT hr = Check();
    if (FAILED(hr)) return hr;
    zt::com::ComPtr<IView> view;
    hr = CreateObject(CoClassOf(view_class), &view);
    if (FAILED(hr)) return hr;
    hr = create(view.Get());
    if (FAILED(hr)) return hr;
    *out = view.Detach();
    return S_OK;
  }

  // _NewEnum: the enumerator of a view of its own, which it keeps.
  template <class IView>
  HRESULT NewEnum(HRESULT (Derived::*create_view)(IView**), IUnknown** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    zt::com::ComPtr<IView> view;
    HRESULT hr = (static_cast<Derived*>(this)->*create_view)(view.Put());
    if (FAILED(hr)) return hr;
    return view->get__NewEnum(out);
  }

  AdminRef adm_;
};

}  // namespace zt::admin

#pragma GCC visibility pop

#endif
