// The fax view's floating paste: a picture shown over the page in the
// selection frame until it is merged into the page.
#include <algorithm>

#include "legacy/client/frame/fax_app.h"
#include "legacy/client/frame/fax_documents.h"
#include "legacy/client/frame/fax_view_busy.h"
#include "legacy/client/frame/main_frame.h"
#include "legacy/client/frame/page_surface.h"
#include "legacy/client/shared/page_bitmap.h"
#include "legacy/rpcclasses/ttrace.h"
#include "platform/imaging/imaging.h"
#include "platform/ui/toolbars/toolbars.h"

namespace zt::client {

BOOL CFaxView::DoPaste(DWORD rop) {
  ZT_TRACE_METHOD("CFaxView::DoPaste");
  const HCURSOR shown = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  SaveLastVersion();
  if (g_pTool) {
    // An open text box goes without its text; a shown frame leaves the
    // screen (with a paste floating, the paste with it).
    DestroyTextEdit();
    if (m_bSelectionShown && m_bPastePending) {
      FreeBitmapCache();
      if (m_hWnd) Invalidate(TRUE);
    } else if (m_bSelectionShown) {
      ResetSelectRect();
    }
    delete g_pTool;
    g_pTool = nullptr;
  }
  auto* tool = new CSelectTool;
  g_pTool = tool;
  CFaxDoc* doc = GetDocument();
  const int percent = static_cast<int>(ZoomPercent(doc ? doc->m_nZoom : 0));
  tool->m_fScale = static_cast<float>(percent);
  if (doc && doc->pBitmap) {
    tool->m_nPageWidth = doc->pBitmap->Width;
    tool->m_nPageHeight = doc->pBitmap->Height;
  }
  // At the page point the window's top-left corner shows.
  const int h = m_ScrollPos.x, v = m_ScrollPos.y;
  const int width = m_pPasteBitmap ? m_pPasteBitmap->Width : 0;
  const int height = m_pPasteBitmap ? m_pPasteBitmap->Height : 0;
  tool->xAnchor = h * 100 / percent;
  tool->yAnchor = v * 100 / percent;
  tool->xRight = (h + (width - 1) * percent / 100) * 100 / percent;
  tool->yBottom = (v + (height - 1) * percent / 100) * 100 / percent;
  tool->m_nXOffset = -h;
  tool->m_nYOffset = -v;
  if (m_hWnd && m_pPasteBitmap) ShowPaste(rop);
  if (CFaxApp* app = FaxApp(); app && app->m_pMainFrame) {
    ATC_PressButton(app->m_pMainFrame->m_hToolSystem, m_nToolId, FALSE);
    ATC_PressButton(app->m_pMainFrame->m_hToolSystem, ID_SELECT_TOOL, TRUE);
  }
  m_nToolId = ID_SELECT_TOOL;
  m_bPastePending = 1;
  m_bSelectionShown = 1;
  m_bPageChanged = 1;
  m_bDocChanged = 1;
  ResetSelectRect();
  g_bMoveStart = 1;
  m_hCursor = LoadCursor(nullptr, IDC_CROSS);
  SetCursor(shown);
  return TRUE;
}

void CFaxView::ShowPaste(DWORD rop) {
  const HDC window = GetDC(m_hWnd);
  const HDC piece = L_CreateLeadDC(m_pPasteBitmap);
  if (!piece) AfxMessageBox(kMsgCreateLeadDc, MB_OK);
  const HPALETTE palette = CreateBWPalette();
  const HPALETTE before = SelectPalette(window, palette, FALSE);
  RealizePalette(window);
  // Ink is the piece's set bits (it is shown inverted): reduced, a run of
  // pixels with any ink in it stays ink, as on the page below it.
  const int mode = SetStretchBltMode(window, WHITEONBLACK);
  if (piece && !StretchBlt(window, 0, 0, g_pTool->GetWindowWidth(), g_pTool->GetWindowHeight(), piece, 0, 0,
                           m_pPasteBitmap->Width, m_pPasteBitmap->Height, rop))
    AfxMessageBox(kMsgStretchBlt, MB_OK);
  SetStretchBltMode(window, mode);
  if (piece) DeleteDC(piece);
  SelectPalette(window, before, FALSE);
  DeleteObject(palette);
  ReleaseDC(m_hWnd, window);
}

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
