// Closing the fax view's document and its window, and the document's title.
#include <cstdio>

#include "legacy/client/frame/fax_documents.h"
#include "legacy/client/frame/pot_texts.h"
#include "legacy/client/shared/client_settings.h"
#include "legacy/client/shared/page_bitmap.h"
#include "legacy/rpcclasses/ttrace.h"
#include "platform/ui/dialog/modules.h"

namespace zt::client {

namespace {

// The title's zoom label of each step -3 to 3.
constexpr const char* kZoomLabels[] = {"25%", "33%", "50%", "100%", "200%", "300%", "400%"};

// Step -3 picks the first label and step 0 the fourth, "100%"; a step outside the range gives an
// empty label instead of an index beyond the table.
const char* ZoomLabel(int step) { return step >= kMinZoom && step <= kMaxZoom ? kZoomLabels[step - kMinZoom] : ""; }

}  // namespace

// Returns FALSE when the document stays open: on Cancel, which is offered only with ask set, or
// when the pending edit cannot be committed.
BOOL CFaxView::OnDocClose(BOOL ask) {
  ZT_TRACE_METHOD("CFaxView::OnDocClose");
  if (m_Pot == topf_desk && (m_bDocChanged == 1 || m_pTextEdit || m_bPastePending == 1)) {
    const int answer = AfxMessageBox(kMsgSaveDocument, ask ? MB_YESNOCANCEL : MB_YESNO);
    if (answer == IDCANCEL) return FALSE;
    if (answer == IDYES) {
      // The save runs even inside the operation that closes.
      bRPCSemaphore = 0;
      // A text box that cannot be committed keeps the document open.
      if (!CommitPending()) return FALSE;
      OnSave();
    }
  }
  FreeDocumentPage();
  FreeBitmapRecord(m_pPasteBitmap);
  FreeBitmapCache();
  DestroyTextEdit();
  CloseDocument();
  return TRUE;
}

// Closes without asking: an open text box, a floating paste and unsaved changes are dropped.
BOOL CFaxView::OnDocCloseEver() {
  ZT_TRACE_METHOD("CFaxView::OnDocCloseEver");
  DestroyTextEdit();
  FreeDocumentPage();
  FreeBitmapRecord(m_pPasteBitmap);
  FreeBitmapCache();
  CloseDocument();
  return TRUE;
}

void CFaxView::CloseDocument() {
  if (m_hWnd) Invalidate(TRUE);
  ResetPage();
  ClearDocumentInfo();
  // Comes last because the title is built from the document information cleared just before.
  SetTitle();
}

void CFaxView::OnClose() {
  ZT_TRACE_METHOD("CFaxView::OnClose");
  // The result is not needed: after Cancel the document simply stays, and this handler does not
  // destroy the window.
  OnDocClose(TRUE);
}

void CFaxView::OnDestroy() {
  ZT_TRACE_METHOD("CFaxView::OnDestroy");
  // Noted before the commit, which can close the text box and so hide that there was an edit to
  // save.
  const bool edits_open = m_bPastePending || m_pTextEdit;
  CommitPending();
  // No Cancel here, as the window is already going. A page turned by half counts as a change even
  // without edits.
  if (m_Pot == topf_desk && (edits_open || m_nRotation == kHalfTurn || m_bPageChanged == 1) &&
      AfxMessageBox(kMsgSaveDocument, MB_YESNO) == IDYES)
    OnSave();
  FreeDocumentPage();
  FreeBitmapRecord(m_pPasteBitmap);
  ResetPage();
  ClearDocumentInfo();
}

void CFaxView::SetTitle() {
  ZT_TRACE_METHOD("CFaxView::SetTitle");
  CFaxDoc* doc = GetDocument();
  if (!doc) return;
  if (!m_pDocInfo) {
    doc->SetTitle(LoadResourceString(kNoDocumentTitle));
    return;
  }
  const std::string pot = PotTextOf(m_Pot);
  // A longer title is cut to 159 characters. Page 2 of 3 at zoom step 0 shows as "[2/3] 100%"
  // before the document's own title.
  char title[160];
  if (m_DocInfo.pages != 0)
    std::snprintf(title, sizeof title, "%s FaxNr: %ld [%ld/%ld] %s %s", pot.c_str(), m_FaxId,
                  static_cast<long>(m_nCurPage), static_cast<long>(m_DocInfo.pages), ZoomLabel(doc->m_nZoom),
                  m_szTitle);
  else
    std::snprintf(title, sizeof title, "%s FaxNr: %ld [0/0] %s", pot.c_str(), m_FaxId, m_szTitle);
  doc->SetTitle(title);
}

}  // namespace zt::client
