/*
 * Keeps named streams in a map and hands them out through IStorage, each one a growing memory
 * stream. The map owns one reference to every stream and the caller gets another, so a stream
 * outlives its entry, or the storage itself, while someone still holds it. Opening shares the
 * stream and does not copy it. The map is used without a lock, so calls on one storage must not
 * overlap.
 */
#include "platform/mapi/memory_storage.h"

#include <atomic>
#include <map>
#include <new>
#include <string>

#include "platform/mapi/memory_stream.h"

namespace zt::mapi {
namespace {

class MemoryStorage final : public IStorage {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IStorage)) return E_NOINTERFACE;
    *ppv = static_cast<IStorage*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    // Works from the decremented value, because references_ must not be read again once another
    // holder could have destroyed the object.
    ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT CreateStream(const OLECHAR* pwcsName, DWORD grfMode, DWORD, DWORD, IStream** ppstm) override {
    if (!ppstm) return STG_E_INVALIDPOINTER;
    *ppstm = nullptr;
    if (!pwcsName || !*pwcsName) return STG_E_INVALIDPARAMETER;
    try {
      std::u16string name(pwcsName);
      auto found = streams_.find(name);
      // Without STGM_CREATE an existing name is refused and its stream stays as it was.
      if (found != streams_.end() && !(grfMode & STGM_CREATE)) return STG_E_FILEALREADYEXISTS;
      IStream* stream = nullptr;
      HRESULT hr = CreateMemoryStream(nullptr, 0, &stream);
      if (FAILED(hr)) return hr;
      // The replacement exists by now, so a failure to create it leaves the old stream in place.
      // Holders of the old one keep it, detached from this name.
      if (found != streams_.end()) found->second->Release();
      streams_[name] = stream;
      // The creation reference belongs to the map; this one is the caller's.
      stream->AddRef();
      *ppstm = stream;
    } catch (const std::bad_alloc&) {
      return STG_E_INSUFFICIENTMEMORY;
    }
    return S_OK;
  }

  HRESULT OpenStream(const OLECHAR* pwcsName, void*, DWORD, DWORD, IStream** ppstm) override {
    if (!ppstm) return STG_E_INVALIDPOINTER;
    *ppstm = nullptr;
    if (!pwcsName) return STG_E_INVALIDPARAMETER;
    auto found = streams_.find(pwcsName);
    if (found == streams_.end()) return STG_E_FILENOTFOUND;
    LARGE_INTEGER start{};
    // Each open returns the same object, so this rewind also moves the position for earlier
    // holders.
    found->second->Seek(start, STREAM_SEEK_SET, nullptr);
    found->second->AddRef();
    *ppstm = found->second;
    return S_OK;
  }

  HRESULT CreateStorage(const OLECHAR*, DWORD, DWORD, DWORD, IStorage** ppstg) override {
    if (ppstg) *ppstg = nullptr;
    return STG_E_INVALIDFUNCTION;
  }
  HRESULT OpenStorage(const OLECHAR*, IStorage*, DWORD, SNB, DWORD, IStorage** ppstg) override {
    if (ppstg) *ppstg = nullptr;
    return STG_E_INVALIDFUNCTION;
  }
  HRESULT CopyTo(DWORD, const IID*, SNB, IStorage*) override { return STG_E_INVALIDFUNCTION; }
  HRESULT MoveElementTo(const OLECHAR*, IStorage*, const OLECHAR*, DWORD) override { return STG_E_INVALIDFUNCTION; }
  // Direct: what is written is there at once.
  HRESULT Commit(DWORD) override { return S_OK; }
  HRESULT Revert() override { return S_OK; }
  HRESULT EnumElements(DWORD, void*, DWORD, IEnumSTATSTG** ppenum) override {
    if (ppenum) *ppenum = nullptr;
    return STG_E_INVALIDFUNCTION;
  }
  HRESULT DestroyElement(const OLECHAR* pwcsName) override {
    if (!pwcsName) return STG_E_INVALIDPARAMETER;
    auto found = streams_.find(pwcsName);
    if (found == streams_.end()) return STG_E_FILENOTFOUND;
    // Gives up the map's reference alone; a stream still open elsewhere lives on without a name.
    found->second->Release();
    streams_.erase(found);
    return S_OK;
  }
  HRESULT RenameElement(const OLECHAR*, const OLECHAR*) override { return STG_E_INVALIDFUNCTION; }
  HRESULT SetElementTimes(const OLECHAR*, const FILETIME*, const FILETIME*, const FILETIME*) override {
    return STG_E_INVALIDFUNCTION;
  }
  HRESULT SetClass(REFCLSID clsid) override {
    clsid_ = clsid;
    return S_OK;
  }
  HRESULT SetStateBits(DWORD grfStateBits, DWORD grfMask) override {
    // Only bits set in the mask change: state 0101 with bits 0010 and mask 0011 keeps 0100, adds
    // 0010 and becomes 0110.
    state_bits_ = (state_bits_ & ~grfMask) | (grfStateBits & grfMask);
    return S_OK;
  }
  HRESULT Stat(STATSTG* pstatstg, DWORD) override {
    if (!pstatstg) return STG_E_INVALIDPOINTER;
    *pstatstg = STATSTG{};
    // The name stays null from the zeroing, whatever the flags ask.
    pstatstg->type = STGTY_STORAGE;
    pstatstg->grfMode = STGM_READWRITE;
    pstatstg->clsid = clsid_;
    pstatstg->grfStateBits = state_bits_;
    return S_OK;
  }

 private:
  ~MemoryStorage() {
    for (auto& [name, stream] : streams_) stream->Release();
  }

  std::atomic<ULONG> references_{1};
  std::map<std::u16string, IStream*> streams_;
  CLSID clsid_{};
  DWORD state_bits_ = 0;
};

}  // namespace

HRESULT CreateMemoryStorage(IStorage** storage) {
  if (!storage) return E_POINTER;
  *storage = new (std::nothrow) MemoryStorage;
  return *storage ? S_OK : E_OUTOFMEMORY;
}

}  // namespace zt::mapi
