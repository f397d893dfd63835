/*
 * Implements the dummy COM class that the tests call directly, through IDispatch and through the
 * class server. Dummy keeps a name, a peer and a count of calls, and its members cover string
 * ownership, object references, error objects and out-parameters. Its enumerator is a separate
 * small object with its own position.
 */
#include <string>

#include "platform/com/ansi.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/com/error_info.h"
#include "tests/platform/com/dummy_interface.h"

namespace {

using zt::com::ComObject;
using zt::com::ComPtr;

// Enumerates the numbers 1, 2 and 3.
class NumberEnum final : public ComObject<NumberEnum, IEnumVARIANT> {
 public:
  // Stops at celt or after 3, whichever comes first. Next(5) from the start delivers 1, 2, 3,
  // reports 3 and returns S_FALSE; a further call delivers nothing.
  HRESULT Next(ULONG celt, VARIANT* out, ULONG* fetched) override {
    ULONG n = 0;
    for (; n < celt && next_ <= 3; ++n) {
      VariantInit(&out[n]);
      out[n].vt = VT_I4;
      out[n].lVal = next_++;
    }
    if (fetched) *fetched = n;
    return n == celt ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG celt) override {
    next_ += static_cast<LONG>(celt);
    // Position 4 is just past the last number, so Skip(3) from the start is still complete, while
    // Skip(4) reaches 5 and is short.
    return next_ <= 4 ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    next_ = 1;
    return S_OK;
  }
  HRESULT Clone(IEnumVARIANT** out) override {
    NumberEnum* copy = New();
    if (!copy) return E_OUTOFMEMORY;
    // The clone goes on from the same position, not from 1.
    copy->next_ = next_;
    *out = copy;
    return S_OK;
  }

 private:
  LONG next_ = 1;
};

class Dummy final : public ComObject<Dummy, zt::com::DispatchImpl<IDummy>,
                                     zt::com::SupportErrorInfoImpl<IDummy>> {
 public:
  ~Dummy() override { SysFreeString(name_); }

  HRESULT get_Name(BSTR* pVal) override {
    // Counted before the argument check, so a call refused with E_POINTER is counted too.
    ++calls_;
    if (!pVal) return E_POINTER;
    *pVal = SysAllocStringLen(name_, SysStringLen(name_));
    return S_OK;
  }
  HRESULT put_Name(BSTR newVal) override {
    ++calls_;
    // Copied before the old name is freed, so passing the object's own string works. Using the
    // stored length keeps embedded nuls.
    BSTR copy = SysAllocStringLen(newVal, SysStringLen(newVal));
    SysFreeString(name_);
    name_ = copy;
    return S_OK;
  }
  HRESULT Add(LONG a, LONG b, LONG* sum) override {
    ++calls_;
    if (!sum) return E_POINTER;
    *sum = a + b;
    return S_OK;
  }
  HRESULT Fail(BSTR text) override {
    ++calls_;
    ComPtr<ICreateErrorInfo> create;
    if (FAILED(CreateErrorInfo(create.Put()))) return E_FAIL;
    // The text travels in the thread's error object, while the HRESULT gives only the kind of
    // failure.
    create->SetDescription(text);
    create->SetSource(const_cast<LPOLESTR>(u"Dummy"));
    create->SetGUID(IID_IDummy);
    ComPtr<IErrorInfo> info;
    if (SUCCEEDED(create.As(&info))) SetErrorInfo(0, info.Get());
    return E_INVALIDARG;
  }
  // Reading the count is the one IDummy member here that does not raise it.
  HRESULT get_Calls(SHORT* pVal) override {
    *pVal = calls_;
    return S_OK;
  }
  HRESULT get_Peer(IDummy** ppPeer) override {
    ++calls_;
    *ppPeer = peer_.Get();
    // The caller gets a reference of its own to release; no peer gives null and still succeeds.
    if (*ppPeer) (*ppPeer)->AddRef();
    return S_OK;
  }
  HRESULT putref_Peer(IDummy* peer) override {
    ++calls_;
    peer_ = peer;
    return S_OK;
  }
  HRESULT get_Item(VARIANT index, BSTR* pVal) override {
    ++calls_;
    // Converted into a separate variant, because index belongs to the caller and must stay as it
    // is.
    VARIANT text;
    VariantInit(&text);
    HRESULT hr = VariantChangeType(&text, &index, 0, VT_BSTR);
    if (FAILED(hr)) return hr;
    std::string s = "item " + zt::com::BstrToAnsi(text.bstrVal);
    VariantClear(&text);
    *pVal = zt::com::AnsiToBstr(s);
    return S_OK;
  }
  HRESULT Scale(double factor, double* value, LONG* calls) override {
    ++calls_;
    *value *= factor;
    *calls = calls_;
    return S_OK;
  }
  HRESULT get__NewEnum(IUnknown** ppEnum) override {
    ++calls_;
    return NumberEnum::CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(ppEnum),
                                      false);
  }

 private:
  BSTR name_ = nullptr;
  SHORT calls_ = 0;
  ComPtr<IDummy> peer_;
};

}  // namespace

HRESULT CreateDummy(IUnknown* outer, REFIID riid, void** ppv, bool aggregatable) {
  return Dummy::CreateInstance(outer, riid, ppv, aggregatable);
}

long DummyObjectsAlive() { return zt::com::ThisModule().Objects(); }
