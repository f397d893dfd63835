// Failed calls into COM objects as runtime errors, as the forms runtime
// raises them for an early-bound call: the HRESULT is Err.Number, the
// object's error information gives the description and the source.
#ifndef ZT_PLATFORM_UI_FORMS_COM_ERROR_H
#define ZT_PLATFORM_UI_FORMS_COM_ERROR_H
#pragma GCC visibility push(default)

#include "platform/com/hresult.h"

namespace zt::ui {

// Nothing for a success code. For a failure: takes the thread's error
// information and raises the error (the description "Automation error" and
// App.Title as source when there is none).
void CheckHresult(HRESULT hr);

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
