// The fax view's display: zoom steps, the layout of the page and its scroll
// bars, scrolling, painting at full, enlarged and reduced size, and the
// palettes.
//
// The document's bitmap holds the page as page loading leaves it: its rows
// turned over and its bits inverted (a set bit is white). Both paths paint
// it back upright with the stored page's black: the kit paints the turned
// source through NOTSRCCOPY, and the reduced copy is stretched from a device
// bitmap (where the page's black is set) turned over.
#include <algorithm>

#include "legacy/client/frame/fax_app.h"
#include "legacy/client/frame/fax_documents.h"
#include "legacy/client/shared/page_bitmap.h"
#include "platform/imaging/imaging.h"

namespace zt::client {
namespace {

constexpr UINT kMsgDeleteFont = 1475;  // "Error ::DeleteObject"
constexpr UINT kMsgChangeToDdb = 1453;  // "Error L_ChangeToDDB()"

struct ZoomCommand {
  UINT id;
  int step;
};
constexpr ZoomCommand kZoomCommands[] = {
    {ID_ZOOM_QUARTER, -3}, {ID_ZOOM_THIRD, -2}, {ID_ZOOM_HALF, -1}, {ID_ZOOM_NORMAL, 0},
    {ID_ZOOM_2X, 1},       {ID_ZOOM_3X, 2},     {ID_ZOOM_4X, 3},
};

// OnSize's guard against running inside itself (a bar shown or hidden
// changes the client area).
int s_bInOnSize = 0;

// The step of a scroll code (the same table for both bars).
int ScrollStep(UINT code, int thumb, int position, int maximum, int line, int client) {
  const int page = std::max(client - line, line);
  switch (code) {
    case SB_LINEUP:
      return -line;
    case SB_LINEDOWN:
      return line;
    case SB_PAGEUP:
      return -page;
    case SB_PAGEDOWN:
      return page;
    case SB_THUMBPOSITION:
      return thumb - position;
    case SB_TOP:
      return -position;
    case SB_BOTTOM:
      return maximum - position;
    default:  // SB_THUMBTRACK, SB_ENDSCROLL
      return 0;
  }
}

}  // namespace

int g_bScrollRepaint = 0;

void CFaxView::RegisterDisplayCommands() {
  for (const ZoomCommand& z : kZoomCommands) OnCommandId(z.id, [this, step = z.step] { OnZoomStep(step); }, 0);
  OnCommandId(ID_ZOOM_PLUS, [this] { OnZoomPlus(); }, 0);
  OnCommandId(ID_ZOOM_MINUS, [this] { OnZoomMinus(); }, 0);
}

BOOL CFaxView::OnDisplayMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT* result) {
  *result = 0;
  switch (msg) {
    case WM_HSCROLL:
      OnHScroll(static_cast<UINT>(LOWORD(wparam)), static_cast<UINT>(HIWORD(wparam)), reinterpret_cast<HWND>(lparam));
      return TRUE;
    case WM_VSCROLL:
      OnVScroll(static_cast<UINT>(LOWORD(wparam)), static_cast<UINT>(HIWORD(wparam)), reinterpret_cast<HWND>(lparam));
      return TRUE;
    case WM_QUERYNEWPALETTE:
      *result = OnQueryNewPalette();
      return TRUE;
    case WM_PALETTECHANGED:
      OnPaletteChanged(reinterpret_cast<HWND>(wparam));
      return TRUE;
    default:
      return FALSE;
  }
}

int CFaxView::ScaleDimension(int length, int step) const {
  if (!PageLoaded()) return 0;
  if (step > 0) return length * (step + 1);
  if (step < 0) return length / (1 - step);
  return length;
}

int CFaxView::PixelPosToScreenPos(int position) const {
  const CFaxDoc* doc = GetDocument();
  return static_cast<int>(ZoomPercent(doc ? doc->m_nZoom : 0) * static_cast<float>(position) * 0.01F);
}

void CFaxView::OnZoomStep(int step) {
  if (!PageLoaded() || step == GetDocument()->m_nZoom) return;
  RecalcSelectRect(step);
  Scale_Image(step);
}

void CFaxView::OnZoomPlus() {
  if (PageLoaded() && GetDocument()->m_nZoom < kMaxZoom) OnZoomStep(GetDocument()->m_nZoom + 1);
}

void CFaxView::OnZoomMinus() {
  if (PageLoaded() && GetDocument()->m_nZoom > kMinZoom) OnZoomStep(GetDocument()->m_nZoom - 1);
}

void CFaxView::Scale_Image(int step) {
  if (!PageLoaded()) return;
  CFaxDoc* doc = GetDocument();
  RECT client{};
  GetClientRect(&client);
  // The same page point stays at the top-left corner.
  const float ratio = ZoomPercent(doc->m_nZoom) / ZoomPercent(step);
  doc->m_nZoom = step;
  m_nScaleZoom = step;
  m_ScrollPos.x = static_cast<int>(static_cast<float>(m_ScrollPos.x) / ratio);
  m_ScrollPos.y = static_cast<int>(static_cast<float>(m_ScrollPos.y) / ratio);
  FreeBitmapCache();
  Invalidate(TRUE);
  OnSize(IsIconic(m_hWnd) ? 1 : 0, client.right - client.left, client.bottom - client.top);
  ScaleTextFont(step);
  SetTitle();
  if (g_pTool) {
    g_pTool->m_nXOffset = -m_ScrollPos.x;
    g_pTool->m_nYOffset = -m_ScrollPos.y;
  }
}

