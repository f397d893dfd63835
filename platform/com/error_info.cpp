/*
 * Builds error objects whose write side and read side share the same fields, and keeps at most one
 * of them per thread. A failing method creates an object, fills it through ICreateErrorInfo,
 * queries it for IErrorInfo and passes that to SetErrorInfo, which takes a reference of its own
 * for the slot. GetErrorInfo moves that reference out to the caller, so an error can be fetched
 * once, and on the thread that set it.
 */
#include "platform/com/error_info.h"

#include <atomic>
#include <new>

#include "platform/com/bstr.h"

namespace {

class ErrorObject final : public ICreateErrorInfo, public IErrorInfo {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    // The object has two IUnknown bases, so IUnknown must always be answered through the same one;
    // COM compares these pointers to tell whether two interfaces belong to one object.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_ICreateErrorInfo)) {
      *ppv = static_cast<ICreateErrorInfo*>(this);
    } else if (IsEqualIID(riid, IID_IErrorInfo)) {
      *ppv = static_cast<IErrorInfo*>(this);
    } else {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT SetGUID(REFGUID guid) override {
    guid_ = guid;
    return S_OK;
  }
  HRESULT SetSource(LPOLESTR text) override { return Store(&source_, text); }
  HRESULT SetDescription(LPOLESTR text) override { return Store(&description_, text); }
  HRESULT SetHelpFile(LPOLESTR text) override { return Store(&helpFile_, text); }
  HRESULT SetHelpContext(DWORD context) override {
    helpContext_ = context;
    return S_OK;
  }

  HRESULT GetGUID(GUID* guid) override {
    if (!guid) return E_INVALIDARG;
    *guid = guid_;
    return S_OK;
  }
  HRESULT GetSource(BSTR* out) override { return Copy(source_, out); }
  HRESULT GetDescription(BSTR* out) override { return Copy(description_, out); }
  HRESULT GetHelpFile(BSTR* out) override { return Copy(helpFile_, out); }
  HRESULT GetHelpContext(DWORD* out) override {
    if (!out) return E_INVALIDARG;
    *out = helpContext_;
    return S_OK;
  }

 private:
  // Private, so that an object can end only through the last Release.
  ~ErrorObject() {
    SysFreeString(source_);
    SysFreeString(description_);
    SysFreeString(helpFile_);
  }

  static HRESULT Store(BSTR* field, LPOLESTR text) {
    BSTR copy = nullptr;
    // The copy is made before the old string is freed, so a failed allocation leaves the field as
    // it was. Null text clears the field.
    if (text && !(copy = SysAllocString(text))) return E_OUTOFMEMORY;
    SysFreeString(*field);
    *field = copy;
    return S_OK;
  }
  static HRESULT Copy(BSTR field, BSTR* out) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (field && !(*out = SysAllocStringLen(field, SysStringLen(field)))) return E_OUTOFMEMORY;
    return S_OK;
  }

  // Starts at 1 for the reference that CreateErrorInfo hands out.
  std::atomic<ULONG> refs_{1};
  GUID guid_ = GUID_NULL;
  BSTR source_ = nullptr;
  BSTR description_ = nullptr;
  BSTR helpFile_ = nullptr;
  DWORD helpContext_ = 0;
};

// Releases the thread's error object when the thread ends.
struct ThreadErrorSlot {
  IErrorInfo* info = nullptr;
  ~ThreadErrorSlot() {
    if (info) info->Release();
  }
};

ThreadErrorSlot& Slot() {
  thread_local ThreadErrorSlot slot;
  return slot;
}

}  // namespace

HRESULT CreateErrorInfo(ICreateErrorInfo** out) {
  if (!out) return E_INVALIDARG;
  *out = new (std::nothrow) ErrorObject;
  return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT SetErrorInfo(ULONG reserved, IErrorInfo* info) {
  if (reserved != 0) return E_INVALIDARG;
  // Taken before the old object is released, so setting the object already in the slot cannot
  // destroy it.
  if (info) info->AddRef();
  ThreadErrorSlot& slot = Slot();
  IErrorInfo* old = slot.info;
  slot.info = info;
  if (old) old->Release();
  return S_OK;
}

HRESULT GetErrorInfo(ULONG reserved, IErrorInfo** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  if (reserved != 0) return E_INVALIDARG;
  ThreadErrorSlot& slot = Slot();
  *out = slot.info;
  // The slot's reference now belongs to the caller; clearing the pointer keeps the slot from
  // releasing it again.
  slot.info = nullptr;
  return *out ? S_OK : S_FALSE;
}
