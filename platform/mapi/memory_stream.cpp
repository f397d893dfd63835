/*
 * Implements a stream over a vector of bytes and one position that reads and writes share. Writing
 * or setting the size goes through Resize, the one place that enforces the size limit and turns a
 * failed allocation into a storage error. The position is independent of the size and may lie
 * beyond the end.
 */
#include "platform/mapi/memory_stream.h"

#include <cstring>
#include <new>
#include <vector>

#include "platform/mapi/stream_base.h"

namespace zt::mapi {
namespace {

// Streams of memory stay below this size; larger requests fail as a full
// medium instead of exhausting the process.
constexpr ULONGLONG kMaxMemoryStream = 1ull << 31;

class MemoryStream final : public StreamBase {
 public:
  HRESULT Assign(const void* data, ULONG size) {
    try {
      bytes_.assign(static_cast<const char*>(data), static_cast<const char*>(data) + size);
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
    return S_OK;
  }

  HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) override {
    if (pcbRead != nullptr) *pcbRead = 0;
    if (pv == nullptr && cb != 0) return STG_E_INVALIDPOINTER;
    ULONG got = 0;
    // At or past the end this reads nothing and still succeeds. With 10 bytes, position 8 and a
    // request for 5, left is 2, so 2 bytes are copied and the position becomes 10.
    if (position_ < bytes_.size()) {
      ULONGLONG left = bytes_.size() - position_;
      got = left < cb ? static_cast<ULONG>(left) : cb;
      std::memcpy(pv, bytes_.data() + position_, got);
      position_ += got;
    }
    if (pcbRead != nullptr) *pcbRead = got;
    return S_OK;
  }

  HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) override {
    if (pcbWritten != nullptr) *pcbWritten = 0;
    if (pv == nullptr && cb != 0) return STG_E_INVALIDPOINTER;
    if (cb == 0) return S_OK;
    // Cannot wrap: Seek keeps the position within a signed 64-bit range and cb has 32 bits.
    // Writing 2 bytes at position 6 of a 4-byte stream gives end 8, and the resize fills bytes 4
    // and 5 with zeros.
    ULONGLONG end = position_ + cb;
    if (end > bytes_.size()) {
      HRESULT hr = Resize(end);
      if (FAILED(hr)) return hr;
    }
    std::memcpy(bytes_.data() + position_, pv, cb);
    position_ = end;
    if (pcbWritten != nullptr) *pcbWritten = cb;
    return S_OK;
  }

  HRESULT Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) override {
    LONGLONG target = SeekTarget(dlibMove, dwOrigin, static_cast<LONGLONG>(position_),
                                 static_cast<LONGLONG>(bytes_.size()));
    // A rejected move leaves the position alone. A target past the end is accepted, and no memory
    // is taken until a write.
    if (target < 0) return STG_E_INVALIDFUNCTION;
    position_ = static_cast<ULONGLONG>(target);
    if (plibNewPosition != nullptr) plibNewPosition->QuadPart = position_;
    return S_OK;
  }

  // The position does not follow the size, so after shrinking it may lie past the end.
  HRESULT SetSize(ULARGE_INTEGER libNewSize) override { return Resize(libNewSize.QuadPart); }

  HRESULT Commit(DWORD) override { return S_OK; }

  HRESULT Stat(STATSTG* pstatstg, DWORD) override {
    if (pstatstg == nullptr) return STG_E_INVALIDPOINTER;
    *pstatstg = STATSTG{};
    pstatstg->type = STGTY_STREAM;
    pstatstg->cbSize.QuadPart = bytes_.size();
    pstatstg->grfMode = STGM_READWRITE;
    return S_OK;
  }

 private:
  HRESULT Resize(ULONGLONG size) {
    // Checked before the vector is touched, so a refused size leaves the contents intact.
    if (size > kMaxMemoryStream) return STG_E_MEDIUMFULL;
    try {
      bytes_.resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
      return STG_E_INSUFFICIENTMEMORY;
    }
    return S_OK;
  }

  std::vector<char> bytes_;
  ULONGLONG position_ = 0;
};

}  // namespace

HRESULT CreateMemoryStream(const void* data, ULONG size, IStream** stream) {
  if (stream == nullptr) return E_POINTER;
  *stream = nullptr;
  if (data == nullptr && size != 0) return E_POINTER;
  auto* created = new (std::nothrow) MemoryStream;
  if (created == nullptr) return E_OUTOFMEMORY;
  // Skipped for an empty stream, where data may be null.
  if (size != 0) {
    HRESULT hr = created->Assign(data, size);
    if (FAILED(hr)) {
      created->Release();
      return hr;
    }
  }
  *stream = created;
  return S_OK;
}

}  // namespace zt::mapi
