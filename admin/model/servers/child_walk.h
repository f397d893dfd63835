// Walks every item of a child collection of a server through a view of its
// own (CreateView, then GetFirst and GetNext), for the removal of a role's
// children and the control of a server's devices. A collection whose
// interface has no view yet (its class is not served) cannot be walked.
#ifndef ZT_ADMIN_MODEL_SERVERS_CHILD_WALK_H
#define ZT_ADMIN_MODEL_SERVERS_CHILD_WALK_H

#include "admin/model/errors/report_com_error.h"
#include "platform/com/com_ptr.h"
#include "platform/com/hresult.h"

namespace zt::admin {

namespace detail {
// The pointee of a getter's out-parameter: IView for get_CreateView(IView**).
template <class Getter>
struct OutOf;
template <class C, class T>
struct OutOf<HRESULT (C::*)(T**)> {
  using type = T;
};
}  // namespace detail

// step(collection, item) for each item of collection, in the view's order;
// the first failure ends the walk and is returned.
template <class Collection, class Step>
HRESULT ForEachChild(Collection* collection, Step step) {
  if (!collection) {
    ReportComError(nullptr, GUID_NULL, E_UNEXPECTED, "The child collection was not fetched");
    return E_UNEXPECTED;
  }
  if constexpr (requires { &Collection::get_CreateView; }) {
    using View = typename detail::OutOf<decltype(&Collection::get_CreateView)>::type;
    using Item = typename detail::OutOf<decltype(&View::get_GetFirst)>::type;
    zt::com::ComPtr<View> view;
    HRESULT hr = collection->get_CreateView(view.Put());
    if (FAILED(hr)) return hr;
    zt::com::ComPtr<Item> item;
    for (hr = view->get_GetFirst(item.Put()); SUCCEEDED(hr) && item; hr = view->get_GetNext(item.Put())) {
      HRESULT result = step(collection, item.Get());
      if (FAILED(result)) return result;
    }
    return hr;
  } else {
    ReportComError(nullptr, GUID_NULL, E_NOTIMPL, "The child collection cannot be walked in this library yet");
    return E_NOTIMPL;
  }
}

}  // namespace zt::admin

#endif
