// The fax view's pages: fetching the current page by its page information
// word, turning it into the document's bitmap, and the empty-page template.
#include <malloc.h>

#include <cstdio>
#include <cstdlib>

#include "legacy/client/frame/fax_app.h"
#include "legacy/client/frame/fax_documents.h"
#include "legacy/client/shared/client_settings.h"
#include "legacy/client/shared/empty_page.h"
#include "legacy/client/shared/page_bitmap.h"
#include "legacy/rpcclasses/ttrace.h"
#include "platform/imaging/imaging.h"
#include "platform/ui/dialog/modules.h"

namespace zt::client {

namespace {

// The kinds in which the server may hold a page, in the order tried: the
// bit of the page information word and the page code it is fetched with.
struct PageKind {
  std::int32_t bit;
  short code;
};
// Bit 0: a normal-resolution fax page, bit 1: a fine one.
constexpr PageKind kPageKinds[] = {{0x1, JOURNAL::clssetPCTAsIs}, {0x2, JOURNAL::clssetPCTFine}};

}  // namespace

BOOL CFaxView::LoadFaxFineOrNormal(topftype pot, long id) {
  ZT_TRACE_METHOD("CFaxView::LoadFaxFineOrNormal");
  DestroyTextEdit();
  if (bRPCSemaphore) return FALSE;
  bRPCSemaphore = 1;
  BeginWait();
  // The information holds 1000 pages; a page beyond has no word.
  const std::int32_t word = m_nCurPage >= 1 && m_nCurPage <= A_INF_PAGES ? m_DocInfo.info[m_nCurPage - 1] : 0;
  const PageKind* kind = nullptr;
  for (const PageKind& k : kPageKinds)
    if ((word & k.bit) != 0) {
      kind = &k;
      break;
    }
  if (!kind) {
    AfxMessageBox(kMsgPageKindUnknown, MB_OK);
    EndWait();
    ShowStatusText(kMsgReady);
    bRPCSemaphore = 0;
    return FALSE;
  }
  // A page that cannot be fetched is not reported: the shown one stays.
  m_pPageData = m_pJournal ? m_pJournal->getDocPage(pot, id, m_nCurPage, kind->code) : nullptr;
  if (m_pPageData) {
    m_nPageCode = kind->code;
    LoadPage(TRUE);
  }
  EndWait();
  ShowStatusText(kMsgReady);
  bRPCSemaphore = 0;
  SetFocus();
  return TRUE;
}

BOOL CFaxView::LoadPage(BOOL invalidate) {
  ZT_TRACE_METHOD("CFaxView::LoadPage");
  ResetUndo();
  auto* record = new BITMAPHANDLE{};
  ResetTools();
  m_hDC = m_hWnd ? GetDC(m_hWnd) : nullptr;
  const page_dat* page = m_pPageData;
  if (!page || !ConvertCompressedFaxToLead(m_hDC, page->page_dat_val, static_cast<long>(page->page_dat_len), record)) {
    // The page cannot be read; the program runs on with the previous one.
    if (m_hDC) ReleaseDC(m_hWnd, m_hDC);
    m_hDC = nullptr;
    FreeBitmapRecord(record);
    AfxMessageBox(kMsgConvertPage, MB_OK);
    return FALSE;
  }
  CFaxDoc* doc = GetDocument();
  if (!doc) {
    FreeBitmapRecord(record);
  } else {
    if (doc->pBitmap) {
      FreeBitmapRecord(doc->pBitmap);
      FreeBitmapCache();
    }
    doc->pBitmap = record;
  }
  if (m_hDC) ReleaseDC(m_hWnd, m_hDC);
  m_hDC = nullptr;
  if (!doc) return FALSE;
  // The stored form and the kit's differ in row order and polarity.
  L_FlipBitmap(doc->pBitmap);
  L_InvertBitmap(doc->pBitmap);
  if (m_Pot == topf_desk)
    m_nRotation = 0;
  else if (m_nRotation > 0)
    Rotate(36000 - m_nRotation, TRUE);
  Scale_Image(m_nScaleZoom);
  OnQueryNewPalette();
  OnPaletteChanged(nullptr);
  // Every page is a large allocation.
  malloc_trim(0);
  if (invalidate && m_hWnd) Invalidate(TRUE);
  if (m_hWnd) SetFocus();
  return TRUE;
}

BOOL CFaxView::InitEmptyCBM() {
  ZT_TRACE_METHOD("CFaxView::InitEmptyCBM");
  // Beside the program, wherever it was started from.
  const std::string path = FindProgramFile(kEmptyPageFile);
  std::FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
  // Without a readable template one is made in memory, so an inserted
  // empty page is never stored as nothing (or as the file's garbage).
  if (!file) {
    AfxMessageBox(kMsgEmptyPageMissing, MB_OK);
    MakeEmptyStoredPage(&m_EmptyPage);
    return FALSE;
  }
  auto* buffer = static_cast<char*>(std::malloc(kEmptyPageBytes));
  const size_t read = buffer ? std::fread(buffer, 1, kEmptyPageBytes, file) : 0;
  std::fclose(file);
  if (read < static_cast<size_t>(kEmptyPageBytes)) {
    std::free(buffer);
    AfxMessageBox(kMsgEmptyPageInvalid, MB_OK);
    MakeEmptyStoredPage(&m_EmptyPage);
    return FALSE;
  }
  m_EmptyPage = {static_cast<u_int>(kEmptyPageBytes), buffer};
  return TRUE;
}

}  // namespace zt::client
