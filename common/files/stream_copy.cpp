/*
 * Copies bytes between COM streams, reaching files by opening them as streams first. Both file
 * functions go through one helper, which opens the file, picks the direction, hands the two
 * streams to CopyStream2Stream and releases the file stream. Each public function gives TRACE_FUNC
 * the address of hr, so a result is stored there before the return.
 */
#include "common/files/stream_copy.h"

#include "common/trace/trace.h"
#include "platform/mapi/open_stream_on_file.h"

namespace {

// HRESULTs are traced as their 32-bit pattern, as callers look them up.
unsigned long Bits(HRESULT hr) { return static_cast<ULONG>(hr); }

// Copies between a file stream and a caller's stream in the given direction
// and traces which step failed.
HRESULT CopyWithFile(const char* path, ULONG flags, IStream* other, bool intoFile) {
  IStream* file = nullptr;
  HRESULT hr = OpenStreamOnFile(nullptr, nullptr, flags, path, nullptr, &file);
  if (FAILED(hr)) {
    TracePrintf(__FILE__, __LINE__, TRACE_ERROR, "OpenStreamOnFile()  failed, hResult = %lx\n", Bits(hr));
    return hr;
  }
  // A failing copy is traced twice: by CopyStream2Stream with the step that failed, then here.
  hr = intoFile ? CopyStream2Stream(other, file) : CopyStream2Stream(file, other);
  if (FAILED(hr)) {
    TracePrintf(__FILE__, __LINE__, TRACE_ERROR, "CopyStream2Stream() failed, hResult = %lx\n", Bits(hr));
  }
  // Reached after a failed copy too, since that branch does not return. Only the stream opened
  // here is released; other stays with the caller.
  file->Release();
  return hr;
}

}  // namespace

HRESULT CopyStream2Stream(IStream* source, IStream* destination) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CopyStream2Stream", &hr);
  if (source == nullptr || destination == nullptr) {
    hr = E_POINTER;
    TracePrintf(__FILE__, __LINE__, TRACE_ERROR, "CopyTo() failed, hResult = %lx\n", Bits(hr));
    return hr;
  }
  ULARGE_INTEGER everything;
  // The largest possible count, so CopyTo ends at the end of source rather than at a limit.
  everything.QuadPart = ~0ull;
  hr = source->CopyTo(destination, everything, nullptr, nullptr);
  if (FAILED(hr)) {
    TracePrintf(__FILE__, __LINE__, TRACE_ERROR, "CopyTo() failed, hResult = %lx\n", Bits(hr));
    return hr;
  }
  hr = destination->Commit(STGC_DEFAULT);
  if (FAILED(hr)) TracePrintf(__FILE__, __LINE__, TRACE_ERROR, "Commit() failed, hResult = %lx\n", Bits(hr));
  return hr;
}

HRESULT CopyFile2Stream(const char* path, IStream* destination) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CopyFile2Stream", &hr);
  hr = CopyWithFile(path, STGM_READ, destination, false);
  return hr;
}

HRESULT CopyStream2File(IStream* source, const char* path) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CopyStream2File", &hr);
  hr = CopyWithFile(path, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, source, true);
  return hr;
}
