// IMAPIProp over a PropertyBag, for every in-memory property object:
// Derived supplies Bag() and may override what it treats differently.
#ifndef ZT_PLATFORM_MAPI_PROP_OBJECT_H
#define ZT_PLATFORM_MAPI_PROP_OBJECT_H
#pragma GCC visibility push(default)

#include "platform/com/com_object.h"
#include "platform/mapi/property_bag.h"

namespace zt::mapi {

// Most calls forward to the PropertyBag returned by the virtual Bag(), so the derived class
// decides where the bag lives. What is handled here is the COM side: checking interface ids,
// finding the destination's IMAPIProp, and passing the controlling object to streams.
template <class Derived, class... Interfaces>
class PropObject : public zt::com::ComObject<Derived, Interfaces...> {
 public:
  HRESULT GetLastError(HRESULT, ULONG, LPMAPIERROR* lppMAPIError) override {
    if (lppMAPIError == nullptr) return MAPI_E_INVALID_PARAMETER;
    *lppMAPIError = nullptr;  // no text beyond the code
    return S_OK;
  }
  // Changes reach the bag as they are made, so there is nothing left to save.
  HRESULT SaveChanges(ULONG) override { return S_OK; }
  HRESULT GetProps(LPSPropTagArray tags, ULONG flags, ULONG* count, LPSPropValue* values) override {
    return Bag().GetProps(tags, flags, count, values);
  }
  HRESULT GetPropList(ULONG flags, LPSPropTagArray* tags) override {
    return Bag().GetPropList(flags, tags);
  }
  // IStream is the one interface offered. *unk is cleared before the id is checked, so it is null
  // on each failure after the argument test.
  HRESULT OpenProperty(ULONG tag, LPCIID iid, ULONG, ULONG flags, LPUNKNOWN* unk) override {
    if (unk == nullptr || iid == nullptr) return MAPI_E_INVALID_PARAMETER;
    *unk = nullptr;
    if (!IsEqualIID(*iid, IID_IStream)) return MAPI_E_INTERFACE_NOT_SUPPORTED;
    IStream* stream = nullptr;
    // The stream holds a reference on the controlling object, which keeps the bag alive for as
    // long as the stream writes back to it.
    HRESULT hr = Bag().OpenStream(this->ControllingUnknown(), tag, flags, &stream);
    if (SUCCEEDED(hr)) *unk = stream;
    return hr;
  }
  HRESULT SetProps(ULONG count, LPSPropValue values, LPSPropProblemArray* problems) override {
    return Bag().SetProps(count, values, problems);
  }
  HRESULT DeleteProps(LPSPropTagArray tags, LPSPropProblemArray* problems) override {
    return Bag().DeleteProps(tags, problems);
  }
  // Copies all but the excluded tags. The excluded interfaces, the progress object and the
  // interface id are ignored; dest is queried for IMAPIProp instead.
  HRESULT CopyTo(ULONG, LPCIID, LPSPropTagArray exclude, ULONG, LPMAPIPROGRESS, LPCIID,
                 LPVOID dest, ULONG flags, LPSPropProblemArray* problems) override {
    return CopyPropsTo(exclude, nullptr, dest, flags, problems);
  }
  HRESULT CopyProps(LPSPropTagArray include, ULONG, LPMAPIPROGRESS, LPCIID, LPVOID dest,
                    ULONG flags, LPSPropProblemArray* problems) override {
    // A null include list would mean "everything" further down, so it has to be stopped here.
    if (include == nullptr) return MAPI_E_INVALID_PARAMETER;
    return CopyPropsTo(nullptr, include, dest, flags, problems);
  }
  // The bag takes count after flags as this method does, and its tags argument works both ways: a
  // null *tags asks for all names and receives the matching tag array.
  HRESULT GetNamesFromIDs(LPSPropTagArray* tags, LPGUID set, ULONG flags, ULONG* count,
                          LPMAPINAMEID** names) override {
    return Bag().GetNamesFromIDs(tags, set, flags, count, names);
  }
  HRESULT GetIDsFromNames(ULONG count, LPMAPINAMEID* names, ULONG flags,
                          LPSPropTagArray* tags) override {
    return Bag().GetIDsFromNames(count, names, flags, tags);
  }

 protected:
  // May be called at any time during the object's life, so it has to return the same bag
  // throughout.
  virtual PropertyBag& Bag() = 0;

  // The destination as an IMAPIProp (any of our objects hands one out).
  HRESULT CopyPropsTo(LPSPropTagArray exclude, LPSPropTagArray include, LPVOID dest, ULONG flags,
                      LPSPropProblemArray* problems) {
    // Cleared first so that the early returns below do not leave the caller with an unset pointer.
    if (problems) *problems = nullptr;
    if (dest == nullptr) return MAPI_E_INVALID_PARAMETER;
    IMAPIProp* target = nullptr;
    // dest arrives as void*, so it must be the object's IUnknown-compatible interface pointer; a
    // pointer to the concrete class could be at another offset.
    HRESULT hr = static_cast<IUnknown*>(dest)->QueryInterface(IID_IMAPIProp,
                                                              reinterpret_cast<void**>(&target));
    if (FAILED(hr)) return MAPI_E_INTERFACE_NOT_SUPPORTED;
    hr = Bag().CopyTo(exclude, include, target, flags, problems);
    // Gives back the reference QueryInterface added, whether or not the copy worked.
    target->Release();
    return hr;
  }
};

}  // namespace zt::mapi

#pragma GCC visibility pop
#endif
