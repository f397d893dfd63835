// Fax pages between server documents and TIFF files. All TIFF and bitmap
// work holds the TIFF lock: libtiff and the bitmap code keep state of the
// whole process.
#include <cstdio>
#include <cstring>
#include <mutex>

#include "common/bitmap/bitmap.h"
#include "common/bitmap/tiff_lock.h"
#include "common/bitmap/tiff_reader.h"
#include "common/export/page_export.h"
#include "common/export/tiff_writer.h"
#include "common/trace/trace.h"
#include "mapi/providers/document_converters.h"
#include "mapi/providers/page_blocks.h"
#include "mapi/providers/session.h"
#include "platform/mapi/mapi_errors.h"

namespace {

// Bits 0 and 1, so the mask is 3: a page counts as a fax page when it has either of the two fax
// types.
constexpr ULONG kFaxBits = PageBit(kPageFax) | PageBit(kPageFaxSecond);

// Exports page index k (a fax page) with the TIFF page number *counter and
// total, through document when there is one; E_OUTOFMEMORY when the export
// failed.
HRESULT ExportFaxPage(LONG lFaxId, short sTopf, short k, ULONG flags, CSession* pSession, const char* szPath,
                      int32_t* counter, int32_t total, TiffDocument* document = nullptr) {
  a_get_pageb_i page{};
  // One byte less than the field is copied; with the record zeroed above, the name stays
  // terminated even when it is cut.
  std::strncpy(page.user, pSession->m_szUser, sizeof page.user - 1);
  page.pot = sTopf;
  page.faxid = lFaxId;
  page.page = static_cast<short>(k + 1);
  // The second type wins when a page has both: flags of 3 export kPageFaxSecond, flags of 1 export
  // kPageFax.
  page.code = (flags & PageBit(kPageFaxSecond)) ? kPageFaxSecond : kPageFax;
  int32_t result;
  {
    // The lock covers the whole export, including its work with the server through the client. It
    // is released before the result is traced.
    std::lock_guard<std::recursive_mutex> hold(TiffLock());
    result =
        ExportPage(&page, pSession->m_pClient, szPath, kExportTiffG4, counter, total, "", "", "", "", 0, 0, document);
  }
  if (result == kExportWritten) return S_OK;
  TracePrintf(__FILE__, __LINE__, 0, "export failed!\n");
  return E_OUTOFMEMORY;
}

}  // namespace

HRESULT Doc2TiffM(LONG lFaxId, short sTopf, short sFirst, short sCount, const ULONG* pulPageFlags, ULONG cPageFlags,
                  CSession* pSession, const char* szPath) {
  HRESULT hr = S_OK;
  TRACE_FUNC("Doc2TiffM", &hr);
  if (pulPageFlags == nullptr || pSession == nullptr || szPath == nullptr) return hr = E_INVALIDARG;
  // Starts at sFirst so that the first page exported gets its own number: with sFirst 2, index 2
  // is written as page 3. Skipped pages take no number, so later ones move up.
  int32_t counter = sFirst;
  int32_t count = sCount;
  // The file stays open from page to page; closed under the lock.
  TiffDocument document;
  // The index is checked against the flag words as well as the count, because count can grow
  // inside the loop. A negative sFirst ends the loop at once.
  for (int32_t k = sFirst; k < count && k >= 0 && static_cast<ULONG>(k) < cPageFlags; ++k) {
    if (!(pulPageFlags[k] & kFaxBits)) {
      TracePrintf(__FILE__, __LINE__, 1, "page %d has no bitmap!\n", k + 1);
      continue;
    }
    // Raised before the export, which takes the 1-based number by address and may move it on.
    ++counter;
    if (FAILED(hr = ExportFaxPage(lFaxId, sTopf, static_cast<short>(k), pulPageFlags[k], pSession, szPath, &counter,
                                  count, &document)))
      break;
    // The line above never lifts counter past k + 1, so it exceeds count only when the export
    // itself advanced it. The total then follows, and the loop limit with it.
    if (counter > count) {
      TracePrintf(__FILE__, __LINE__, 1, "pages inc!!!\n");
      count = counter;
    }
  }
  {
    // Reached after a failed page too. Closing here, and not at the end of the function, keeps
    // that work inside the lock.
    std::lock_guard<std::recursive_mutex> hold(TiffLock());
    document.Close();
  }
  return hr;
}

