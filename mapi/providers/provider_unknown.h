// IUnknown of the providers' own objects: a count that is 0 after
// construction, raised by whoever hands the object out and guarded by the
// object's lock; QueryInterface answers IID_IUnknown and the object's one
// interface; the last Release deletes the object.
#ifndef ZT_MAPI_PROVIDERS_PROVIDER_UNKNOWN_H
#define ZT_MAPI_PROVIDERS_PROVIDER_UNKNOWN_H

#include <mutex>

#include "platform/com/interface_traits.h"
#include "platform/com/interfaces.h"

template <class Interface, class Lock = std::mutex>
class ProviderUnknown : public Interface {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_INVALIDARG;
    *ppv = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, zt::com::IidOf<Interface>())) return E_NOINTERFACE;
    *ppv = static_cast<Interface*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override {
    std::lock_guard<Lock> hold(m_cs);
    return ++m_cRef;
  }
  ULONG Release() override {
    ULONG count;
    {
      std::lock_guard<Lock> hold(m_cs);
      count = --m_cRef;
    }
    if (count == 0) delete this;
    return count;
  }

 protected:
  ProviderUnknown() = default;
  virtual ~ProviderUnknown() = default;

  ULONG m_cRef = 0;
  Lock m_cs;
};

#endif
