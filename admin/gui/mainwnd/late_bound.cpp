/*
 * Reads properties of COM objects by name through IDispatch. Both public functions go through Get,
 * which looks up the member's id, invokes the getter and hands back a VARIANT; each then turns
 * that into an object reference or text and clears it. A null object, an unknown name or a failed
 * call is raised as an error, not returned.
 */
#include "admin/gui/mainwnd/late_bound.h"

#include <string>

#include "admin/gui/shell/text_helpers.h"
#include "platform/com/ansi.h"
#include "platform/com/variant.h"
#include "platform/ui/forms/com_error.h"
#include "platform/ui/forms/err.h"

namespace zt::admin::gui {
namespace {

constexpr long kNoSuchMember = 438;

// Calls the property getter; the result is the caller's to clear.
VARIANT Get(IDispatch* object, const std::string& name) {
  if (!object) zt::ui::RaiseError(91);
  std::u16string wide(name.begin(), name.end());
  LPOLESTR names[] = {wide.data()};
  DISPID id = 0;
  if (FAILED(object->GetIDsOfNames(IID_NULL, names, 1, 0, &id))) zt::ui::RaiseError(kNoSuchMember);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  VARIANT result;
  VariantInit(&result);
  EXCEPINFO excep{};
  UINT arg_error = 0;
  HRESULT hr = object->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, &excep, &arg_error);
  if (hr == DISP_E_EXCEPTION) {
    // The caller of Invoke owns these three strings: they are copied and freed first, because
    // Raise leaves the function.
    std::string description = Utf8FromBstr(excep.bstrDescription);
    std::string source = Utf8FromBstr(excep.bstrSource);
    SysFreeString(excep.bstrDescription);
    SysFreeString(excep.bstrSource);
    SysFreeString(excep.bstrHelpFile);
    zt::ui::Err().Raise(excep.scode, source, description);
  }
  zt::ui::CheckHresult(hr);
  return result;
}

}  // namespace

zt::com::ComPtr<IDispatch> GetObjectProperty(IDispatch* object, const std::string& name) {
  VARIANT value = Get(object, name);
  zt::com::ComPtr<IDispatch> result;
  // Takes its own reference before VariantClear releases the one in value; a value of another type
  // gives null.
  if (value.vt == VT_DISPATCH && value.pdispVal) value.pdispVal->QueryInterface(IID_IDispatch, result.PutVoid());
  VariantClear(&value);
  return result;
}

std::string GetTextProperty(IDispatch* object, const std::string& name) {
  VARIANT value = Get(object, name);
  VARIANT text;
  VariantInit(&text);
  HRESULT hr = VariantChangeType(&text, &value, 0, VT_BSTR);
  // Cleared before the check, which may raise and would then leak the value.
  VariantClear(&value);
  zt::ui::CheckHresult(hr);
  std::string result = Utf8FromBstr(text.bstrVal);
  VariantClear(&text);
  return result;
}

}  // namespace zt::admin::gui
