// A stream over one page block of a server document (TNEF data, voice,
// video), held in a temporary file: Init loads the block from the server,
// Save writes the stream back, both in pieces of the session's block size.
#ifndef ZT_MAPI_CONVERT_PAGE_STREAM_H
#define ZT_MAPI_CONVERT_PAGE_STREAM_H

#include "common/os/os.h"
#include "platform/mapi/stream_base.h"

class CSession;

class CPCTStream final : public zt::mapi::StreamBase {
 public:
  // Page sPage of page type sType of the document in box sTopf; the new
  // stream holds one reference and the session's.
  CPCTStream(CSession* pSession, LONG lFaxId, short sTopf, short sType, short sPage);
  CPCTStream(const CPCTStream&) = delete;
  CPCTStream& operator=(const CPCTStream&) = delete;

  // Loads the block, positioned at its start. A block the document does not
  // have gives an empty stream; a failed transfer MAPI_E_NETWORK_ERROR.
  HRESULT Init();
  // Writes the whole stream to the block. MAPI_E_NETWORK_ERROR when a call
  // failed, MAPI_E_NO_ACCESS when the server refused a piece.
  HRESULT Save();

  // Before Init every member answers E_UNEXPECTED.
  HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) override;
  HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) override;
  HRESULT Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) override;
  HRESULT SetSize(ULARGE_INTEGER libNewSize) override;
  HRESULT Commit(DWORD grfCommitFlags) override;
  HRESULT Stat(STATSTG* pstatstg, DWORD grfStatFlag) override;

 private:
  ~CPCTStream() override;
  HRESULT OpenFile();

  CSession* m_pSession;
  LONG m_lFaxId;
  short m_sTopf;
  short m_sType;
  short m_sPage;
  IStream* m_pFile = nullptr;
  char m_szTempFile[OS_MAX_PATH] = {};
};

// A new page stream of the block, loaded; null with the failure in *hr,
// traced as "<newFailed>, hResult = ..." or "<initFailed>, hResult = ...".
CPCTStream* LoadPageStream(CSession* pSession, LONG lFaxId, short sTopf, short sType, const char* newFailed,
                           const char* initFailed, HRESULT* hr);

#endif
