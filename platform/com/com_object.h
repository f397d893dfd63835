// Helpers that implement COM objects: the module's object count behind
// DllCanUnloadNow, IUnknown (with aggregation) over a list of interfaces,
// and ISupportErrorInfo for one interface.
//
// Everything here has hidden visibility: each shared library keeps its own
// count and its own instances of these templates, as a Windows DLL would.
#ifndef ZT_PLATFORM_COM_COM_OBJECT_H
#define ZT_PLATFORM_COM_COM_OBJECT_H

#include <atomic>
#include <new>
#include <type_traits>

#include "platform/com/interface_traits.h"
#include "platform/com/interfaces.h"

#pragma GCC visibility push(hidden)

namespace zt::com {

// Live objects and server locks of one module.
class ServerModule {
 public:
  void ObjectCreated() { ++objects_; }
  void ObjectDestroyed() { --objects_; }
  void Lock() { ++locks_; }
  void Unlock() { --locks_; }
  long Objects() const { return objects_; }
  bool CanUnload() const { return objects_ == 0 && locks_ == 0; }

 private:
  std::atomic<long> objects_{0};
  std::atomic<long> locks_{0};
};

// The calling module's own count.
inline ServerModule& ThisModule() {
  static ServerModule module;
  return module;
}

namespace detail {

// Finds riid in the base chain of interface I; *ppv receives the pointer
// converted to the matching base.
template <class I, class Self>
bool MatchChain(Self* self, REFIID riid, void** ppv) {
  if constexpr (std::is_same_v<I, NoBase>) {
    return false;
  } else {
    if (IsEqualIID(riid, IidOf<I>())) {
      *ppv = static_cast<I*>(self);
      return true;
    }
    return MatchChain<typename InterfaceTraits<I>::Base>(static_cast<I*>(self), riid, ppv);
  }
}

template <class First, class... Rest>
struct FirstOf {
  using type = First;
};

}  // namespace detail

// IUnknown for Derived, which implements Interfaces (each with
// InterfaceTraits). Reference counts start at 0; Create hands out the first
// reference. When aggregated, the object's IUnknown methods go to the outer
// object and the outer holds the inner, non-delegating IUnknown.
template <class Derived, class... Interfaces>
class ComObject : public Interfaces... {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    return outer_ ? outer_->QueryInterface(riid, ppv) : InnerQueryInterface(riid, ppv);
  }
  ULONG AddRef() override { return outer_ ? outer_->AddRef() : ++refs_; }
  ULONG Release() override { return outer_ ? outer_->Release() : InnerRelease(); }

  // What a class factory does: a new Derived with interface riid in *ppv.
  // outer is the aggregating object (null when not aggregated); a class that
  // refuses aggregation answers CLASS_E_NOAGGREGATION, and an aggregated
  // object must be asked for IID_IUnknown.
  static HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv, bool aggregatable) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (outer && (!aggregatable || !IsEqualIID(riid, IID_IUnknown))) return CLASS_E_NOAGGREGATION;
    Derived* object = new (std::nothrow) Derived;
    if (!object) return E_OUTOFMEMORY;
    object->outer_ = outer;
    ++object->refs_;  // keeps the object alive across FinalConstruct
    HRESULT hr = object->FinalConstruct();
    if (SUCCEEDED(hr)) hr = object->InnerQueryInterface(riid, ppv);
    object->InnerRelease();
    return hr;
  }

  // Made directly, not through a class factory (a clone): one reference.
  template <class... Args>
  static Derived* New(Args&&... args) {
    Derived* object = new (std::nothrow) Derived(std::forward<Args>(args)...);
    if (object) ++object->refs_;
    return object;
  }

 protected:
  ComObject() {
    inner_.self = this;
    ThisModule().ObjectCreated();
  }
  virtual ~ComObject() { ThisModule().ObjectDestroyed(); }

  // Runs after construction, before the first interface is handed out.
  virtual HRESULT FinalConstruct() { return S_OK; }
  // Interfaces beyond the list; E_NOINTERFACE by default.
  virtual HRESULT QueryOtherInterface(REFIID, void** ppv) {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // The object's identity as the outside sees it.
  IUnknown* ControllingUnknown() {
    return outer_ ? outer_ : static_cast<IUnknown*>(static_cast<First*>(this));
  }

 private:
  using First = typename detail::FirstOf<Interfaces...>::type;

  struct InnerUnknown final : IUnknown {
    ComObject* self = nullptr;
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
      return self->InnerQueryInterface(riid, ppv);
    }
    ULONG AddRef() override { return ++self->refs_; }
    ULONG Release() override { return self->InnerRelease(); }
  };

  HRESULT InnerQueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (IsEqualIID(riid, IID_IUnknown)) {
      if (outer_) {
        *ppv = static_cast<IUnknown*>(&inner_);
        ++refs_;
        return S_OK;
      }
      *ppv = static_cast<IUnknown*>(static_cast<First*>(this));
    } else if (!(detail::MatchChain<Interfaces>(static_cast<Interfaces*>(this), riid, ppv) ||
                 ...)) {
      HRESULT hr = QueryOtherInterface(riid, ppv);
      if (FAILED(hr)) return hr;
      return S_OK;  // QueryOtherInterface added its reference
    }
    AddRef();
    return S_OK;
  }

  ULONG InnerRelease() {
    ULONG left = --refs_;
    if (left == 0) delete static_cast<Derived*>(this);
    return left;
  }

  std::atomic<ULONG> refs_{0};
  IUnknown* outer_ = nullptr;
  InnerUnknown inner_;
};

// ISupportErrorInfo answering S_OK for interface I only.
template <class I>
class SupportErrorInfoImpl : public ISupportErrorInfo {
 public:
  HRESULT InterfaceSupportsErrorInfo(REFIID riid) override {
    return IsEqualIID(riid, IidOf<I>()) ? S_OK : S_FALSE;
  }

 protected:
  ~SupportErrorInfoImpl() = default;
};

}  // namespace zt::com

template <class I>
struct zt::com::InterfaceTraits<zt::com::SupportErrorInfoImpl<I>> {
  static constexpr const IID& kIid = IID_ISupportErrorInfo;
  using Base = IUnknown;
};

#pragma GCC visibility pop

#endif
