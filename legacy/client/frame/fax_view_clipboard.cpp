// The fax view's clipboard commands: copy, cut, delete and paste of the
// selected region, or of the open text box's text.
#include <cstdlib>

#include "legacy/client/frame/fax_documents.h"
#include "legacy/client/frame/fax_view_busy.h"
#include "legacy/client/frame/page_surface.h"
#include "legacy/client/shared/page_bitmap.h"
#include "legacy/rpcclasses/ttrace.h"
#include "platform/imaging/imaging.h"

namespace zt::client {

namespace {

// The colour-reduction value the view gives a picture it reduces.
constexpr int kReducedToOneBit = 3;

// An open text box takes the clipboard commands as their messages.
bool SentToTextBox(CFaxView& view, UINT msg) {
  if (!view.m_pTextEdit) return false;
  view.m_pTextEdit->SendMessage(msg);
  return true;
}

// A region to edit: a selection shown and no paste floating.
bool SelectionToEdit(const CFaxView& view) { return view.m_bSelectionShown && !view.m_bPastePending && g_pTool; }

// The selection ends; a changed page is marked and repainted there.
void EndSelection(CFaxView& view, bool changed) {
  view.m_bSelectionShown = 0;
  view.m_bButtonDown = 0;
  if (changed) {
    view.m_bPageChanged = 1;
    view.m_bDocChanged = 1;
    view.FreeBitmapCache();
  }
  g_pTool->Invalidate(view.m_hWnd);
}

}  // namespace

void CFaxView::RegisterClipboardCommands() {
  OnCommandId(ID_EDIT_UNDO, [this] { OnUndo(); }, 0);
  OnCommandId(ID_EDIT_COPY, [this] { OnClipboardCopy(); }, 0);
  OnCommandId(ID_EDIT_CUT, [this] { OnClipboardCut(); }, 0);
  OnCommandId(ID_EDIT_PASTE, [this] { OnClipboardPaste(); }, 0);
  OnCommandId(ID_EDIT_CLEAR, [this] { OnClear(); }, 0);
}

void CFaxView::CopySelectionToClipboard(BOOL cut) {
  ZT_TRACE_METHOD("CFaxView::CopySelectionToClipboard");
  CFaxDoc* doc = GetDocument();
  if (!g_pTool || !doc || !doc->pBitmap) return;
  const int left = g_pTool->xAnchor, top = g_pTool->yAnchor;
  const int width = std::abs(g_pTool->xRight - g_pTool->xAnchor);
  const int height = std::abs(g_pTool->yBottom - g_pTool->yAnchor);
  auto* region = new BITMAPHANDLE{};
  CreateEmptyBitmap(region, width, height);
  const HDC page = OpenPageSurface(doc->pBitmap);
  if (const HDC piece = L_CreateLeadDC(region)) {
    if (!BitBlt(piece, 0, 0, width, height, page, left, top, SRCCOPY)) AfxMessageBox(kMsgWindowsProblem, MB_OK);
    DeleteDC(piece);
  }
  if (L_CopyToClipboard(m_hWnd, region) != zt::imaging::SUCCESS)
    TTrace.tracePrintf(__FILE__, __LINE__, "CFaxView::CopySelectionToClipboard", T_TRACE::kWarning,
                       "Error L_CopyToClipboard");
  if (cut && !BitBlt(page, left, top, width, height, nullptr, 0, 0, kPaperRop))
    AfxMessageBox(kMsgWindowsProblem, MB_OK);
  if (page) DeleteDC(page);
  FreeBitmapRecord(region);
}

void CFaxView::OnClipboardCopy() {
  ZT_TRACE_METHOD("CFaxView::OnClipboardCopy");
  if (SentToTextBox(*this, WM_COPY)) return;
  const ViewWait wait(this);
  if (!SelectionToEdit(*this)) return;
  CopySelectionToClipboard(FALSE);
  EndSelection(*this, false);
}

void CFaxView::OnClipboardCut() {
  ZT_TRACE_METHOD("CFaxView::OnClipboardCut");
  if (SentToTextBox(*this, WM_CUT)) return;
  const ViewWait wait(this);
  if (!SelectionToEdit(*this)) return;
  SaveLastVersion();
  CopySelectionToClipboard(TRUE);
  EndSelection(*this, true);
}

void CFaxView::OnClear() {
  ZT_TRACE_METHOD("CFaxView::OnClear");
  const ViewWait wait(this);
  CFaxDoc* doc = GetDocument();
  if (!SelectionToEdit(*this) || !doc || !doc->pBitmap) return;
  SaveLastVersion();
  const HDC page = OpenPageSurface(doc->pBitmap);
  if (!BitBlt(page, g_pTool->xAnchor, g_pTool->yAnchor, std::abs(g_pTool->xRight - g_pTool->xAnchor),
              std::abs(g_pTool->yBottom - g_pTool->yAnchor), nullptr, 0, 0, kPaperRop))
    AfxMessageBox(kMsgWindowsProblem, MB_OK);
  if (page) DeleteDC(page);
  EndSelection(*this, true);
}

void CFaxView::OnClipboardPaste() {
  ZT_TRACE_METHOD("CFaxView::OnClipboardPaste");
  if (SentToTextBox(*this, WM_PASTE)) return;
  const ViewWait wait(this);
  // Read into a record of its own: a clipboard that cannot be read leaves a
  // floating paste as it was.
  BITMAPHANDLE pasted{};
  if (L_PasteFromClipboard(m_hWnd, &pasted) != zt::imaging::SUCCESS) {
    AfxMessageBox(kMsgClipboardFormat, MB_OK);
    return;
  }
  if (pasted.BitsPerPixel > 1) {
    L_AccessBitmap(&pasted);
    pasted.ColorRes = kReducedToOneBit;
    if (L_ReduceBitmap(&pasted, 1) != zt::imaging::SUCCESS)
      TTrace.tracePrintf(__FILE__, __LINE__, "CFaxView::OnClipboardPaste", T_TRACE::kWarning, "ERROR L_ColorResolution");
    L_ReleaseBitmap(&pasted);
  }
  if (!m_pPasteBitmap)
    m_pPasteBitmap = new BITMAPHANDLE{};
  else
    FreeBitmap(m_pPasteBitmap);
  *m_pPasteBitmap = pasted;
  L_InvertBitmap(m_pPasteBitmap);
  DoPaste(NOTSRCCOPY);
}

}  // namespace zt::client
