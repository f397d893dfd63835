/*
 * Keeps one page block of a server document in a temporary file and offers it as a stream. Init
 * brings the block from the server into the file, the stream members then work on the file alone,
 * and Save sends the whole content back. Changes, even committed ones, therefore reach the server
 * only through Save. LoadPageStream joins construction and Init for callers that want a filled
 * stream or a failure.
 */
#include "mapi/convert/page_stream.h"

#include <cerrno>
#include <cstdlib>
#include <new>
#include <vector>

#include "common/files/temp_name.h"
#include "common/trace/trace.h"
#include "mapi/providers/page_blocks.h"
#include "mapi/providers/session.h"
#include "platform/mapi/mapi_errors.h"
#include "platform/mapi/open_stream_on_file.h"

namespace {

LARGE_INTEGER Offset(LONGLONG value) {
  LARGE_INTEGER offset{};
  offset.QuadPart = value;
  return offset;
}

}  // namespace

CPCTStream::CPCTStream(CSession* pSession, LONG lFaxId, short sTopf, short sType, short sPage)
    : m_pSession(pSession), m_lFaxId(lFaxId), m_sTopf(sTopf), m_sType(sType), m_sPage(sPage) {
  // The reference keeps the session, and with it the RPC client that Init and Save use, alive as
  // long as the stream.
  m_pSession->AddRef();
}

CPCTStream::~CPCTStream() {
  // The file stream goes first: Windows may refuse to delete a file that is still open. An empty
  // name means that no temporary file was ever named.
  if (m_pFile) m_pFile->Release();
  if (m_szTempFile[0]) RemoveTempName(m_szTempFile);
  m_pSession->Release();
}

HRESULT CPCTStream::OpenFile() {
  if (m_pFile) return m_pFile->SetSize(ULARGE_INTEGER{});
  if (!MakeTempName(m_szTempFile)) {
    TracePrintf(__FILE__, __LINE__, 0, "MakeTempName() failed\n");
    return E_FAIL;
  }
  return OpenStreamOnFile(MAPIAllocateBuffer, MAPIFreeBuffer, STGM_READWRITE | STGM_CREATE, m_szTempFile, nullptr,
                          &m_pFile);
}

HRESULT CPCTStream::Init() {
  HRESULT hr = S_OK;
  TRACE_FUNC("CPCTStream::Init", &hr);
  if (FAILED(hr = OpenFile())) return hr;
  const PageBlockRef ref = MakePageBlockRef(m_pSession, m_lFaxId, m_sTopf, m_sPage, m_sType);
  PageData data{};
  switch (FetchPageBlocks(ref, m_pSession->m_pClient, m_pSession, &data)) {
    case BlockFetch::kFailed:
      TracePrintf(__FILE__, __LINE__, 0, "%s\n", RpcClntErrorText(m_pSession->m_pClient, "a_get_pageb_1").c_str());
      return hr = MAPI_E_NETWORK_ERROR;
    // A missing block is no failure: hr keeps the success of OpenFile, and the file stays empty
    // for the caller to fill.
    case BlockFetch::kMissing:
      TracePrintf(__FILE__, __LINE__, 2, "no block of type %d: empty stream\n", m_sType);
      break;
    case BlockFetch::kFetched:
      hr = m_pFile->Write(data.page_dat_val, data.page_dat_len, nullptr);
      // The fetched buffer belongs to this method and is freed whether or not the write succeeded;
      // hr carries the result of the write on.
      std::free(data.page_dat_val);
      break;
  }
  if (SUCCEEDED(hr)) hr = m_pFile->Seek(Offset(0), STREAM_SEEK_SET, nullptr);
  return hr;
}

