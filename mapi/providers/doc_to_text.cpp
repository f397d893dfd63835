// The text contents of a document as text files: its log, and its telex,
// SMS and fax-protocol pages.
#include <cstdio>
#include <cstdlib>

#include "common/catalog/lang.h"
#include "common/files/document_files.h"
#include "common/trace/trace.h"
#include "mapi/providers/document_converters.h"
#include "mapi/providers/page_blocks.h"
#include "mapi/providers/session.h"
#include "platform/mapi/mapi_errors.h"

namespace {

// The text pages of one page type, appended one after the other.
HRESULT TextPages(const char* name, short type, LONG lFaxId, short sTopf, short sCount, const ULONG* pulPageFlags,
                  ULONG cPageFlags, CSession* pSession, const char* szPath) {
  HRESULT hr = S_OK;
  TRACE_FUNC(name, &hr);
  if (pulPageFlags == nullptr || pSession == nullptr || szPath == nullptr) return hr = E_INVALIDARG;
  // Opened before any page is looked at, so a document without a page of this type gives an empty
  // file and S_OK.
  std::FILE* file = std::fopen(szPath, "w");
  if (file == nullptr) {
    TracePrintf(__FILE__, __LINE__, 0, "fopen() failed\n");
    return hr = E_FAIL;
  }
  // Both limits count: with sCount 5 and 3 flag words, only indexes 0 to 2 are visited. A negative
  // sCount visits none.
  for (int32_t k = 0; k < sCount && static_cast<ULONG>(k) < cPageFlags; ++k) {
    // The flag word spares a server call for pages without this type. For telex, type 6, the
    // tested bit is 0x40.
    if (!(pulPageFlags[k] & PageBit(type))) continue;
    // Flag words are indexed from 0 and server pages are numbered from 1, hence k + 1.
    const PageBlockRef ref = MakePageBlockRef(pSession, lFaxId, sTopf, static_cast<short>(k + 1), type);
    PageData* page = GetPageBlocks(&ref, pSession->m_pClient, pSession);
    if (page == nullptr) {
      TracePrintf(__FILE__, __LINE__, 0, "%s\n", RpcClntErrorText(pSession->m_pClient, "a_get_page_1").c_str());
      hr = MAPI_E_NETWORK_ERROR;
      break;
    }
    // An empty page skips fwrite and counts as whole, since 0 bytes written equals its length of
    // 0.
    const size_t written = page->page_dat_len ? std::fwrite(page->page_dat_val, 1, page->page_dat_len, file) : 0;
    const bool whole = written == page->page_dat_len;
    // Freed before the result is tested, so the failing path releases the page too. The length is
    // compared above because the page must not be read after this.
    xdr_free(reinterpret_cast<xdrproc_t>(xdr_page_dat), reinterpret_cast<char*>(page));
    if (!whole) {
      TracePrintf(__FILE__, __LINE__, 0, "fwrite() failed\n");
      hr = E_FAIL;
      break;
    }
  }
  // Buffered text may reach the disk only here, so a failing close counts as a failed export. An
  // earlier error is kept, as it tells more about the cause.
  if (std::fclose(file) != 0 && SUCCEEDED(hr)) hr = E_FAIL;
  // Pages already written are given up with the file: the caller gets all the text or no file.
  if (FAILED(hr)) std::remove(szPath);
  return hr;
}

}  // namespace

HRESULT Log2Txt(LONG lFaxId, short sTopf, CSession* pSession, const char* szPath) {
  HRESULT hr = S_OK;
  TRACE_FUNC("Log2Txt", &hr);
  if (pSession == nullptr || szPath == nullptr) return hr = E_INVALIDARG;
  // Only a result of 1 means that the log is in szPath. Any other result leads to the empty file
  // below, and the call still succeeds if that file can be created.
  if (ExportDocLog(pSession->m_pClient, pSession->m_szUser, lFaxId, sTopf, LS("LangID"), szPath) == 1) return hr;
  // Without a log the attachment is an empty text.
  std::FILE* file = std::fopen(szPath, "w");
  if (file == nullptr) return hr = E_FAIL;
  std::fclose(file);
  return hr;
}

// This and the two functions below differ only in the page type and the name traced; TextPages
// checks the arguments and does the work for all three.
HRESULT Telex2Txt(LONG lFaxId, short sTopf, short sCount, const ULONG* pulPageFlags, ULONG cPageFlags,
                  CSession* pSession, const char* szPath) {
  return TextPages("Telex2Txt", kPageTelex, lFaxId, sTopf, sCount, pulPageFlags, cPageFlags, pSession, szPath);
}

HRESULT Sms2Txt(LONG lFaxId, short sTopf, short sCount, const ULONG* pulPageFlags, ULONG cPageFlags,
                CSession* pSession, const char* szPath) {
  return TextPages("Sms2Txt", kPageSms, lFaxId, sTopf, sCount, pulPageFlags, cPageFlags, pSession, szPath);
}

HRESULT Faxpr2Txt(LONG lFaxId, short sTopf, short sCount, const ULONG* pulPageFlags, ULONG cPageFlags,
                  CSession* pSession, const char* szPath) {
  return TextPages("Faxpr2Txt", kPageProtocol, lFaxId, sTopf, sCount, pulPageFlags, cPageFlags, pSession, szPath);
}
