// What the stream implementations share: reference counting, the interface
// query, CopyTo through Read and Write, and the slots no stream supports.
#ifndef ZT_PLATFORM_MAPI_STREAM_BASE_H
#define ZT_PLATFORM_MAPI_STREAM_BASE_H
#pragma GCC visibility push(default)

#include <atomic>

#include "platform/mapi/stream.h"

namespace zt::mapi {

class StreamBase : public IStream {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override;
  ULONG Release() override;

  HRESULT CopyTo(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead,
                 ULARGE_INTEGER* pcbWritten) override;
  HRESULT Revert() override;
  HRESULT LockRegion(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) override;
  HRESULT UnlockRegion(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) override;
  HRESULT Clone(IStream** ppstm) override;

 protected:
  StreamBase() = default;
  virtual ~StreamBase() = default;

  // The new position for a seek from current within a stream of size bytes,
  // or -1 when the origin is unknown or the position would fall before the
  // start or beyond the signed 64-bit range.
  static LONGLONG SeekTarget(LARGE_INTEGER move, DWORD origin, LONGLONG current, LONGLONG size);

 private:
  std::atomic<ULONG> references_{1};
};

// An HRESULT for the errno of a failed file operation.
HRESULT HresultFromErrno(int error);

}  // namespace zt::mapi

#pragma GCC visibility pop
#endif