HRESULT CPCTStream::Save() {
  HRESULT hr = S_OK;
  TRACE_FUNC("CPCTStream::Save", &hr);
  if (m_pFile == nullptr) return hr = E_UNEXPECTED;
  STATSTG stat{};
  ULARGE_INTEGER position{};
  // STATFLAG_NONAME leaves the name out, so there is no string to free afterwards.
  if (FAILED(hr = m_pFile->Stat(&stat, STATFLAG_NONAME))) return hr;
  // The length travels in a signed LONG, so 0x7FFFFFFF bytes is the most one block can state.
  if (stat.cbSize.QuadPart > 0x7FFFFFFF) return hr = STG_E_MEDIUMFULL;
  std::vector<unsigned char> bytes(static_cast<size_t>(stat.cbSize.QuadPart));
  // A move by 0 from the current place only asks for the position, which is put back after the
  // read.
  if (FAILED(hr = m_pFile->Seek(Offset(0), STREAM_SEEK_CUR, &position))) return hr;
  ULONG read = 0;
  if (SUCCEEDED(hr = m_pFile->Seek(Offset(0), STREAM_SEEK_SET, nullptr)))
    hr = m_pFile->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
  // Done before hr is looked at, so that the caller's position is restored even when the read
  // failed.
  m_pFile->Seek(Offset(static_cast<LONGLONG>(position.QuadPart)), STREAM_SEEK_SET, nullptr);
  if (FAILED(hr)) return hr;
  PageBlockRef ref = MakePageBlockRef(m_pSession, m_lFaxId, m_sTopf, m_sPage, m_sType);
  // The count really read is sent, not the size from Stat.
  ref.lLength = static_cast<LONG>(read);
  ref.pData = bytes.data();
  const LONG* answer = PutPageBlocks(&ref, m_pSession->m_pClient, m_pSession);
  // No answer means that the call itself failed; an answer of 0 means that the server was reached
  // and said no.
  if (answer == nullptr) {
    TracePrintf(__FILE__, __LINE__, 0, "%s\n", RpcClntErrorText(m_pSession->m_pClient, "a_put_pageb_1").c_str());
    return hr = MAPI_E_NETWORK_ERROR;
  }
  if (*answer == 0) {
    TracePrintf(__FILE__, __LINE__, 0, "a_put_pageb_1 refused\n");
    return hr = MAPI_E_NO_ACCESS;
  }
  return hr;
}

HRESULT CPCTStream::Read(void* pv, ULONG cb, ULONG* pcbRead) {
  return m_pFile ? m_pFile->Read(pv, cb, pcbRead) : E_UNEXPECTED;
}
HRESULT CPCTStream::Write(const void* pv, ULONG cb, ULONG* pcbWritten) {
  return m_pFile ? m_pFile->Write(pv, cb, pcbWritten) : E_UNEXPECTED;
}
HRESULT CPCTStream::Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) {
  return m_pFile ? m_pFile->Seek(dlibMove, dwOrigin, plibNewPosition) : E_UNEXPECTED;
}
HRESULT CPCTStream::SetSize(ULARGE_INTEGER libNewSize) {
  return m_pFile ? m_pFile->SetSize(libNewSize) : E_UNEXPECTED;
}
HRESULT CPCTStream::Commit(DWORD grfCommitFlags) {
  return m_pFile ? m_pFile->Commit(grfCommitFlags) : E_UNEXPECTED;
}
HRESULT CPCTStream::Stat(STATSTG* pstatstg, DWORD grfStatFlag) {
  return m_pFile ? m_pFile->Stat(pstatstg, grfStatFlag) : E_UNEXPECTED;
}

CPCTStream* LoadPageStream(CSession* pSession, LONG lFaxId, short sTopf, short sType, const char* newFailed,
                           const char* initFailed, HRESULT* hr) {
  // The page is fixed at 1 here; other pages need the constructor and Init.
  auto* stream = new (std::nothrow) CPCTStream(pSession, lFaxId, sTopf, sType, 1);
  if (stream == nullptr) {
    *hr = zt::mapi::HresultFromErrno(ENOMEM);
    TracePrintf(__FILE__, __LINE__, 0, "%s, hResult = %lx\n", newFailed, static_cast<unsigned long>(*hr));
    return nullptr;
  }
  if (FAILED(*hr = stream->Init())) {
    TracePrintf(__FILE__, __LINE__, 0, "%s, hResult = %lx\n", initFailed, static_cast<unsigned long>(*hr));
    // Release, not delete: the destructor is private, and it also removes the temporary file and
    // gives back the session.
    stream->Release();
    return nullptr;
  }
  return stream;
}
