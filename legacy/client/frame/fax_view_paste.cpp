// The fax view's floating paste: a picture shown over the page in the
// selection frame until it is merged into the page.
#include <algorithm>

#include "legacy/client/frame/fax_documents.h"
#include "legacy/client/frame/fax_view_busy.h"
#include "legacy/client/frame/page_surface.h"
#include "legacy/rpcclasses/ttrace.h"
#include "platform/imaging/imaging.h"

namespace zt::client {

DWORD CFaxView::TakePasteRop() {
  if (!m_bPasteTransparent) return NOTSRCCOPY;
  m_bPasteTransparent = 0;
  return kMergeInkRop;
}

BOOL CFaxView::CommitPaste() {
  ZT_TRACE_METHOD("CFaxView::CommitPaste");
  const ViewWait wait(this);
  CFaxDoc* doc = GetDocument();
  if (m_bPastePending && m_pPasteBitmap && doc && doc->pBitmap) {
    const HDC page = OpenPageSurface(doc->pBitmap);
    const HDC piece = L_CreateLeadDC(m_pPasteBitmap);
    const DWORD rop = TakePasteRop();
    const int left = g_pTool ? std::min(g_pTool->xAnchor, g_pTool->xRight) : 0;
    const int top = g_pTool ? std::min(g_pTool->yAnchor, g_pTool->yBottom) : 0;
    if (!BitBlt(page, left, top, m_pPasteBitmap->Width, m_pPasteBitmap->Height, piece, 0, 0, rop))
      AfxMessageBox(kMsgWindowsProblem, MB_OK);
    if (piece) DeleteDC(piece);
    if (page) DeleteDC(page);
    FreeBitmapCache();
    if (g_pTool) g_pTool->Invalidate(m_hWnd);
    FreeBitmapRecord(m_pPasteBitmap);
    m_bMoving = 0;
    m_bButtonDown = 0;
    m_bPastePending = 0;
    m_bSelectionShown = 0;
    g_bMoveStart = 0;
  }
  return TRUE;
}

}  // namespace zt::client
