// Paging through the fax view's document: back, forward (also Page Up and
// Page Down) and to a chosen page. A changed desk page is stored into the
// working copy before it is left, and paging stops when that fails.
#include "legacy/client/frame/fax_documents.h"
#include "legacy/client/frame/fax_view_busy.h"
#include "legacy/client/frame/gopage_dialog.h"
#include "legacy/rpcclasses/ttrace.h"

namespace zt::client {

bool CFaxView::PageChangesPending() const {
  return m_Pot == topf_desk && (m_bPastePending || m_pTextEdit || m_nRotation == kHalfTurn || m_bPageChanged);
}

bool CFaxView::DocumentChangesPending() const {
  return m_Pot == topf_desk && (m_bDocChanged || m_pTextEdit || m_bPastePending || m_nRotation == kHalfTurn);
}

void CFaxView::LoadForPaging() {
  // A desk document is paged in its working copy.
  bRPCSemaphore = 0;
  if (m_Pot == topf_desk)
    LoadFaxFineOrNormal(topf_desk, kWorkingCopy);
  else
    LoadFaxFineOrNormal(m_Pot, m_FaxId);
  bRPCSemaphore = 1;
  SetTitle();
}

void CFaxView::OnPageBack() {
  ZT_TRACE_METHOD("CFaxView::OnPageBack");
  if (bRPCSemaphore || m_nCurPage == 1) return;
  if (PageChangesPending() && !OnSaveTempDoc()) return;
  const FaxViewBusy busy(this);
  if (m_nCurPage > 1) {
    --m_nCurPage;
    LoadForPaging();
  }
}

void CFaxView::OnPageForward() {
  ZT_TRACE_METHOD("CFaxView::OnPageForward");
  if (bRPCSemaphore || m_nCurPage == m_DocInfo.pages) return;
  if (PageChangesPending() && !OnSaveTempDoc()) return;
  const FaxViewBusy busy(this);
  if (m_nCurPage < m_DocInfo.pages) {
    ++m_nCurPage;
    LoadForPaging();
  }
}

void CFaxView::OnPageGoto() {
  ZT_TRACE_METHOD("CFaxView::OnPageGoto");
  if (bRPCSemaphore || m_DocInfo.pages < 2) return;
  if (PageChangesPending() && !OnSaveTempDoc()) return;
  bRPCSemaphore = 1;
  int page = 0;
  CDialogGopage dialog(this, m_DocInfo.pages, &page);
  // The dialog chooses only pages of the document.
  if (dialog.DoModal() == IDC_GOPAGE_OK && page != m_nCurPage && page >= 1 && page <= m_DocInfo.pages) {
    const FaxViewBusy busy(this);
    m_nCurPage = static_cast<short>(page);
    LoadForPaging();
  }
  bRPCSemaphore = 0;
}

}  // namespace zt::client
