// CreateIProp's in-memory property data object, and the one-property
// helpers every caller of IMAPIProp uses.
#include "platform/mapi/mapi_interfaces.h"
#include "platform/mapi/prop_object.h"

namespace zt::mapi {
namespace {

// Adds the access-control calls of IPropData to what PropObject already provides. Both sides reach
// the same bag_, so rights set through HrSetPropAccess or HrSetObjAccess govern later SetProps and
// DeleteProps calls on this object.
class PropData final : public PropObject<PropData, IPropData> {
 public:
  HRESULT HrSetObjAccess(ULONG access) override { return bag_.SetObjAccess(access); }
  HRESULT HrSetPropAccess(LPSPropTagArray tags, ULONG* access) override {
    return bag_.SetPropAccess(tags, access);
  }
  HRESULT HrGetPropAccess(LPSPropTagArray* tags, ULONG** access) override {
    return bag_.GetPropAccess(tags, access);
  }
  HRESULT HrAddObjProps(LPSPropTagArray tags, LPSPropProblemArray* problems) override {
    return bag_.AddObjProps(tags, problems);
  }

 private:
  PropertyBag& Bag() override { return bag_; }
  PropertyBag bag_;
};

}  // namespace
}  // namespace zt::mapi

// A null interface id stands for IPropData. The allocator must be given although it is not called
// here: the bag allocates its results with MAPIAllocateBuffer, so callers release them with
// MAPIFreeBuffer.
SCODE CreateIProp(LPCIID lpInterface, LPALLOCATEBUFFER lpAllocateBuffer, LPALLOCATEMORE,
                  LPFREEBUFFER, LPVOID, LPPROPDATA* lppPropData) {
  if (lppPropData == nullptr) return MAPI_E_INVALID_PARAMETER;
  *lppPropData = nullptr;
  if (lpInterface != nullptr && !IsEqualIID(*lpInterface, IID_IMAPIPropData))
    return MAPI_E_INTERFACE_NOT_SUPPORTED;
  if (lpAllocateBuffer == nullptr) return MAPI_E_INVALID_PARAMETER;
  zt::mapi::PropData* object = zt::mapi::PropData::New();
  if (object == nullptr) return MAPI_E_NOT_ENOUGH_MEMORY;
  *lppPropData = object;
  return S_OK;
}

// On success the caller owns *lppProp and frees it with MAPIFreeBuffer; on failure it stays null.
HRESULT HrGetOneProp(LPMAPIPROP lpMapiProp, ULONG ulPropTag, LPSPropValue* lppProp) {
  if (lpMapiProp == nullptr || lppProp == nullptr) return MAPI_E_INVALID_PARAMETER;
  *lppProp = nullptr;
  SizedSPropTagArray(1, tags) = {1, {ulPropTag}};
  ULONG count = 0;
  LPSPropValue values = nullptr;
  HRESULT hr = lpMapiProp->GetProps(reinterpret_cast<LPSPropTagArray>(&tags), 0, &count, &values);
  // A missing property gets past this test, because GetProps then returns a warning, which is a
  // success code, with a PT_ERROR value in the slot. The next check handles that.
  if (FAILED(hr)) return hr;
  if (count != 1 || PROP_TYPE(values[0].ulPropTag) == PT_ERROR) {
    hr = count == 1 && values[0].Value.err != MAPI_E_NOT_FOUND ? values[0].Value.err : MAPI_E_NOT_FOUND;
    MAPIFreeBuffer(values);
    // Guards against an error value that holds a success code: the caller must not see success
    // with a null result.
    return FAILED(hr) ? hr : MAPI_E_NOT_FOUND;
  }
  *lppProp = values;
  return S_OK;
}

// SetProps can succeed overall and still refuse the property, reporting it in the problem array.
// With a single property the first problem is the whole story, so its code becomes the result.
HRESULT HrSetOneProp(LPMAPIPROP lpMapiProp, LPSPropValue lpProp) {
  if (lpMapiProp == nullptr || lpProp == nullptr) return MAPI_E_INVALID_PARAMETER;
  LPSPropProblemArray problems = nullptr;
  HRESULT hr = lpMapiProp->SetProps(1, lpProp, &problems);
  if (SUCCEEDED(hr) && problems != nullptr && problems->cProblem > 0) hr = problems->aProblem[0].scode;
  // Reached on each path after the call, with a null pointer when nothing was reported.
  MAPIFreeBuffer(problems);
  return hr;
}
