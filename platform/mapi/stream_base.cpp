/*
 * Supplies the parts of IStream that do not depend on where the bytes are kept: lifetime,
 * interface lookup, a bulk copy and fixed answers for unsupported operations. CopyTo runs on the
 * derived class's Read and the target's Write. SeekTarget and HresultFromErrno only compute a
 * position or a result code and leave the stream alone.
 */
#include "platform/mapi/stream_base.h"

#include <cerrno>

namespace zt::mapi {

HRESULT StreamBase::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  // The interfaces form one inheritance chain, so the same IStream pointer answers for all three.
  if (riid == IID_IUnknown || riid == IID_ISequentialStream || riid == IID_IStream) {
    *ppv = static_cast<IStream*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

ULONG StreamBase::AddRef() { return references_.fetch_add(1) + 1; }

ULONG StreamBase::Release() {
  // The count is kept in a local because no member may be read after the delete.
  ULONG left = references_.fetch_sub(1) - 1;
  if (left == 0) delete this;
  return left;
}

HRESULT StreamBase::CopyTo(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead,
                           ULARGE_INTEGER* pcbWritten) {
  ULARGE_INTEGER read{}, written{};
  if (pcbRead != nullptr) *pcbRead = read;
  if (pcbWritten != nullptr) *pcbWritten = written;
  if (pstm == nullptr) return STG_E_INVALIDPOINTER;
  HRESULT hr = S_OK;
  char buffer[65536];
  while (read.QuadPart < cb.QuadPart) {
    ULONGLONG left = cb.QuadPart - read.QuadPart;
    // Compared in 64 bits before narrowing: a cb of 0x100000000 cast first would become 0. With
    // full reads, a cb of 100000 is taken as 65536 and then 34464 bytes.
    ULONG want = left < sizeof buffer ? static_cast<ULONG>(left) : static_cast<ULONG>(sizeof buffer);
    ULONG got = 0;
    hr = Read(buffer, want, &got);
    if (FAILED(hr) || got == 0) break;
    read.QuadPart += got;
    ULONG put = 0;
    hr = pstm->Write(buffer, got, &put);
    written.QuadPart += put;
    if (FAILED(hr)) break;
    // A short write that reports success still ends the copy. The source has already moved on by
    // got bytes, so the two counts differ.
    if (put != got) {
      hr = STG_E_WRITEFAULT;
      break;
    }
  }
  if (SUCCEEDED(hr)) hr = S_OK;
  if (pcbRead != nullptr) *pcbRead = read;
  if (pcbWritten != nullptr) *pcbWritten = written;
  return hr;
}

HRESULT StreamBase::Revert() { return S_OK; }

HRESULT StreamBase::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return STG_E_INVALIDFUNCTION; }

HRESULT StreamBase::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return STG_E_INVALIDFUNCTION; }

HRESULT StreamBase::Clone(IStream** ppstm) {
  if (ppstm == nullptr) return STG_E_INVALIDPOINTER;
  *ppstm = nullptr;
  return E_NOTIMPL;
}

LONGLONG StreamBase::SeekTarget(LARGE_INTEGER move, DWORD origin, LONGLONG current, LONGLONG size) {
  LONGLONG base;
  switch (origin) {
    case STREAM_SEEK_SET: base = 0; break;
    case STREAM_SEEK_CUR: base = current; break;
    case STREAM_SEEK_END: base = size; break;
    default: return -1;
  }
  LONGLONG target;
  // With size 100, a move of -10 from the end gives 90; a target past the end is accepted.
  if (__builtin_add_overflow(base, move.QuadPart, &target) || target < 0) return -1;
  return target;
}

HRESULT HresultFromErrno(int error) {
  switch (error) {
    case ENOENT: return STG_E_FILENOTFOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return STG_E_PATHNOTFOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return STG_E_ACCESSDENIED;
    case EEXIST: return STG_E_FILEALREADYEXISTS;
    case EMFILE:
    case ENFILE: return STG_E_TOOMANYOPENFILES;
    case ENOSPC:
    case EFBIG:
    case EDQUOT: return STG_E_MEDIUMFULL;
    case ENOMEM: return STG_E_INSUFFICIENTMEMORY;
    case EINVAL: return STG_E_INVALIDPARAMETER;
    default: return E_FAIL;
  }
}

}  // namespace zt::mapi
