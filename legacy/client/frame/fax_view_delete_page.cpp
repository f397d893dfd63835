// The fax view's page deletion: the current page out of the open desk
// document's working copy, the page behind it (or, for the last one, the
// one before) shown in its place, or an empty window for no page left.
#include "legacy/client/frame/fax_documents.h"
#include "legacy/client/frame/fax_view_busy.h"
#include "legacy/rpcclasses/ttrace.h"

namespace zt::client {

void CFaxView::OnPageDelete() {
  ZT_TRACE_METHOD("CFaxView::OnPageDelete");
  if (bRPCSemaphore || !m_pJournal || !GetDocument() || !EditablePage() || m_pTextEdit || m_nCurPage < 1) return;
  bRPCSemaphore = 1;
  const bool yes = AfxMessageBox(kMsgReallyDelete, MB_YESNO) == IDYES;
  bRPCSemaphore = 0;
  if (!yes) return;
  const FaxViewBusy busy(this);
  if (m_pJournal->delPoolPage(kWorkingCopy, m_nCurPage) != 0) {
    AfxMessageBox(kMsgPageDeleteFailed, MB_OK);
    return;
  }
  m_bDocChanged = 1;
  if (!TakeInformation(topf_desk, kWorkingCopy)) return;
  if (m_nCurPage > m_DocInfo.pages) --m_nCurPage;
  if (m_nCurPage > 0) {
    bRPCSemaphore = 0;
    const BOOL fetched = LoadFaxFineOrNormal(topf_desk, kWorkingCopy);
    bRPCSemaphore = 1;
    m_bDocChanged = 1;
    m_bPageChanged = 1;
    if (fetched)
      SetTitle();
    else
      AfxMessageBox(kMsgPageKindUnknown, MB_OK);
    return;
  }
  // No page left: the window empties, nothing of the deleted page stays
  // to undo or to paste onto.
  CFaxDoc* doc = GetDocument();
  FreeBitmapRecord(doc->pBitmap);
  ResetTools();
  FreeBitmapCache();
  if (m_hWnd) Invalidate(TRUE);
  SetTitle();
}

}  // namespace zt::client