void CFaxView::ScaleTextFont(int step) {
  if (const CFaxApp* app = FaxApp()) m_LogFont = app->m_textLogFont;
  // Points at the page's 200 pixels an inch, zoomed.
  const float f = ZoomPercent(step) * static_cast<float>(m_LogFont.lfHeight) * 0.01F;
  m_LogFont.lfHeight = static_cast<LONG>(f * 200.0F * (1.0F / 72.0F));
  if (m_Font && !DeleteObject(m_Font)) AfxMessageBox(kMsgDeleteFont, MB_OK);
  m_Font = CreateFontIndirect(&m_LogFont);
}

void CFaxView::OnSize(UINT type, int cx, int cy) {
  if (!PageLoaded() || s_bInOnSize) return;
  s_bInOnSize = 1;
  CFaxDoc* doc = GetDocument();
  if (type == 1) {
    m_ClientSize = {cx, cy};
    doc->m_rcDisplay = RECT{0, 0, cx, cy};
    s_bInOnSize = 0;
    return;
  }
  const int width = ScaleDimension(doc->pBitmap->Width, doc->m_nZoom);
  const int height = ScaleDimension(doc->pBitmap->Height, doc->m_nZoom);
  const int v = GetSystemMetrics(SM_CXVSCROLL), h = GetSystemMetrics(SM_CXHSCROLL);
  // From the client area without bars, then the bars the page needs.
  if (GetStyle() & WS_VSCROLL) cx += v;
  if (GetStyle() & WS_HSCROLL) cy += h;
  if (width > cx) {
    cy -= h;
    if (height > cy) cx -= v;
  } else if (height > cy) {
    cx -= v;
    if (width > cx) cy -= h;
  }
  m_ClientSize = {cx, cy};
  m_ScrollLine = {cx / 10 < 2 ? 1 : cx / 10, cy / 10 < 2 ? 1 : cy / 10};
  // One less than the scaled size beyond the client: a page one pixel
  // larger than the client does not scroll.
  m_ScrollMax = {std::max(width - cx - 1, 0), std::max(height - cy - 1, 0)};
  if (m_ScrollMax.x < 1) m_ScrollMax.x = 0;
  if (m_ScrollMax.y < 1) m_ScrollMax.y = 0;
  m_ScrollPos = {std::clamp(m_ScrollPos.x, 0, m_ScrollMax.x), std::clamp(m_ScrollPos.y, 0, m_ScrollMax.y)};
  doc->m_rcDisplay = RECT{-m_ScrollPos.x, -m_ScrollPos.y, width - m_ScrollPos.x, height - m_ScrollPos.y};
  SetScrollRange(SB_HORZ, 0, m_ScrollMax.x, FALSE);
  SetScrollPos(SB_HORZ, m_ScrollPos.x, TRUE);
  SetScrollRange(SB_VERT, 0, m_ScrollMax.y, FALSE);
  SetScrollPos(SB_VERT, m_ScrollPos.y, TRUE);
  s_bInOnSize = 0;
}

void CFaxView::Scroll(bool horizontal, UINT code, UINT thumb) {
  if (!PageLoaded()) return;
  CFaxDoc* doc = GetDocument();
  int& position = horizontal ? m_ScrollPos.x : m_ScrollPos.y;
  const int maximum = horizontal ? m_ScrollMax.x : m_ScrollMax.y;
  int d = ScrollStep(code, static_cast<int>(thumb), position, maximum, horizontal ? m_ScrollLine.x : m_ScrollLine.y,
                     horizontal ? m_ClientSize.x : m_ClientSize.y);
  d = std::clamp(d, -position, maximum - position);
  if (d == 0) return;
  if (m_bSelectionShown) g_bScrollRepaint = 1;
  position += d;
  const int dx = horizontal ? d : 0, dy = horizontal ? 0 : d;
  RECT& shown = doc->m_rcDisplay;
  shown = RECT{shown.left - dx, shown.top - dy, shown.right - dx, shown.bottom - dy};
  ScrollWindow(-dx, -dy);
  SetScrollPos(horizontal ? SB_HORZ : SB_VERT, position, TRUE);
  if (g_pTool) (horizontal ? g_pTool->m_nXOffset : g_pTool->m_nYOffset) -= d;
  if (m_bSelectionShown) Invalidate(TRUE);
  if (!m_bNoUpdate) UpdateWindow();
  g_bScrollRepaint = 0;
}

// Taken without the default processing: no WM_SIZE follows, the view lays
// itself out only for a zoom step or a rotation.
void CFaxView::OnWindowPosChanging(WINDOWPOS*) {}
void CFaxView::OnWindowPosChanged(WINDOWPOS*) {}

