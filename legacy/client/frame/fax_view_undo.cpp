// The fax view's undo stack: whole copies of the page, newest first, three
// levels deep, for the user's own desk documents only.
#include <algorithm>
#include <vector>

#include "legacy/client/frame/fax_documents.h"
#include "legacy/client/shared/page_bitmap.h"
#include "legacy/rpcclasses/ttrace.h"
#include "platform/imaging/imaging.h"

namespace zt::client {

namespace {

// A copy shares the page's palette handle; a level gets one of its own, or
// undoing would leave the page with the palette freed with the old page.
void OwnPalette(BITMAPHANDLE& copy) {
  if (!copy.hPalette) return;
  const UINT count = GetPaletteEntries(copy.hPalette, 0, 0, nullptr);
  std::vector<unsigned char> block(sizeof(LOGPALETTE) + count * sizeof(PALETTEENTRY));
  auto* description = reinterpret_cast<LOGPALETTE*>(block.data());
  description->palNumEntries = static_cast<WORD>(count);
  GetPaletteEntries(copy.hPalette, 0, count, description->palPalEntry);
  copy.hPalette = CreatePalette(description);
  copy.Flags = copy.hPalette ? copy.Flags | zt::imaging::BITMAP_OWNS_PALETTE
                             : copy.Flags & ~zt::imaging::BITMAP_OWNS_PALETTE;
}

}  // namespace

BOOL CFaxView::SaveLastVersion() {
  ZT_TRACE_METHOD("CFaxView::SaveLastVersion");
  if (m_Pot != topf_desk || m_bForeignOwner || !GetDocument() || !GetDocument()->pBitmap) return TRUE;
  BITMAPHANDLE* page = GetDocument()->pBitmap;
  // Copied before the oldest level goes, so a failed copy loses nothing.
  auto* level = new BITMAPHANDLE{};
  L_AccessBitmap(page);
  const int copied = L_CopyBitmap(level, page);
  L_ReleaseBitmap(page);
  if (copied != zt::imaging::SUCCESS) {
    delete level;
    AfxMessageBox(kMsgCopyBitmap, MB_OK);
    return FALSE;
  }
  OwnPalette(*level);
  FreeBitmapRecord(m_Undo[2]);
  std::rotate(std::begin(m_Undo), std::begin(m_Undo) + 2, std::end(m_Undo));
  std::rotate(std::begin(m_UndoRotation), std::begin(m_UndoRotation) + 2, std::end(m_UndoRotation));
  m_Undo[0] = level;
  m_UndoRotation[0] = m_nRotation;
  m_nUndoCount = std::min(m_nUndoCount + 1, 3);
  return TRUE;
}

BOOL CFaxView::Undo() {
  ZT_TRACE_METHOD("CFaxView::Undo");
  CFaxDoc* doc = GetDocument();
  // A pen or eraser stroke draws on the page's rows until its release.
  if (m_nUndoCount == 0 || !doc || m_hBitmapDC) return FALSE;
  const bool resized = !doc->pBitmap || doc->pBitmap->Width != m_Undo[0]->Width ||
                       doc->pBitmap->Height != m_Undo[0]->Height;
  FreeBitmapRecord(doc->pBitmap);
  doc->pBitmap = m_Undo[0];
  // The page stands as it stood then: a turn undone is no turn to store.
  m_nRotation = m_UndoRotation[0];
  std::rotate(std::begin(m_Undo), std::begin(m_Undo) + 1, std::end(m_Undo));
  std::rotate(std::begin(m_UndoRotation), std::begin(m_UndoRotation) + 1, std::end(m_UndoRotation));
  m_Undo[2] = nullptr;
  m_UndoRotation[2] = 0;
  --m_nUndoCount;
  FreeBitmapCache();
  if (resized) {
    // A quarter turn undone: the page's layout and the tool's page size
    // are those of the upright page again.
    if (g_pTool) {
      g_pTool->m_nPageWidth = doc->pBitmap->Width;
      g_pTool->m_nPageHeight = doc->pBitmap->Height;
    }
    RECT client{};
    if (m_hWnd) {
      GetClientRect(&client);
      OnSize(IsIconic(m_hWnd) ? 1 : 0, client.right - client.left, client.bottom - client.top);
    }
  }
  if (m_hWnd) Invalidate(TRUE);
  return TRUE;
}

void CFaxView::OnUndo() {
  ZT_TRACE_METHOD("CFaxView::OnUndo");
  Undo();
}

}  // namespace zt::client