HRESULT Doc2TiffS(LONG lFaxId, short sTopf, short sIndex, const ULONG* pulPageFlags, ULONG cPageFlags,
                  CSession* pSession, const char* szPath) {
  HRESULT hr = S_OK;
  TRACE_FUNC("Doc2TiffS", &hr);
  if (pulPageFlags == nullptr || pSession == nullptr || szPath == nullptr || sIndex < 0 ||
      static_cast<ULONG>(sIndex) >= cPageFlags)
    return hr = E_INVALIDARG;
  // A page without a fax image gives S_OK but no file, so success alone does not prove that szPath
  // exists.
  if (!(pulPageFlags[sIndex] & kFaxBits)) {
    TracePrintf(__FILE__, __LINE__, 1, "page %d has no bitmap!\n", sIndex + 1);
    return hr;
  }
  // A single page takes no part in running numbers: it passes -1 and a total of 0, and no open
  // document to continue.
  int32_t counter = -1;
  return hr = ExportFaxPage(lFaxId, sTopf, sIndex, pulPageFlags[sIndex], pSession, szPath, &counter, 0);
}

// Takes one page at a time: read, compress, send, then count. Pages sent before a failure stay in
// the document, and *psPageCount tells how many there are, so the caller must read it after an
// error too.
HRESULT Tiff2Doc(LONG lFaxId, short, short* psPageCount, ULONG* pulPageFlags, ULONG cPageFlags, CSession* pSession,
                 const char* szPath) {
  HRESULT hr = S_OK;
  TRACE_FUNC("Tiff2Doc", &hr);
  if (psPageCount == nullptr || pSession == nullptr || szPath == nullptr) return hr = E_INVALIDARG;
  // The file is read in order, opened once: a long file costs no walks
  // from its start.
  TiffPages* file = bm_OpenTiffPages(szPath);
  for (int32_t page = 1;; ++page) {
    Bitmap* bitmap = nullptr;
    CompBitmap* compressed = nullptr;
    // Holds the error of the open call for the case that there is no file; after a read it is
    // replaced while the lock is still held, before other bitmap work can change it.
    int error = bm_errno;
    if (file != nullptr) {
      std::lock_guard<std::recursive_mutex> hold(TiffLock());
      bitmap = bm_ReadNextTiffPage(file, nullptr);
      error = bm_errno;
      if (bitmap) compressed = bm_CreateCompBitmapFromBitmap(bitmap);
    }
    if (bitmap == nullptr) {
      // Running out of pages is the normal end only after at least one was read. A file that
      // yields no first page is an error.
      if (page > 1 && error == kBmErrNoPage) break;
      TracePrintf(__FILE__, __LINE__, 0, "can't create bitmap!\n");
      hr = E_OUTOFMEMORY;
      break;
    }
    // Tested only once a further page has been read, so a file that exactly fills the document
    // succeeds: with 31999 pages stored, one more fits and a second one fails.
    if (*psPageCount >= kMaxDocumentPages) {
      TracePrintf(__FILE__, __LINE__, 0, "TIFF page %d does not fit: a document holds at most %d pages\n",
                  static_cast<int>(page), static_cast<int>(kMaxDocumentPages));
      bm_FreeBitmap(bitmap);
      bm_FreeCompBitmap(compressed);
      hr = MAPI_E_TOO_BIG;
      break;
    }
    if (compressed == nullptr) {
      TracePrintf(__FILE__, __LINE__, 0, "can't create compressed bitmap!\n");
      bm_FreeBitmap(bitmap);
      hr = E_OUTOFMEMORY;
      break;
    }
    // The new page goes behind those already counted: with 4 pages stored it becomes page 5.
    PageBlockRef ref = MakePageBlockRef(pSession, lFaxId, 0, static_cast<short>(*psPageCount + 1), kPageFax);
    ref.lLength = compressed->length;
    ref.pData = compressed->data;
    const LONG* answer = PutPageBlocks(&ref, pSession->m_pClient, pSession);
    // Both bitmaps can go only now, because the block sent points into the compressed data.
    // Freeing them before the answer is tested covers the failing paths as well.
    bm_FreeBitmap(bitmap);
    bm_FreeCompBitmap(compressed);
    if (answer == nullptr) {
      TracePrintf(__FILE__, __LINE__, 0, "%s\n", RpcClntErrorText(pSession->m_pClient, "a_put_page_1").c_str());
      hr = MAPI_E_NETWORK_ERROR;
      break;
    }
    // A page the server refused is not there: never counted as stored.
    if (*answer == 0) {
      TracePrintf(__FILE__, __LINE__, 0, "a_put_pageb_1 refused page %d\n", *psPageCount + 1);
      hr = MAPI_E_NO_ACCESS;
      break;
    }
    // The flag words are optional and may be fewer than the pages; a page beyond them is still
    // counted. Other bits of the word are kept.
    if (pulPageFlags && *psPageCount >= 0 && static_cast<ULONG>(*psPageCount) < cPageFlags)
      pulPageFlags[*psPageCount] |= PageBit(kPageFax);
    ++*psPageCount;
  }
  bm_CloseTiffPages(file);
  if (FAILED(hr)) std::remove(szPath);
  return hr;
}