void CFaxView::OnHScroll(UINT code, UINT position, HWND) { Scroll(true, code, position); }
void CFaxView::OnVScroll(UINT code, UINT position, HWND) { Scroll(false, code, position); }

void CFaxView::OnPaint() {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(m_hWnd, &paint);
  CFaxDoc* doc = GetDocument();
  if (!doc || !doc->pBitmap) {
    EndPaint(m_hWnd, &paint);
    return;
  }
  doc->pBitmap->ViewPerspective = 0;
  if (!PageLoaded()) {
    EndPaint(m_hWnd, &paint);
    return;
  }
  HPALETTE previous = doc->m_hPalette ? SelectPalette(dc, doc->m_hPalette, FALSE) : nullptr;
  const bool frame = m_nToolId == ID_SELECT_TOOL && m_bSelectionShown && !m_bMoving;
  if (frame && !g_bScrollRepaint) ResetSelectRect();
  if (doc->m_nZoom < 0) {
    const HCURSOR before = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    if (!m_hCacheDC) CreateBitmapDC(dc);
    PaintFromCache(dc, paint.rcPaint);
    SetCursor(before);
  } else {
    const RECT turned{0, doc->pBitmap->Height, doc->pBitmap->Width, 0};
    L_PaintDC(dc, doc->pBitmap, &turned, nullptr, &doc->m_rcDisplay, &paint.rcPaint, NOTSRCCOPY);
  }
  if (frame) ResetSelectRect();
  if (doc->m_hPalette) SelectPalette(dc, previous, FALSE);
  EndPaint(m_hWnd, &paint);
}

BOOL CFaxView::CreateBitmapDC(HDC dc) {
  CFaxDoc* doc = GetDocument();
  if (!PageLoaded()) return FALSE;
  const int n = 1 - doc->m_nZoom;
  const int width = doc->pBitmap->Width, height = doc->pBitmap->Height;
  m_hCacheDC = CreateCompatibleDC(dc);
  if (!m_hFullDC) m_hFullDC = CreateCompatibleDC(dc);
  m_hFullBitmap = ConvertLeadToDDB(doc->pBitmap);
  if (!m_hFullBitmap) {
    AfxMessageBox(kMsgChangeToDdb, MB_OK);
    return FALSE;
  }
  if (HBITMAP before = SelectObject(m_hFullDC, m_hFullBitmap)) DeleteObject(before);
  if (m_hCacheBitmap) DeleteObject(m_hCacheBitmap);
  m_hCacheBitmap = CreateCompatibleBitmap(m_hCacheDC, width / n, height / n);
  if (!m_hCacheBitmap) MessageBox("Error CreateBitmap");
  if (HBITMAP before = SelectObject(m_hCacheDC, m_hCacheBitmap)) DeleteObject(before);
  // OR of the merged pixels: the page's black is set here, so thin strokes stay.
  SetStretchBltMode(m_hCacheDC, WHITEONBLACK);
  if (!StretchBlt(m_hCacheDC, 0, 0, width / n, height / n, m_hFullDC, 0, height, width, -height, SRCCOPY)) {
    AfxMessageBox(kMsgStretchBlt, MB_OK);
    DeleteDC(m_hFullDC);
    DeleteObject(m_hFullBitmap);
    m_hFullDC = nullptr;
    m_hFullBitmap = nullptr;
    return FALSE;
  }
  return TRUE;
}

void CFaxView::PaintFromCache(HDC dc, const RECT& r) {
  BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, m_hCacheDC, r.left + m_ScrollPos.x,
         r.top + m_ScrollPos.y, NOTSRCCOPY);
}

BOOL CFaxView::OnQueryNewPalette() {
  if (!PageLoaded()) return FALSE;
  CFaxDoc* doc = GetDocument();
  // The application's shared palette is never the view's to delete.
  if (doc->m_hPalette && doc->m_hPalette != g_hBWPalette) DeleteObject(doc->m_hPalette);
  HDC dc = GetDC(m_hWnd);
  HPALETTE palette = L_CreatePaintPalette(dc, doc->pBitmap);
  doc->m_hPalette = palette ? palette : g_hBWPalette;
  const HPALETTE previous = SelectPalette(dc, doc->m_hPalette, FALSE);
  const UINT changed = RealizePalette(dc);
  if (changed) Invalidate(FALSE);
  SelectPalette(dc, previous, FALSE);
  ReleaseDC(m_hWnd, dc);
  return changed != 0;
}

void CFaxView::OnPaletteChanged(HWND window) {
  if (window == m_hWnd || !PageLoaded() || !GetDocument()->m_hPalette) return;
  HDC dc = GetDC(m_hWnd);
  const HPALETTE previous = SelectPalette(dc, GetDocument()->m_hPalette, FALSE);
  RealizePalette(dc);
  Invalidate(FALSE);
  SelectPalette(dc, previous, FALSE);
  ReleaseDC(m_hWnd, dc);
}

}  // namespace zt::client
