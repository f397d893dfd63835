// The fax view's page insertions into the open desk document's working
// copy: an empty page, or pages of a document of one of the four lists
// chosen in their page-pick mode, each behind the current page; and the
// registration of the page and signature commands.
#include "legacy/client/frame/document_select_dialog.h"
#include "legacy/client/frame/fax_app.h"
#include "legacy/client/frame/fax_documents.h"
#include "legacy/client/frame/fax_view_busy.h"
#include "legacy/client/frame/main_frame.h"
#include "legacy/client/frame/pooldoc_select_dialog.h"
#include "legacy/client/shared/empty_page.h"
#include "legacy/client/shared/inserted_page.h"
#include "legacy/client/shared/page_bitmap.h"
#include "legacy/rpcclasses/ttrace.h"

namespace zt::client {

namespace {

struct PageCommand {
  UINT id;
  void (CFaxView::*handler)();
};
constexpr PageCommand kPageCommands[] = {
    {31013, &CFaxView::OnPageinsertEmpty},          {31014, &CFaxView::OnPageinsertFromEntry},
    {31015, &CFaxView::OnPageinsertFromDesktopAll}, {31016, &CFaxView::OnPageinsertFromDesktopCommon},
    {31017, &CFaxView::OnPageinsertFromExit},       {31018, &CFaxView::OnPageDelete},
    {140, &CFaxView::OnSignaturePaste},             {31003, &CFaxView::OnSignatureCut},
};

}  // namespace

void CFaxView::RegisterPageCommands() {
  for (const PageCommand& c : kPageCommands) OnCommandId(c.id, [this, handler = c.handler] { (this->*handler)(); }, 0);
}

ZENTRA* CFaxView::FrameSession() const {
  CFaxApp* app = FaxApp();
  return app && app->m_pMainFrame ? app->m_pMainFrame->m_pSession : nullptr;
}

bool CFaxView::PageInsertable() const {
  return m_pJournal && GetDocument() && DocumentOpen() && m_Pot == topf_desk && !m_bForeignOwner &&
         m_DocInfo.pages < kMaxDocumentPages;
}

BOOL CFaxView::StoreNewWorkingPage(short n, page_dat* page) {
  const InsertedPage stored = StoreInsertedPage(*m_pJournal, kWorkingCopy, n, page);
  if (stored == InsertedPage::kStored) return TRUE;
  AfxMessageBox(kMsgStoreFailed, MB_OK);
  // The empty page stays on the server: the view counts it, so the next
  // save and the paging see what the document holds.
  if (stored == InsertedPage::kLeftUnfilled)
    if (a_get_inf_o* info = m_pJournal->getDocInf(topf_desk, kWorkingCopy, 1)) {
      m_pDocInfo = info;
      CopyDocInfo(*info);
      if (n <= m_nCurPage) ++m_nCurPage;
      SetTitle();
    }
  return FALSE;
}

void CFaxView::OnPageinsertEmpty() {
  ZT_TRACE_METHOD("CFaxView::OnPageinsertEmpty");
  if (bRPCSemaphore || !PageInsertable()) return;
  if (PageChangesPending() && !OnSaveTempDoc()) return;
  {
    const FaxViewBusy busy(this);
    const auto n = static_cast<short>(m_nCurPage + 1);
    if (m_pJournal->insertDocPage(kWorkingCopy, n) != 0) {
      AfxMessageBox(kMsgInsertFailed, MB_OK);
      return;
    }
    if (!StoreNewWorkingPage(n, &m_EmptyPage) || !TakeInformation(topf_desk, kWorkingCopy)) return;
    ResetUndo();
    m_nCurPage = n;
    // The page is the template's: it is made here, not fetched.
    CFaxDoc* doc = GetDocument();
    if (!doc->pBitmap) doc->pBitmap = new BITMAPHANDLE{};
    else FreeBitmap(doc->pBitmap);
    CreateEmptyBitmap(doc->pBitmap, kEmptyPageWidth, kEmptyPageHeight);
    // As a page loads: its paper 1.
    L_InvertBitmap(doc->pBitmap);
    ResetTools();
    OnQueryNewPalette();
    OnPaletteChanged(nullptr);
    Scale_Image(m_nScaleZoom);
    FreeBitmapCache();
    if (m_hWnd) Invalidate(TRUE);
    m_bDocChanged = 1;
    m_bPageChanged = 1;
    SetTitle();
  }
  if (m_hWnd) SetFocus();
}

void CFaxView::OnPageinsertFromEntry() { InsertFromList(topf_received, sel_all); }
void CFaxView::OnPageinsertFromExit() { InsertFromList(topf_send, sel_all); }
void CFaxView::OnPageinsertFromDesktopAll() { InsertFromList(topf_desk, sel_all); }
void CFaxView::OnPageinsertFromDesktopCommon() { InsertFromList(topf_desk, sel_common); }

void CFaxView::InsertFromList(topftype pot, selectiontype selection) {
  ZT_TRACE_METHOD("CFaxView::InsertFromList");
  if (bRPCSemaphore || !PageInsertable()) return;
  if (PageChangesPending() && !OnSaveTempDoc()) return;
  bRPCSemaphore = 1;
  // Each list starts at its beginning and remembers nothing.
  long top = 0;
  long id = 0;
  const long room = kMaxDocumentPages - m_DocInfo.pages;
  INT_PTR chosen = 0;
  if (pot == topf_desk) {
    CDialogPooldocSelect list(this, m_pJournal, &top, selection, &id, m_szTitle, TRUE, m_nCurPage, FALSE);
    list.m_lPageRoom = room;
    chosen = list.DoModal();
  } else if (pot == topf_received) {
    CDialogDocumentSelect list(this, m_pJournal, &top, selection, &id, m_szTitle, TRUE, m_nCurPage);
    list.m_lPageRoom = room;
    chosen = list.DoModal();
  } else {
    CDialogSenddocSelect list(this, m_pJournal, &top, selection, &id, m_szTitle, TRUE, m_nCurPage);
    list.m_lPageRoom = room;
    chosen = list.DoModal();
  }
  if (chosen != IDC_LIST_OK) {
    bRPCSemaphore = 0;
    return;
  }
  bRPCSemaphore = 0;
  const FaxViewBusy busy(this);
  if (CFaxApp* app = FaxApp(); app && app->m_pMainFrame) app->m_pMainFrame->UpdateWindow();
  const long before = m_DocInfo.pages;
  if (!TakeInformation(topf_desk, kWorkingCopy)) return;
  // The list has shown why nothing was inserted; the current page stays.
  if (m_DocInfo.pages <= before) return;
  ++m_nCurPage;
  bRPCSemaphore = 0;
  if (LoadFaxFineOrNormal(topf_desk, kWorkingCopy))
    SetTitle();
  else if (pot == topf_received)
    AfxMessageBox(kMsgPageKindUnknown, MB_OK);
  bRPCSemaphore = 1;
  m_bDocChanged = 1;
  m_bPageChanged = 1;
}

}  // namespace zt::client
