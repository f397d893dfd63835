// Members reached by name through IDispatch, for the collections the tree
// walks whose early-bound interfaces this program does not take for granted.
#ifndef ZT_ADMIN_GUI_MAINWND_LATE_BOUND_H
#define ZT_ADMIN_GUI_MAINWND_LATE_BOUND_H

#include <string>

#include "platform/com/com_ptr.h"
#include "platform/com/interfaces.h"

namespace zt::admin::gui {

// The object a property without arguments gives; null for Nothing. Raises
// the object's error as an early-bound call does; an object that has no
// member of that name raises 438 ("Object doesn't support this property or
// method").
zt::com::ComPtr<IDispatch> GetObjectProperty(IDispatch* object, const std::string& name);
// A property's value as text (numbers in decimal).
std::string GetTextProperty(IDispatch* object, const std::string& name);

}  // namespace zt::admin::gui

#endif
