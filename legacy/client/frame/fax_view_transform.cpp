// The fax view's turns, flips, mirror and inversion: of the selected region
// when a selection is shown and no paste floats, else of the whole page.
// The page's rows stand upside down in the kit's bitmap (page_form.h): the
// whole page turns by the kit's opposite angle, and a selection is turned
// as an upright scratch picture.
#include <algorithm>
#include <cstdlib>

#include "legacy/client/frame/fax_app.h"
#include "legacy/client/frame/fax_documents.h"
#include "legacy/client/frame/page_form.h"
#include "legacy/client/shared/page_bitmap.h"
#include "platform/imaging/imaging.h"

namespace zt::client {
namespace {

using namespace zt::imaging;

constexpr int kFullTurn = 36000;

// The new place of the old centre point on the turned page of size w x h.
POINT TurnedCentre(int hundredths, int cx, int cy, int w, int h) {
  switch (hundredths) {
    case 9000:
      return POINT{w - cy, cx};
    case 18000:
      return POINT{w - cx, h - cy};
    case 27000:
      return POINT{cy, h - cx};
    default:
      return POINT{0, 0};
  }
}

// The selection changes on the upright scratch picture.
int TurnScratch(BITMAPHANDLE* scratch, int hundredths) {
  // Not enlarged: the turned picture keeps the rectangle, its rest paper.
  return L_RotateBitmap(scratch, hundredths, 0, kPaperFill);
}
int FlipScratch(BITMAPHANDLE* scratch, int) { return L_FlipBitmap(scratch); }
int MirrorScratch(BITMAPHANDLE* scratch, int) { return L_MirrorBitmap(scratch); }
int InvertScratch(BITMAPHANDLE* scratch, int) { return L_InvertBitmap(scratch); }

void UsePalette(HDC dc, HPALETTE palette) {
  if (!dc || !palette) return;
  SelectPalette(dc, palette, TRUE);
  RealizePalette(dc);
}

void Copy(HDC to, int to_x, int to_y, int w, int h, HDC from, int from_x, int from_y) {
  if (!BitBlt(to, to_x, to_y, w, h, from, from_x, from_y, SRCCOPY)) AfxMessageBox(kMsgWindowsProblem, MB_OK);
}

struct Command {
  UINT id;
  void (CFaxView::*handler)();
};
constexpr Command kCommands[] = {
    {135, &CFaxView::OnRotate180},     {136, &CFaxView::OnRotate90},       {137, &CFaxView::OnRotate270},
    {523, &CFaxView::OnFlipVertical},  {522, &CFaxView::OnFlipHorizontal}, {524, &CFaxView::OnInvert},
    {139, &CFaxView::OnPageImport},    {31009, &CFaxView::OnRegionImport}, {31008, &CFaxView::OnRegionExport},
    {138, &CFaxView::OnBitmapExport},
};

}  // namespace

void CFaxView::RegisterEditCommands() {
  for (const Command& c : kCommands) OnCommandId(c.id, [this, handler = c.handler] { (this->*handler)(); }, 0);
}

bool CFaxView::SelectionTakesTransform() const { return g_pTool && m_bSelectionShown && !m_bPastePending; }

void CFaxView::Rotate(int hundredths, BOOL keep_centre) {
  if (!PageLoaded()) return;
  BITMAPHANDLE* page = GetDocument()->pBitmap;
  const int cx = CentrePixelPosX(), cy = CentrePixelPosY();
  L_RotateBitmap(page, KitTurn(hundredths), 1, kPaperFill);
  if (g_pTool) {
    g_pTool->m_nPageWidth = page->Width;
    g_pTool->m_nPageHeight = page->Height;
  }
  FreeBitmapCache();
  RECT client{};
  GetClientRect(&client);
  OnSize(IsIconic(m_hWnd) ? 1 : 0, client.right - client.left, client.bottom - client.top);
  if (!keep_centre) return;
  const POINT centre = TurnedCentre(hundredths, cx, cy, page->Width, page->Height);
  GetClientRect(&client);
  const int sx = std::max(PixelPosToScreenPos(centre.x) - (client.right - client.left) / 2, 0);
  const int sy = std::max(PixelPosToScreenPos(centre.y) - (client.bottom - client.top) / 2, 0);
  m_bNoUpdate = 1;
  OnVScroll(SB_THUMBPOSITION, static_cast<UINT>(sy), nullptr);
  OnHScroll(SB_THUMBPOSITION, static_cast<UINT>(sx), nullptr);
  m_bNoUpdate = 0;
  Invalidate(TRUE);
}

void CFaxView::TransformSelection(int (*change)(BITMAPHANDLE*, int), int hundredths) {
  BITMAPHANDLE* page = GetDocument()->pBitmap;
  const int x = std::min(g_pTool->xAnchor, g_pTool->xRight), y = std::min(g_pTool->yAnchor, g_pTool->yBottom);
  const int w = std::abs(g_pTool->xRight - g_pTool->xAnchor), h = std::abs(g_pTool->yBottom - g_pTool->yAnchor);
  if (w > 0 && h > 0) {
    BITMAPHANDLE scratch{};
    CreateEmptyBitmap(&scratch, w, h);
    const HDC page_dc = L_CreateLeadDC(page);
    HDC scratch_dc = L_CreateLeadDC(&scratch);
    UsePalette(page_dc, g_hBWPalette);
    UsePalette(scratch_dc, g_hBWPalette);
    const int surface_y = SurfaceTop(*page, y, h);
    Copy(scratch_dc, 0, 0, w, h, page_dc, x, surface_y);
    if (scratch_dc) DeleteDC(scratch_dc);
    // Upright for the change, as the page stands on the screen.
    L_FlipBitmap(&scratch);
    change(&scratch, hundredths);
    L_FlipBitmap(&scratch);
    scratch_dc = L_CreateLeadDC(&scratch);
    UsePalette(scratch_dc, g_hBWPalette);
    Copy(page_dc, x, surface_y, w, h, scratch_dc, 0, 0);
    if (scratch_dc) DeleteDC(scratch_dc);
    if (page_dc) DeleteDC(page_dc);
    FreeBitmap(&scratch);
  }
  m_bSelectionShown = 0;
  m_bButtonDown = 0;
}

void CFaxView::RotateCommand(int hundredths) {
  if (!PageLoaded()) return;
  SaveLastVersion();
  if (SelectionTakesTransform()) {
    m_bPageChanged = 1;
    m_bDocChanged = 1;
    TransformSelection(&TurnScratch, hundredths);
    FreeBitmapCache();
    g_pTool->Invalidate(m_hWnd);
    UpdateWindow();
    return;
  }
  // A turn of the whole page is no change of it: only a half turn is
  // stored (page saving).
  Rotate(hundredths, TRUE);
  m_nRotation += hundredths;
  if (m_nRotation >= kFullTurn) m_nRotation -= kFullTurn;
}

void CFaxView::EditCommand(int (*selection_change)(BITMAPHANDLE*, int), void (CFaxView::*page_change)()) {
  if (!PageLoaded()) return;
  SaveLastVersion();
  m_bPageChanged = 1;
  m_bDocChanged = 1;
  if (SelectionTakesTransform()) {
    TransformSelection(selection_change, 0);
    FreeBitmapCache();
    g_pTool->Invalidate(m_hWnd);
    UpdateWindow();
    return;
  }
  (this->*page_change)();
  FreeBitmapCache();
  Invalidate(TRUE);
}

void CFaxView::FlipPage() { L_FlipBitmap(GetDocument()->pBitmap); }
void CFaxView::MirrorPage() { L_MirrorBitmap(GetDocument()->pBitmap); }

void CFaxView::InvertPage() {
  BITMAPHANDLE* page = GetDocument()->pBitmap;
  const HDC dc = L_CreateLeadDC(page);
  const HPALETTE palette = CreateBWPalette();
  UsePalette(dc, palette);
  if (!BitBlt(dc, 0, 0, page->Width, page->Height, dc, 0, 0, DSTINVERT)) AfxMessageBox(kMsgWindowsProblem, MB_OK);
  if (dc) DeleteDC(dc);
  if (palette) DeleteObject(palette);
}

void CFaxView::OnRotate180() { RotateCommand(18000); }
void CFaxView::OnRotate90() { RotateCommand(9000); }
void CFaxView::OnRotate270() { RotateCommand(27000); }
void CFaxView::OnFlipVertical() { EditCommand(&FlipScratch, &CFaxView::FlipPage); }
void CFaxView::OnFlipHorizontal() { EditCommand(&MirrorScratch, &CFaxView::MirrorPage); }

void CFaxView::OnInvert() {
  const HCURSOR before = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  EditCommand(&InvertScratch, &CFaxView::InvertPage);
  SetCursor(before);
}

}  // namespace zt::client
