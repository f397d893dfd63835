// Steps of a trapping command that look objects up in the object model:
// a collection of an owner, an object of a collection by its text key, and
// whether an object is stored (there and not new).
#ifndef ZT_ADMIN_GUI_MAINWND_MODEL_LOOKUP_H
#define ZT_ADMIN_GUI_MAINWND_MODEL_LOOKUP_H

#include <string>

#include "admin/gui/shell/errors.h"
#include "admin/gui/shell/text_helpers.h"
#include "platform/com/ansi.h"
#include "platform/com/com_ptr.h"
#include "platform/ui/forms/com_error.h"

namespace zt::admin::gui {

// Item(key) of a collection keyed by text.
template <class C, class T>
zt::com::ComPtr<T> ItemByKey(C* collection, HRESULT (C::*item)(BSTR, T**), const std::string& key) {
  zt::com::ComPtr<T> object;
  Step([&] {
    OwnedBstr text(zt::com::AnsiToBstr(key));
    zt::ui::CheckHresult((collection->*item)(text.b, object.Put()));
  });
  return object;
}

template <class Owner, class C>
zt::com::ComPtr<C> Collection(Owner* owner, HRESULT (Owner::*get)(C**)) {
  zt::com::ComPtr<C> collection;
  Step([&] {
    zt::ui::CheckHresult((owner->*get)(collection.Put()));
  });
  return collection;
}

// IsNew of an object that is there.
template <class T>
bool IsNewObject(T* object) {
  LONG is_new = 0;
  Step([&] { zt::ui::CheckHresult(object->get_IsNew(&is_new)); });
  return is_new != 0;
}

// There and not new: stored on its server.
template <class T>
bool IsStored(const zt::com::ComPtr<T>& object) {
  return object && !IsNewObject(object.Get());
}

}  // namespace zt::admin::gui

#endif
